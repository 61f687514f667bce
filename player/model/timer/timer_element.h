#pragma once
// The timer element ("timer"): the time left until a target moment, or since it, with an optional
// caption, drawn as a PNG with alpha into Pngstream each time a caller asks (about once a second
// while playing). The area controller draws the element's background itself.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <string>
#include <string_view>

#include "platform/win/clock.h"
#include "player/model/clock/element_font.h"
#include "player/model/core/element.h"
#include "player/model/core/element_background.h"
#include "player/model/core/element_factory.h"
#include "player/model/core/png_on_demand.h"
#include "player/model/timer/timer_text.h"

namespace kav::model {

// The type string of timer areas.
inline constexpr std::string_view kTimerAreaType = "timer";

class TMTimer : public TElement {
  public:
    explicit TMTimer(const kav::win::Clock& clock = kav::win::SystemClock());
    // The same with the id a project file gives.
    explicit TMTimer(StoredId id, const kav::win::Clock& clock = kav::win::SystemClock());

    void Play() override {}
    QImage GetBitmap(bool onplay) override;
    void SaveElement(std::string& jsonstr) override;
    void SaveElement_compare(std::string& jsonstr) override;
    void ReadElement(const Json& json) override;

    // Draws the timer into Pngshowimage and Pngstream. Throws TimerFormatError for a target that is
    // not a date and time, leaving the previous picture.
    void getpngbitmap();
    // The edit canvas's preview: a fresh picture at the element's size.
    bool DrawsPreview() const override { return true; }
    QByteArray PreviewPng() override;
    const ElementBackground* PreviewBackground() const override { return &FBackground; }
    const QByteArray& Pngstream() const { return fpicture.Png(); }
    const QImage& Pngshowimage() const { return fpicture.Image(); }
    const QImage& TextBitmap() const { return FTextBitmap; }

    // Lays `Filebmp` over the element's background into Pngstream, turned by the element's
    // rotation; Pngshowimage is loaded from it when it can be. The timer's own drawing does not use it.
    void SetGDIPictureMode(const QImage& Filebmp, int BmpWidth, int Bmpheight);
    // The timer text for the clock's current time.
    std::string FormatTimerText() const;
    // The picture's size: the element less twice its border, exchanged for rotations 2 and 3.
    QSize InnerSize() const;

    ElementBackground FBackground;
    std::string FConstText;
    int32_t FConstTextcolor = 0x0000FF;
    int32_t FShowalign = 1;
    ElementFont FMFont;
    std::string FArriveDate = "2020-01-01";
    std::string FArriveTime = "01:01:01";
    bool FShowtxt = false;
    bool FShowMultLine = true;
    bool FShowMinus = true;
    std::string FFormatStr;
    bool FUseTimer = false;
    // Parts shown, units and lengths.
    TimerTextSettings FText;
    bool fplaying = false;

  private:
    std::string ObjectText(bool compare) const;
    // The keys after the background block with their fields, in their order, for the writer and
    // the reader alike.
    template <class Self, class Io>
    static void ObjectFields(Self& self, Io& io);
    void DrawTimerText();

    const kav::win::Clock& clock_;
    QImage FTextBitmap;
    PngOnDemand fpicture;
};

// Registers the kind under its type string "timer".
void RegisterTimerKind(ElementFactory& factory);

}  // namespace kav::model

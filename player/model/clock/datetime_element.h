#pragma once
// The clock element ("datetime"): the local time shifted by a time-zone offset, shown as an
// analogue dial (mode 0), lunar calendar texts (mode 1) or digital date and time texts (mode 2).
// Callers ask getpngbitmap for a fresh picture (about once a second while playing) and copy
// Pngstream: a PNG with alpha of the drawing size (the inner size, turned for rotations 2 and 3).
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/clock.h"
#include "player/model/clock/clock_templates.h"
#include "player/model/clock/clock_time.h"
#include "player/model/clock/element_font.h"
#include "player/model/core/element.h"
#include "player/model/core/element_background.h"
#include "player/model/core/element_factory.h"
#include "player/model/core/png_on_demand.h"

namespace kav::model {

// The type string of clock areas.
inline constexpr std::string_view kClockAreaType = "datetime";

class TMDateTimeN : public TElement {
  public:
    // `clock` gives the time; `catalog` the templates (the built-in catalog when null). Both must
    // outlive the element.
    explicit TMDateTimeN(const kav::win::Clock& clock = kav::win::SystemClock(),
                         const Catalog* catalog = nullptr);
    // The same with the id a project file gives.
    explicit TMDateTimeN(StoredId id, const kav::win::Clock& clock = kav::win::SystemClock(),
                         const Catalog* catalog = nullptr);

    void Play() override {}
    QImage GetBitmap(bool onplay) override;
    void SaveElement(std::string& jsonstr) override;
    void SaveElement_compare(std::string& jsonstr) override;
    void ReadElement(const Json& json) override;

    // Draws the current time by DisplayMode into Pngshowimage and Pngstream; other modes leave
    // both as they were. Throws std::out_of_range for a template or list index the catalog lacks,
    // leaving the previous picture.
    void getpngbitmap(bool onplay);
    // The edit canvas's preview: a fresh picture at the element's size.
    bool DrawsPreview() const override { return true; }
    QByteArray PreviewPng() override;
    const ElementBackground* PreviewBackground() const override { return &FBackground; }
    // Lays `Filebmp` over the element's background (texture, gradient, picture or colour) into
    // Pngstream and Pngshowimage. The clock's own drawing does not use it.
    void SetGDIPictureMode(const QImage& Filebmp, int BmpWidth, int Bmpheight);
    // Draws, then gives ShowedBitmap as a bitmap file.
    QByteArray GetBitmapSteam();

    const QByteArray& Pngstream() const { return FPicture.Png(); }
    const QImage& Pngshowimage() const { return FPicture.Image(); }
    const QImage& ShowedBitmap() const { return FShowedBitmap; }

    // The picture's size: the element less twice its border, exchanged for rotations 2 and 3.
    QSize DrawingSize() const;
    // The clock's current moment with the offset.
    ClockMoment CurrentMoment() const;

    // Time and mode.
    bool FUsetimer = false;
    int32_t FDisplayMode = 0;
    int32_t FOffsetMode = 0;
    int32_t FDayOffset = 0;
    int32_t FHourOffset = 0;
    int32_t FMinuteOffset = 0;
    int32_t FSecondOffset = 0;

    ElementBackground FBackground;

    // Analogue dial.
    ElementFont FConstFont;
    ElementFont FDateFont;
    ElementFont FWeekFont;
    ElementFont FClockFont;
    std::string FClockConstTxt = "北京";
    bool FBShowConst = false;
    bool FBShowDate = false;
    bool FBShowWeek = false;
    int32_t FBDateStyle = 6;
    int32_t FBWeekStyle = 0;
    bool FAutoReset = true;
    int32_t FConstLabelX = 0;
    int32_t FConstLabelY = 0;
    int32_t FDateLabelX = 0;
    int32_t FDateLabelY = 0;
    int32_t FWeekLabelX = 0;
    int32_t FWeekLabelY = 0;
    int32_t FCenterStyle = 0;
    int32_t FCenterSize = 2;
    int32_t FCenterColor = 0x0000FF;
    int32_t Fmhrdotstyle = 1;
    int32_t Fmhrdotsize = 2;
    int32_t Fmhrdotcolor = 0xFFFFFF;
    int32_t Fhrdotstyle = 1;
    int32_t Fhrdotsize = 2;
    int32_t Fhrdotcolor = 0xFFFFFF;
    int32_t Fmindotstyle = 1;
    int32_t Fmindotsize = 1;
    int32_t Fmindotcolor = 0x00FF00;
    bool FautoClockhand = true;
    int32_t FHandStyle = 1;
    int32_t FHourHandWidth = 2;
    int32_t FHourHandLen = 5;
    int32_t FHourHandColor = 0x00FFFF;
    int32_t FMinuteHandWidth = 2;
    int32_t FMinuteHandLen = 7;
    int32_t FMinuteHandColor = 0x00FF00;
    int32_t FSecondhandWidth = 2;
    int32_t FSecondHandLen = 8;
    int32_t FSecondHandColor = 0x0000FF;

    // Lunar texts.
    ElementFont FLunarFont{"宋体", 9, false, false, false, 0x0000FF};
    int32_t FLunarAlign = 1;
    bool FLunarSingal = false;
    bool FLunarShowTxt = false;
    bool FLunarShowYear = true;
    bool FLunarShowMonth = true;
    bool FLunarShowSolar = true;
    std::string FLunarTxt;
    int32_t FLunarTxtColor = 0xFFFFFF;
    int32_t FLunarYearColor = 0x0000FF;
    int32_t FLunarMonthColor = 0x0000FF;
    int32_t FLunarSolarColor = 0x0000FF;

    // Digital texts.
    ElementFont FTimeFont{"宋体", 9, false, false, false, 0x0000FF};
    bool FTimeSingal = false;
    int32_t FTimeAlign = 1;
    int32_t FYMDStyle = 0;
    int32_t FWeekStyle = 0;
    int32_t FHNSStyle = 0;
    bool FShowConstTxt = false;
    bool FShowYMD = true;
    bool FShowWeek = true;
    bool FShowHNS = true;
    std::string FTimeTxt;
    int32_t FConstTxtColor = 0xFFFFFF;
    int32_t FYMDColor = 0x0000FF;
    int32_t FWeekColor = 0x0000FF;
    int32_t FHNSColor = 0x0000FF;

    bool fplaying = false;

  private:
    std::string ObjectText(bool compare) const;
    // The keys after the background block with their fields (the offsets, then those of the display
    // mode), for the writer and the reader alike.
    template <class Self, class Io>
    static void ModeFields(Self& self, Io& io);
    const Catalog& Templates() const;
    void DrawAnalogClock();
    void DrawTextClock(bool lunar);
    void Finish(const QImage& colour, const QImage& mask);

    const kav::win::Clock& clock_;
    const Catalog* catalog_;
    PngOnDemand FPicture;
    QImage FShowedBitmap;
};

// Registers the kind under its type string "datetime".
void RegisterClockKind(ElementFactory& factory);

}  // namespace kav::model

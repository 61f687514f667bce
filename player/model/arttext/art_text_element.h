#pragma once
// The art text element ("arttext"): one line of text drawn as a vector outline with an optional
// drop shadow and outline stroke, turned by the element's rotation and placed in the element by its
// placement setting, as a transparent PNG for the editor's previews. The gradient, speed and
// background settings are carried for the art-text area controller, which draws them during play.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <cstdint>
#include <string>
#include <string_view>

#include "player/model/core/element.h"
#include "player/model/core/element_background.h"
#include "player/model/core/element_factory.h"

namespace kav::model {

// The type string of art-text areas.
inline constexpr std::string_view kArtTextAreaType = "arttext";

class TMArtText : public TElement {
  public:
    TMArtText();
    // The same with the id a project file gives.
    explicit TMArtText(StoredId id);

    void SaveElement(std::string& jsonstr) override;
    void SaveElement_compare(std::string& jsonstr) override;
    void ReadElement(const Json& json) override;

    // SetGDIArtText with the element's own size.
    void getpngbitmap();
    // The edit canvas's preview: a fresh picture at the element's size.
    bool DrawsPreview() const override { return true; }
    QByteArray PreviewPng() override;
    const ElementBackground* PreviewBackground() const override { return &FBackground; }
    // Draws the text picture and places it into a BmpWidth x Bmpheight PNG in pngstream.
    void SetGDIArtText(int32_t BmpWidth, int32_t Bmpheight);
    // Measures nothing; `rect` is left as it was.
    void MeasureStr(const std::string& s, QRect& rect) const;

    // The text picture before turning and placing, and its ink offsets (as the last SetGDIArtText
    // drew them).
    struct TextPicture {
        QImage image;
        int32_t s = 0;
        int32_t t = 0;
    };
    TextPicture DrawTextPicture() const;

    const QByteArray& pngstream() const { return fpngstream; }

    std::string FTextString = "please input you text!";
    std::string FText_Fontname = "Tahoma";
    int32_t FText_Fontsize = 24;
    int32_t FText_FontColor = 0x0000FF;
    bool FText_Bold = false;
    bool FText_Italic = false;
    bool FText_Underline = false;
    int32_t FText_Aligment = 0;
    int32_t FPosition = 1;
    bool Fshadow = false;
    int32_t Fshadow_x = 4;
    int32_t Fshadow_y = 4;
    int32_t Fshadow_color = 0;
    int32_t fshadow_alpha = 255;
    bool Foutline = false;
    int32_t Foutline_w = 2;
    int32_t Foutline_color = 0x00FFFF;
    bool FGradient = true;
    int32_t FGradientbrushmode = 2;
    int32_t FGradientEffection = 0;
    int32_t FGradientSpeed = 0;
    int32_t FArtTextwidth = 0;
    int32_t FArtTextheight = 0;
    int32_t FBackColor = 0;
    ElementBackground FBackground;

  private:
    std::string ObjectText(bool compare) const;
    // The keys after the identity block with their fields, for the writer and the reader alike.
    template <class Self, class Io>
    static void ObjectFields(Self& self, Io& io);

    QByteArray fpngstream;
};

// Registers the kind under "arttext".
void RegisterArtTextKind(ElementFactory& factory);

}  // namespace kav::model

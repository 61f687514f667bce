#pragma once
// TframArtText's logic: the one art-text element of an "arttext" area (its line of text, font and
// style, stroke and shadow, colourful fill, motion and background). Every accepted change is written
// into the live element; the visible ones are reported to the main window through the host. The form
// (art_text_frame_form.h) only shows what View() says.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "player/editors/framebase/play_item_frame.h"

namespace kav::model {
class TElementContainer;
class TMArtText;
}  // namespace kav::model

namespace kav::editors::arttext {

// The entries of the text effect menu, in menu order; the effect page has one page per entry.
enum class TextEffect : int { Normal = 0, Stroke = 1, Shadow = 2, StrokeAndShadow = 3 };

// Pictures of the frame's image list the effect and colourful buttons show.
inline constexpr int kEffectGlyphNormal = 6;  // + the effect's menu index
inline constexpr int kColorfulGlyphUp = 10;
inline constexpr int kColorfulGlyphDown = 11;

// The motions of the direction box; only the still one uses the hold time.
enum class ArtTextMotion : int { Left = 0, Right = 1, Up = 2, Down = 3, DirectShow = 4 };

// A typed font size above this becomes kFallbackFontSize.
inline constexpr int kMaxFontSize = 200;
inline constexpr int kFallbackFontSize = 8;

// The names of the colourful effects, by index (translated by the form).
const std::array<const char*, 22>& ColorfulEffectNames();

struct ArtTextFrameHost {
    // The area-properties message to the main window (changebk, changefile).
    std::function<void(bool, bool)> updateareaproper;
    // The picture dialog: a file, or nothing when cancelled.
    kav::editors::framebase::ChoosePicture choosePicture;
};

// Everything the form shows; the background part is the shared play-item view's.
struct ArtTextFrameView : kav::editors::framebase::PlayItemView {
    // --- UI thread only (a copy held by the frame)
    ArtTextFrameView() {
        speed = 5;  // the form starts on "6"
        interval = 10;
        position = 1;
    }
    bool bound = false;
    bool headTail = false;
    std::string text;
    std::vector<std::string> fonts;
    std::string fontName;
    std::string fontSize = "8";
    int32_t fontColor = 0x0000FF;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int motion = 0;
    bool speedEnabled = true;
    int effectGlyph = kEffectGlyphNormal;
    int effectPage = 0;
    int32_t outlineColor = 0xFFFF00;  // aqua
    int outlineWidth = 2;
    int32_t shadowColor = 0;
    int shadowOffset = 3;
    int shadowY = 3;  // the hidden second offset box
    bool colorful = false;
    int colorfulGlyph = kColorfulGlyphUp;
    int colorfulScheme = 0;
    int colorfulEffect = 0;
    int colorfulSpeed = 0;
};

class ArtTextFrame {
  public:
    explicit ArtTextFrame(ArtTextFrameHost host);

    // The installed font families, in the font collection's order (the main window fills them once),
    // and the fallback family "Tahoma" at the end when it is not installed.
    void showfontlist(std::vector<std::string> families);
    // Binds the area's element (adding one to an empty area) and fills the view.
    void addcontent(kav::model::TElementContainer* area);
    const ArtTextFrameView& View() const { return view_; }
    kav::model::TMArtText* Element() const { return StaticText; }

    // --- UI thread only
    // Skips the area-properties message of the next binding once (set by the main window).
    bool bimage_change = false;

    // The text box changed: returns the text it shows afterwards (line breaks removed).
    std::string MemoTextChange(const std::string& text);
    // Motion; none of these reports.
    void cbDirectionChange(int index);
    void cbrunspeedChange(int index);
    void SpEdtDelayChange(int halfSeconds);
    // Font and style; each reports.
    void cbFontChange(const std::string& family);
    // Typing in the size box: returns the text the box shows afterwards.
    std::string cbFontSizeChange(const std::string& text);
    void cpfontChange(int32_t bgr);
    void sbtnBoldClick(bool down);
    void sbtnIClick(bool down);
    void sbtnUClick(bool down);
    void cmbpositionChange(int index);
    // Text effects; each reports.
    void TextEffectClick(TextEffect effect);
    void OutlineWidthChange(int width);
    void OutlineColorChange(int32_t bgr);
    void ShadowColorChange(int32_t bgr);
    void ShadowOffsetChange(int offset);
    // Colourful fill; none of these reports.
    void sbtnbkcolorfulClick(bool down);
    void cmb_gcolorChange(int index);
    void cmb_geffectChange(int index);
    void cmb_gspeedChange(int index);
    // Background; each reports.
    void BackgroundCheck(bool on);
    void BkShowModeChange(int index);
    void BkColorChange(int32_t bgr);
    void BkPicShowModeChange(int index);
    void BkPicButton();
    void GradientColourChange(int which, int32_t bgr);
    // WM_GAUGE_VALUE style 1.
    void BkAlphaChange(int alpha);
    // The texture picker wrote into the element's background.
    void backgroundpic();
    // "Head-to-tail".
    void CBallconnectClick(bool checked);

  private:
    void Report();
    void ShowEffect();
    void ShowMotion();

    // --- UI thread only
    ArtTextFrameHost host_;
    kav::model::TElementContainer* area_ = nullptr;  // borrowed
    kav::model::TMArtText* StaticText = nullptr;     // the bound element, owned by the area
    ArtTextFrameView view_;
};

}  // namespace kav::editors::arttext

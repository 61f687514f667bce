/*
 * Keeps two copies of one art-text element's settings in step: the live element inside the area
 * and the view that the form draws from. Binding an area picks or creates the element and loads
 * the view from it. After that each handler checks its input, writes the element, mirrors the
 * value into the view and, for a visible change, ends in Report. The font list has to be filled
 * before the first binding, because binding replaces a family that the list does not contain.
 */
#include "player/editors/arttext/art_text_frame.h"

#include <algorithm>
#include <charconv>

#include "player/model/arttext/art_text_element.h"
#include "player/model/core/element_container.h"

namespace kav::editors::arttext {

namespace framebase = kav::editors::framebase;
using kav::model::TMArtText;

namespace {

// The name of the element an empty art-text area gets.
constexpr const char* kNewElementName = "炫彩字1";
// showfontlist guarantees this family a place in the list, so the replacement made in addcontent
// can be selected in the font box.
constexpr const char* kFallbackFont = "Tahoma";

}  // namespace

// The position in the array is the number stored in the element, so reordering the names changes
// what stored elements mean. The array's size is also the upper limit in cmb_geffectChange: 22
// names accept 0 to 21.
const std::array<const char*, 22>& ColorfulEffectNames() {
    static constexpr std::array<const char*, 22> kColorfulEffects = {
        "Colorful Static",
        "Colorful Random",
        "Colorful Color change",
        "Colorful Flicker",
        "Colorful Move up",
        "Colorful Move down",
        "Colorful Move left",
        "Colorful Move right",
        "Colorful Move up left",
        "Colorful Move up right",
        "Colorful Move down left",
        "Colorful Move down right",
        "Colorful Vertical extension",
        "Colorful Vertical shrinkage",
        "Colorful Horizontal extension",
        "Colorful Horizontal shrinkage",
        "Colorful Rectangular extension",
        "Colorful Rectangular shrinkage",
        "Colorful Circular extension",
        "Colorful Circular shrinkage",
        "Colorful Diamond extension",
        "Colorful Diamond shrinkage",
    };
    return kColorfulEffects;
}

ArtTextFrame::ArtTextFrame(ArtTextFrameHost host) : host_(std::move(host)) {}

// Takes the list by value and keeps it across bindings. {"Arial"} becomes {"Arial", "Tahoma"}, and
// an empty list becomes just {"Tahoma"}. An element that is already bound is not changed here.
void ArtTextFrame::showfontlist(std::vector<std::string> families) {
    // The family an element falls back to is offered even where it is not installed, so that the
    // font box names the family the element keeps.
    if (std::find(families.begin(), families.end(), kFallbackFont) == families.end())
        families.emplace_back(kFallbackFont);
    view_.fonts = std::move(families);
}

// Sends the message with both flags false. The callback is tested as well as the element, because
// calling an empty std::function throws.
void ArtTextFrame::Report() {
    if (StaticText && host_.updateareaproper) host_.updateareaproper(false, false);
}

// Starts from a default view on each call, so nothing of the previous element shows through. With
// a null area, or when no art-text element can be had, the view stays unbound and bimage_change
// keeps its value for a later binding.
void ArtTextFrame::addcontent(kav::model::TElementContainer* area) {
    area_ = area;
    StaticText = nullptr;
    // The font list belongs to the frame, not to one area, so it is carried over the reset of the
    // view.
    std::vector<std::string> fonts = std::move(view_.fonts);
    view_ = ArtTextFrameView{};
    view_.fonts = std::move(fonts);
    if (!area_) return;
    view_.headTail = area_->Headtail();
    if (area_->ElementList.empty()) {
        // The new element gets its file name and the kind's texts before it is bound, so the code
        // below reads it like any existing element.
        if (auto* added =
                area_->AddItem(kNewElementName, kav::model::kArtTextAreaType, area_->ECuniqulid(), "")) {
            added->SetFileName(added->ElementName);
            area_->KindTraits().GiveNewElementTexts(*added);
            StaticText = dynamic_cast<TMArtText*>(added);
        }
    } else {
        // Only the first element counts. The cast gives null for another element type, and the
        // frame then stays unbound.
        StaticText = dynamic_cast<TMArtText*>(area_->ElementList.front().element.get());
    }
    if (!StaticText) return;
    view_.bound = true;
    area_->SetSelElementName(StaticText->Uniqulid());
    TMArtText& e = *StaticText;

    view_.motion = e.Direction();
    view_.speed = e.Speed();
    view_.interval = e.Interval();
    // Reads view_.motion, so it has to come after the motion is loaded above.
    ShowMotion();
    view_.text = e.FTextString;
    // The element itself is rewritten, not just the view, so the family shown and the family
    // stored agree.
    if (std::find(view_.fonts.begin(), view_.fonts.end(), e.FText_Fontname) == view_.fonts.end())
        e.FText_Fontname = kFallbackFont;
    view_.fontName = e.FText_Fontname;
    view_.fontSize = std::to_string(e.FText_Fontsize);
    view_.fontColor = e.FText_FontColor;
    view_.position = e.FPosition;
    view_.bold = e.FText_Bold;
    view_.italic = e.FText_Italic;
    view_.underline = e.FText_Underline;
    view_.outlineColor = e.Foutline_color;
    view_.outlineWidth = e.Foutline_w;
    view_.shadowColor = e.Fshadow_color;
    view_.shadowOffset = e.Fshadow_x;
    view_.shadowY = e.Fshadow_y;
    ShowEffect();
    view_.colorful = e.FGradient;
    view_.colorfulGlyph = e.FGradient ? kColorfulGlyphDown : kColorfulGlyphUp;
    view_.colorfulScheme = e.FGradientbrushmode;
    view_.colorfulEffect = e.FGradientEffection;
    view_.colorfulSpeed = e.FGradientSpeed;
    view_.background = e.FBackground.FBkground;
    view_.bkShowMode = e.FBackground.FBkShowMode;
    view_.bkColor = e.FBackground.FBkColor;
    view_.bkPicShowMode = e.FBackground.FBkPicShowMode;
    view_.bkAlpha = e.FBackground.FBkAlpha;
    view_.bkPicName = e.FBackground.FBkPicName;
    view_.gradient = e.FBackground.Colours();
    // With the background on its kind is applied as if chosen: a picture whose file is gone asks for
    // another one.
    if (view_.background)
        framebase::ChooseBackgroundKind(e.FBackground, view_, e.FBackground.FBkShowMode, host_.choosePicture);
    // The mark is cleared after the test, so it holds back one message at most and the next
    // binding reports again.
    if (!bimage_change) Report();
    bimage_change = false;
}

// Enables exactly one of the two time settings: motion 4 gives the hold time, motions 0 to 3 give
// the speed.
void ArtTextFrame::ShowMotion() {
    const bool still = view_.motion == static_cast<int>(ArtTextMotion::DirectShow);
    view_.holdEnabled = still;
    view_.speedEnabled = !still;
}

// Turns the element's two flags into one menu entry. Both flags are tested together first, since
// either single test would also match that case. Outline alone gives effect 1, so page 1 and glyph
// 6 + 1 = 7.
void ArtTextFrame::ShowEffect() {
    TextEffect effect = TextEffect::Normal;
    if (StaticText->Foutline && StaticText->Fshadow)
        effect = TextEffect::StrokeAndShadow;
    else if (StaticText->Foutline)
        effect = TextEffect::Stroke;
    else if (StaticText->Fshadow)
        effect = TextEffect::Shadow;
    view_.effectPage = static_cast<int>(effect);
    view_.effectGlyph = kEffectGlyphNormal + view_.effectPage;
}

// Drops line breaks byte by byte, which leaves UTF-8 characters whole because their multi-byte
// forms contain no such bytes. "ab\ncd" becomes "abcd". The view takes the result even when
// nothing is bound.
std::string ArtTextFrame::MemoTextChange(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') line.push_back(c);
    view_.text = line;
    if (!StaticText) return line;
    const bool blank = line.find_first_not_of(" \t") == std::string::npos;
    // Text that is empty or only spaces and tabs is stored as one space, while the view and the
    // box keep what was typed.
    StaticText->FTextString = blank ? " " : line;
    Report();
    return line;
}

// The view's motion is set before ShowMotion, which derives the enabled boxes from it.
void ArtTextFrame::cbDirectionChange(int index) {
    if (!StaticText || index < 0 || index > static_cast<int>(ArtTextMotion::DirectShow)) return;
    StaticText->SetDirection(index);
    view_.motion = index;
    ShowMotion();
}

void ArtTextFrame::cbrunspeedChange(int index) {
    if (!StaticText || index < 0) return;
    StaticText->SetSpeed(index);
    view_.speed = index;
}

// Counts half seconds, so 10 means five seconds. The value is limited to 1 to 5000 and read back
// from the element, so the view shows what was kept.
void ArtTextFrame::SpEdtDelayChange(int halfSeconds) {
    if (!StaticText) return;
    StaticText->SetInterval(std::clamp(halfSeconds, 1, 5000));
    view_.interval = StaticText->Interval();
}

// An empty family, which a combo box without a selection gives, is refused and the element keeps
// its font.
void ArtTextFrame::cbFontChange(const std::string& family) {
    if (!StaticText || family.empty()) return;
    StaticText->FText_Fontname = family;
    view_.fontName = family;
    Report();
}

// Keeps the digits and drops the rest: "12pt" gives "12", "300" gives "8", and an empty box stays
// empty with the stored size untouched.
std::string ArtTextFrame::cbFontSizeChange(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits.push_back(c);
    int size = 0;
    // from_chars does not throw. A number too long for an int comes back as an error and takes the
    // same fallback as one above the limit.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() ||
        size > kMaxFontSize) {
        // An empty box keeps the stored size; an overlong or too large number falls back.
        if (digits.empty()) return digits;
        size = kFallbackFontSize;
        digits = std::to_string(size);
    }
    view_.fontSize = digits;
    // A zero is shown in the box but not stored, so the element keeps its last positive size.
    if (!StaticText || size <= 0) return digits;
    StaticText->FText_Fontsize = size;
    Report();
    return digits;
}

// Colours are held with red in the lowest byte, so 0x0000FF is red.
void ArtTextFrame::cpfontChange(int32_t bgr) {
    if (!StaticText) return;
    StaticText->FText_FontColor = bgr;
    view_.fontColor = bgr;
    Report();
}

void ArtTextFrame::sbtnBoldClick(bool down) {
    if (!StaticText) return;
    StaticText->FText_Bold = down;
    view_.bold = down;
    Report();
}

void ArtTextFrame::sbtnIClick(bool down) {
    if (!StaticText) return;
    StaticText->FText_Italic = down;
    view_.italic = down;
    Report();
}

void ArtTextFrame::sbtnUClick(bool down) {
    if (!StaticText) return;
    StaticText->FText_Underline = down;
    view_.underline = down;
    Report();
}

// The three values follow the form's list: top, middle, bottom.
void ArtTextFrame::cmbpositionChange(int index) {
    if (!StaticText || index < 0 || index > 2) return;
    StaticText->FPosition = index;
    view_.position = index;
    Report();
}

// Splits the menu entry into two independent flags: StrokeAndShadow sets both, Normal clears both.
// Colours, width and offset are left alone, so they return when an effect is chosen again.
void ArtTextFrame::TextEffectClick(TextEffect effect) {
    if (!StaticText) return;
    StaticText->Foutline = effect == TextEffect::Stroke || effect == TextEffect::StrokeAndShadow;
    StaticText->Fshadow = effect == TextEffect::Shadow || effect == TextEffect::StrokeAndShadow;
    ShowEffect();
    Report();
}

void ArtTextFrame::OutlineWidthChange(int width) {
    if (!StaticText) return;
    StaticText->Foutline_w = std::clamp(width, 1, 10);
    view_.outlineWidth = StaticText->Foutline_w;
    Report();
}

void ArtTextFrame::OutlineColorChange(int32_t bgr) {
    if (!StaticText) return;
    StaticText->Foutline_color = bgr;
    view_.outlineColor = bgr;
    Report();
}

void ArtTextFrame::ShadowColorChange(int32_t bgr) {
    if (!StaticText) return;
    StaticText->Fshadow_color = bgr;
    view_.shadowColor = bgr;
    Report();
}

// One number moves the shadow equally on both axes. A binding may load two different offsets; the
// first change here makes them equal.
void ArtTextFrame::ShadowOffsetChange(int offset) {
    if (!StaticText) return;
    const int value = std::clamp(offset, 0, 10);
    StaticText->Fshadow_x = value;
    StaticText->Fshadow_y = value;
    view_.shadowOffset = value;
    view_.shadowY = value;
    Report();
}

// Only the switch changes; scheme, effect and speed keep their values while the fill is off.
void ArtTextFrame::sbtnbkcolorfulClick(bool down) {
    if (!StaticText) return;
    StaticText->FGradient = down;
    view_.colorful = down;
    view_.colorfulGlyph = down ? kColorfulGlyphDown : kColorfulGlyphUp;
}

void ArtTextFrame::cmb_gcolorChange(int index) {
    if (!StaticText || index < 0 || index > 2) return;
    StaticText->FGradientbrushmode = index;
    view_.colorfulScheme = index;
}

void ArtTextFrame::cmb_geffectChange(int index) {
    if (!StaticText || index < 0 || index >= static_cast<int>(ColorfulEffectNames().size())) return;
    StaticText->FGradientEffection = index;
    view_.colorfulEffect = index;
}

// The stored 0 to 4 appear as 1 to 5 in the form.
void ArtTextFrame::cmb_gspeedChange(int index) {
    if (!StaticText || index < 0 || index > 4) return;
    StaticText->FGradientSpeed = index;
    view_.colorfulSpeed = index;
}

// Applies the stored kind again through BkShowModeChange, which also sends the report, so none is
// sent here.
void ArtTextFrame::BackgroundCheck(bool on) {
    if (!StaticText) return;
    StaticText->FBackground.FBkground = on;
    view_.background = on;
    view_.bkAlpha = StaticText->FBackground.FBkAlpha;
    BkShowModeChange(StaticText->FBackground.FBkShowMode);
}

// The helper gets both the element's background and the view, so no separate mirroring follows
// here.
void ArtTextFrame::BkShowModeChange(int index) {
    if (!StaticText || index < 0 || index > kav::model::kBackgroundColour) return;
    framebase::ChooseBackgroundKind(StaticText->FBackground, view_, index, host_.choosePicture);
    Report();
}

void ArtTextFrame::BkColorChange(int32_t bgr) {
    if (!StaticText) return;
    StaticText->FBackground.FBkColor = bgr;
    view_.bkColor = bgr;
    Report();
}

void ArtTextFrame::BkPicShowModeChange(int index) {
    if (!StaticText || index < 0 || index > 2) return;
    StaticText->FBackground.FBkPicShowMode = index;
    view_.bkPicShowMode = index;
    Report();
}

// The element is tested first, so the helper is not reached without one, and only a true answer
// from it is reported.
void ArtTextFrame::BkPicButton() {
    if (StaticText && framebase::ChooseBackgroundPicture(StaticText->FBackground, view_, host_.choosePicture))
        Report();
}

void ArtTextFrame::GradientColourChange(int which, int32_t bgr) {
    if (StaticText && framebase::SetGradientColour(StaticText->FBackground, view_, which, bgr)) Report();
}

// The view follows the gauge even when nothing is bound. Values are limited to 0 to 100, so 130
// becomes 100.
void ArtTextFrame::BkAlphaChange(int alpha) {
    view_.bkAlpha = std::clamp(alpha, 0, 100);
    if (!StaticText) return;
    StaticText->FBackground.FBkAlpha = view_.bkAlpha;
    Report();
}

// The element is already up to date at this point, so only the view's gradient colours are
// refreshed before reporting.
void ArtTextFrame::backgroundpic() {
    if (!StaticText) return;
    view_.gradient = StaticText->FBackground.Colours();
    Report();
}

// This setting belongs to the area, so it needs area_ and not a bound element.
void ArtTextFrame::CBallconnectClick(bool checked) {
    if (!area_) return;
    area_->SetHeadtail(checked);
    view_.headTail = checked;
}

}  // namespace kav::editors::arttext

#pragma once
// What the property frames of the one-element kinds (clock, timer, sensor, weather) share: the host
// they report through, the element's background group, the font-name rule, and the live preview of
// the area in the edit renderer.
#include <cstdint>
#include <functional>
#include <string>

#include "player/editors/framebase/play_item_frame.h"
#include "player/model/clock/element_font.h"
#include "player/render/canvas/live_previews.h"

namespace kav::model {
class TElement;
class TElementContainer;
struct ElementBackground;
}  // namespace kav::model

namespace kav::editors::elementframe {

// Starts the edit renderer's date-time preview of one element; any running preview stops first.
using DatetimePlay = std::function<void(const kav::render::canvas::sdatetimeInfo&, kav::model::TElement*)>;

struct ElementFrameHost {
    // The area-properties message to the main window (changebk, changefile).
    std::function<void(bool, bool)> updateareaproper;
    // The picture dialog: a file, or nothing when cancelled.
    kav::editors::framebase::ChoosePicture choosePicture;
    // Whether a font family is installed (nothing installed when unset).
    std::function<bool(const std::string&)> fontInstalled;
    // The live preview; unset when the screen has no renderer.
    DatetimePlay datetimeplay;
    // Translation of the frames' list texts.
    kav::editors::framebase::Translate translate;
};

// The family that stands in for a font that is not installed.
inline constexpr const char* kFallbackFont = "Tahoma";

// Keeps `font`'s name when it is installed, else gives it the fallback family.
void InstalledOrFallback(kav::model::ElementFont& font,
                         const std::function<bool(const std::string&)>& installed);

// Font sizes below this are raised to it.
inline constexpr int32_t kMinFontSize = 7;
inline int32_t FontSize(int32_t typed) {
    return typed < kMinFontSize ? kMinFontSize : typed;
}

// The preview record of `area` (1-based index `index`): its rectangle as left, top, right and bottom
// edges, its transparency, border and rotation.
kav::render::canvas::sdatetimeInfo PreviewInfo(const kav::model::TElementContainer& area, int32_t index,
                                               kav::render::canvas::DatetimeStyle style);
// Starts the preview of `area`'s element 0.
void PlayPreview(const DatetimePlay& play, kav::model::TElementContainer* area, int32_t index,
                 kav::render::canvas::DatetimeStyle style);

// The background group of a one-element frame: the element's background settings and what the
// controls show of them. Every accepted change runs `backgroundpic` (the frame's notification).
class BackgroundGroup {
  public:
    BackgroundGroup() = default;
    BackgroundGroup(kav::editors::framebase::ChoosePicture choosePicture,
                    std::function<void()> backgroundpic);

    // Binds `background` and fills the view without notifying.
    void Bind(kav::model::ElementBackground* background);
    // With the background on, its kind is applied as if chosen (a missing picture asks for one).
    void ApplyKindWhenOn();
    const kav::editors::framebase::PlayItemView& View() const { return view_; }

    void Check(bool on);
    void Kind(int index);
    void PicShowMode(int index);
    void PicButton();
    // The plain colour; the picture name is emptied.
    void Colour(int32_t bgr);
    void Gradient(int which, int32_t bgr);
    // WM_GAUGE_VALUE style 1.
    void Alpha(int alpha);

  private:
    void Changed();

    // --- UI thread only
    kav::editors::framebase::ChoosePicture choosePicture_;
    std::function<void()> backgroundpic_;
    kav::model::ElementBackground* background_ = nullptr;  // borrowed from the bound element
    kav::editors::framebase::PlayItemView view_;
};

}  // namespace kav::editors::elementframe

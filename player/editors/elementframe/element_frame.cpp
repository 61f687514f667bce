/*
 * Copies an element's background settings into a view for the controls, and writes each accepted
 * user change back to both the element and that view before notifying the frame. Bind has to come
 * first: until it is given a background, the setters change no element and send no notification.
 * Choosing a kind, a picture or a gradient colour is delegated to framebase helpers, and the
 * remaining edits are made here. Free functions beside the group settle the font name and start
 * the live preview of an area's first element.
 */
#include "player/editors/elementframe/element_frame.h"

#include <algorithm>

#include "player/model/core/element_background.h"
#include "player/model/core/element_container.h"

namespace kav::editors::elementframe {

namespace framebase = kav::editors::framebase;
using kav::render::canvas::DatetimeStyle;
using kav::render::canvas::sdatetimeInfo;

void InstalledOrFallback(kav::model::ElementFont& font,
                         const std::function<bool(const std::string&)>& installed) {
    if (!installed || !installed(font.name)) font.name = kFallbackFont;
}

sdatetimeInfo PreviewInfo(const kav::model::TElementContainer& area, int32_t index, DatetimeStyle style) {
    sdatetimeInfo info;
    // Areas are counted from 1 by the callers and from 0 in the record, so index 1 gives Areaid 0.
    info.Areaid = index - 1;
    info.x = area.StartX();
    info.y = area.StartY();
    // cx and cy hold the right and bottom edges, not a size: StartX 10 with Width 100 gives cx
    // 110.
    info.cx = area.StartX() + area.Width();
    info.cy = area.StartY() + area.Height();
    info.calpha = area.Alpha();
    info.border = area.BorderWidth();
    info.Rotate = area.Rotate();
    info.style = style;
    return info;
}

void PlayPreview(const DatetimePlay& play, kav::model::TElementContainer* area, int32_t index,
                 DatetimeStyle style) {
    if (!play || !area || area->ElementList.empty()) return;
    // The element is passed as a raw pointer and stays owned by the area's list.
    play(PreviewInfo(*area, index, style), area->ElementList.front().element.get());
}

BackgroundGroup::BackgroundGroup(framebase::ChoosePicture choosePicture, std::function<void()> backgroundpic)
    : choosePicture_(std::move(choosePicture)), backgroundpic_(std::move(backgroundpic)) {}

void BackgroundGroup::Bind(kav::model::ElementBackground* background) {
    background_ = background;
    // Resetting the view first means that binding null shows the defaults instead of the previous
    // element's settings.
    view_ = framebase::PlayItemView{};
    if (!background_) return;
    view_.background = background_->FBkground;
    view_.bkShowMode = background_->FBkShowMode;
    view_.bkColor = background_->FBkColor;
    view_.bkPicShowMode = background_->FBkPicShowMode;
    view_.bkAlpha = background_->FBkAlpha;
    view_.bkPicName = background_->FBkPicName;
    view_.gradient = background_->Colours();
}

void BackgroundGroup::ApplyKindWhenOn() {
    if (background_ && background_->FBkground) Kind(background_->FBkShowMode);
}

void BackgroundGroup::Changed() {
    if (backgroundpic_) backgroundpic_();
}

void BackgroundGroup::Check(bool on) {
    if (!background_) return;
    background_->FBkground = on;
    view_.background = on;
    view_.bkAlpha = background_->FBkAlpha;
    // Runs for switching off as well as on: Kind applies the stored kind again and sends the
    // notification for the new state.
    Kind(background_->FBkShowMode);
}

void BackgroundGroup::Kind(int index) {
    // The upper limit is itself a valid kind. A negative index, such as the -1 a combo reports
    // without a selection, is dropped without a notification.
    if (!background_ || index < 0 || index > kav::model::kBackgroundColour) return;
    framebase::ChooseBackgroundKind(*background_, view_, index, choosePicture_);
    Changed();
}

void BackgroundGroup::PicShowMode(int index) {
    if (!background_ || index < 0 || index > 2) return;
    background_->FBkPicShowMode = index;
    view_.bkPicShowMode = index;
    Changed();
}

void BackgroundGroup::PicButton() {
    // Only a true result from the helper counts as a change, so otherwise the frame hears nothing.
    if (background_ && framebase::ChooseBackgroundPicture(*background_, view_, choosePicture_)) Changed();
}

void BackgroundGroup::Colour(int32_t bgr) {
    if (!background_) return;
    background_->FBkPicName.clear();
    background_->FBkColor = bgr;
    view_.bkPicName.clear();
    view_.bkColor = bgr;
    Changed();
}

void BackgroundGroup::Gradient(int which, int32_t bgr) {
    if (background_ && framebase::SetGradientColour(*background_, view_, which, bgr)) Changed();
}

void BackgroundGroup::Alpha(int alpha) {
    // The view takes the clamped value even with nothing bound, so 130 shows as 100; the element
    // and the notification follow only when there is a background.
    view_.bkAlpha = std::clamp(alpha, 0, 100);
    if (!background_) return;
    background_->FBkAlpha = view_.bkAlpha;
    Changed();
}

}  // namespace kav::editors::elementframe

/*
 * Drives the property panel for the flash-text elements of one area. Selecting an item copies its
 * values into view_, brings its picture up to date and refreshes the buttons; the change handlers
 * write the user's input back to the element and to view_. bOnCreate blocks those handlers while
 * view_ is being filled. view_.names and the area's ElementList run in parallel, so code that
 * adds, moves or removes an item must keep both in step. Editing goes through a request that
 * carries the element's values to the editor and back.
 */
#include "player/editors/flashtext/flash_text_frame.h"

#include <algorithm>

#include "player/foundation/settings/desktop_helpers.h"
#include "player/foundation/shared/flash_text_types.h"
#include "player/foundation/shared/image_file_size.h"
#include "player/model/core/app_context.h"
#include "player/model/core/element_container.h"
#include "player/model/flashtext/flash_text_element.h"
#include "player/model/flashtext/render_flash_text.h"

namespace kav::editors::flashtext {

using kav::model::TMFlashText;
namespace framebase = kav::editors::framebase;

FlashTextFrame::FlashTextFrame(FlashTextFrameHost host) : PlayItemFrame(std::move(host), true) {}

std::string FlashTextFrame::Tr(const std::string& text) const {
    return framebase::Translated(host_.translate, text);
}

// The position of a name is the effect number that cbStuntChange stores, so the order must be
// kept.
std::vector<std::string> FlashTextFrame::StuntNames() const {
    std::vector<std::string> names;
    for (std::string_view name : kav::foundation::FlashEffectNames())
        names.push_back(Tr(std::string(name)));
    return names;
}

// Named after the element's unique id, so new texts do not share a list: an id of "A1" gives
// "A1.ofxt" in the temp folder.
std::filesystem::path FlashTextFrame::ListPath(const TMFlashText& item) {
    return kav::model::CurrentAppContext().TempFolderPath() / (item.Uniqulid() + ".ofxt");
}

// The size the text has inside the border, which takes its width off both sides: 128 x 32 with a
// border of 1 gives 126 x 30. With Rotate() 2 or 3 the sides are swapped, giving 30 x 126.
QSize FlashTextFrame::EditorShowSize(const TMFlashText& item) {
    int32_t w = item.Width(), h = item.Height();
    if (item.BorderWith() > 0) {
        w -= 2 * item.BorderWith();
        h -= 2 * item.BorderWith();
    }
    if (item.Rotate() == 2 || item.Rotate() == 3) std::swap(w, h);
    return {w, h};
}

void FlashTextFrame::addcontent(kav::model::TElementContainer* area) {
    area_ = area;
    // A fresh view, so that no values of the previously shown area remain.
    view_ = FlashTextFrameView{};
    const int count = framebase::ListItemNames(area_, view_);
    if (count > 0) {
        const int index = framebase::RememberedItem(*area_, count);
        area_->SetSelElementName(area_->ElementList[static_cast<size_t>(index)].id);
        SelectItem(index);
    }
    RefreshButtons();
}

void FlashTextFrame::RefreshButtons() {
    const int count = area_ ? static_cast<int>(area_->ElementList.size()) : 0;
    view_.itemControlsEnabled = framebase::RefreshListButtons(view_, count);
    // With the item controls disabled there is no element to show, so the effect falls back to the
    // first one.
    if (!view_.itemControlsEnabled) view_.stunt = 0;
}

void FlashTextFrame::SelectItem(int index) {
    const int count = area_ ? static_cast<int>(area_->ElementList.size()) : 0;
    // An index outside the list becomes -1, which means no selection.
    view_.selected = index >= 0 && index < count ? index : -1;
    TMFlashText* item = Selected();
    if (!item) {
        RefreshButtons();
        return;
    }
    area_->SetSelElementName(item->Uniqulid());
    area_->SetSelectindex(view_.selected);
    // Raised while view_ is filled, so that a control reporting its new value is not taken for a
    // change by the user.
    bOnCreate = true;
    view_.name = item->FileName();
    view_.stunt = item->Stunt();
    view_.speed = item->Speed();
    view_.interval = item->Interval();
    const kav::model::ElementBackground& background = item->Background();
    view_.background = background.FBkground;
    view_.bkShowMode = background.FBkShowMode;
    view_.bkColor = background.FBkColor;
    view_.bkPicShowMode = background.FBkPicShowMode;
    view_.bkAlpha = background.FBkAlpha;
    view_.bkPicName = background.FBkPicName;
    view_.gradient = background.Colours();
    if (item->Background().FBkground)
        framebase::ChooseBackgroundKind(item->Background(), view_, item->Background().FBkShowMode,
                                        host_.choosePicture);
    bOnCreate = false;
    showselectindexbmp(view_.selected);
    // A one-time mark: when set, it is cleared here and this selection skips the area update; the
    // next one updates again.
    if (bimage_change)
        bimage_change = false;
    else if (host_.updateareaproper)
        host_.updateareaproper(false, false);
    RefreshButtons();
}

// Renders the element's picture from its list file unless one of the right size is already there.
// The size is the element's without its border on both sides, so 128 x 32 with a border of 1 needs
// 126 x 30. Pass force when something other than the size has changed, since the check cannot see
// that.
void FlashTextFrame::showselectindexbmp(int i, bool force) {
    if (!area_ || i < 0 || i >= static_cast<int>(area_->ElementList.size())) return;
    auto* item = dynamic_cast<TMFlashText*>(area_->ElementList[static_cast<size_t>(i)].element.get());
    if (!item) return;
    const int32_t w = item->Width() - 2 * item->BorderWith();
    const int32_t h = item->Height() - 2 * item->BorderWith();
    const std::filesystem::path picture = item->PicturePath();
    std::error_code error;
    // With the error code, exists does not throw; a path that cannot be examined counts as missing
    // and the picture is rendered.
    if (!force && std::filesystem::exists(picture, error)) {
        int width = 0, height = 0;
        kav::foundation::GetImageFileSize(picture, width, height);
        if (width == w && height == h) return;
    }
    kav::foundation::Out_FlashInfo info;
    info.w = w;
    info.h = h;
    info.stunt = item->Stunt();
    info.outfile = picture.string();
    kav::model::RenderFlashTextFile(item->RealFileName(), w, h, info);  // nothing without a list file
}

std::error_code FlashTextFrame::deletetmpfile(const TMFlashText& item) {
    // A link standing in the picture's place goes as a link; a picture held elsewhere stays.
    std::error_code error;
    // A picture that does not exist is no error: remove then leaves the code clear.
    std::filesystem::remove(item.PicturePath(), error);
    return error;
}

// The request works in both directions: filled from the element, changed by the editor, then read
// back. The values are read as soon as openEditor returns, so the host must not return before the
// editor has closed.
void FlashTextFrame::OpenEditor(TMFlashText& item, FlashEditMode mode) {
    FlashEditRequest request;
    request.editmode = mode;
    request.fileName =
        mode == FlashEditMode::New ? ListPath(item) : std::filesystem::path(item.RealFileName());
    request.picName = item.PicturePath();
    request.caption = item.FileName();
    const QSize show = EditorShowSize(item);
    request.showwidth = show.width();
    request.showheight = show.height();
    request.stunt = item.Stunt();
    request.speed = item.Speed();
    request.staytime = item.Interval();
    // Stored before the editor opens, so the element knows its list file even when the host has no
    // editor to open.
    if (mode == FlashEditMode::New) item.SetRealFileName(request.fileName.string());
    if (!host_.openEditor) return;
    host_.openEditor(request);
    item.SetStunt(request.stunt);
    item.SetSpeed(request.speed);
    item.SetInterval(request.staytime);
}

void FlashTextFrame::sbtnNewClick() {
    if (!area_) return;
    const std::string base = Tr("Text");
    const std::string name = base + std::to_string(kav::foundation::NextFreeNameNumber(view_.names, base));
    auto* item = dynamic_cast<TMFlashText*>(
        area_->AddItem(name, kav::model::kFlashTextAreaType, area_->ECuniqulid(), ""));
    // Nothing was added as a flash text, so the names and the selection stay as they were.
    if (!item) return;
    item->SetFileName(item->ElementName);
    // The name goes to the end of the list just as the element did, which makes the last index
    // right for both.
    view_.names.push_back(item->FileName());
    view_.selected = static_cast<int>(area_->ElementList.size()) - 1;
    area_->SetSelElementName(item->Uniqulid());
    OpenEditor(*item, FlashEditMode::New);
    area_->SetSelectindex(view_.selected);
    SelectItem(view_.selected);
}

void FlashTextFrame::sbtnEditClick() {
    TMFlashText* item = Selected();
    if (!item) return;
    OpenEditor(*item, FlashEditMode::Open);
    // Selecting the same item again loads the effect, speed and hold that the editor handed back
    // into view_.
    SelectItem(view_.selected);
}

void FlashTextFrame::sbtnDelClick() {
    TMFlashText* item = Selected();
    if (!item) return;
    // Done before the item is taken out, because its picture path comes from the element.
    if (ProjectUnsaved()) deletetmpfile(*item);
    const int index = view_.selected;
    const int next = TakeSelectedItem([this] { RefreshButtons(); });
    if (next < 0) return;
    SelectItem(next);
    area_->SetSelectindex(index - 1);
}

void FlashTextFrame::sbtnUpClick() {
    if (MoveSelectedItem(-1)) RefreshButtons();
}

void FlashTextFrame::sbtnDownClick() {
    if (MoveSelectedItem(+1)) RefreshButtons();
}

// Copies effect, speed and hold to the items after the selected one, once the user has confirmed.
// With index 1 selected out of 4, items 2 and 3 change and item 0 keeps its values. Without a
// confirm callback nothing is copied.
void FlashTextFrame::SbtnSamestClick() {
    TMFlashText* item = Selected();
    if (!item || !host_.confirmSameSettings || !host_.confirmSameSettings()) return;
    for (size_t i = static_cast<size_t>(view_.selected) + 1; i < area_->ElementList.size(); ++i) {
        auto* other = dynamic_cast<TMFlashText*>(area_->ElementList[i].element.get());
        if (!other) continue;
        other->SetStunt(item->Stunt());
        other->SetSpeed(item->Speed());
        other->SetInterval(item->Interval());
    }
}

void FlashTextFrame::cbStuntChange(int index) {
    TMFlashText* item = Selected();
    if (!item || bOnCreate || index < 0 || index == item->Stunt()) return;
    item->SetStunt(index);
    view_.stunt = index;
    // Forced, because a new effect leaves the picture's size unchanged and the old picture would
    // pass the size check.
    showselectindexbmp(view_.selected, true);
    if (host_.updateareaproper) host_.updateareaproper(false, false);
}

// Renders nothing: the speed is not among the values that showselectindexbmp hands to the
// renderer.
void FlashTextFrame::SpeedChange(int index) {
    TMFlashText* item = Selected();
    if (!item || bOnCreate || index < 0) return;
    item->SetSpeed(index);
    view_.speed = index;
}

void FlashTextFrame::DelayChange(int halfSeconds) {
    TMFlashText* item = Selected();
    if (!item || bOnCreate) return;
    // Kept within 1 to 5000 half seconds, so 0 becomes 1 (0.5 s) and 6000 becomes 5000 (2500 s).
    // The view then takes the stored value, not the one entered.
    item->SetInterval(std::clamp(halfSeconds, 1, 5000));
    view_.interval = item->Interval();
}

void FlashTextFrame::NameChange(const std::string& name) {
    TMFlashText* item = Selected();
    if (!item || bOnCreate) return;
    // A name that is empty or holds just spaces and tabs becomes the translated "Text"; other
    // names are stored as typed, outer blanks included.
    const std::string stored = name.find_first_not_of(" \t") == std::string::npos ? Tr("Text") : name;
    item->SetFileName(stored);
    view_.name = stored;
    view_.names[static_cast<size_t>(view_.selected)] = stored;
}

}  // namespace kav::editors::flashtext

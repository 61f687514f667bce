/*
 * Holds the logic for editing the database tables of one area: adding, ordering and deleting them
 * and changing their effect, timing and background. addcontent sets the area and fills the list,
 * SelectItem loads one element into view_, and the edit handlers then write to both the element
 * and view_ so the two stay equal. Handlers look the element up through Selected and do nothing
 * when it is null. Changes that affect the area's picture are reported to the host through Notify.
 */
#include "player/editors/database/frame/database_frame.h"

#include <algorithm>

#include "player/foundation/settings/desktop_helpers.h"
#include "player/foundation/shared/transition_list.h"
#include "player/model/core/app_context.h"
#include "player/model/core/element_container.h"
#include "player/model/database/database_element.h"

namespace kav::editors::database {

using kav::model::TMDatabase;
namespace framebase = kav::editors::framebase;

namespace {

// The shipped transition list ends with the four continuous moves, which database tables do not use.
constexpr size_t kContinuousMoves = 4;

}  // namespace

DatabaseFrame::DatabaseFrame(DatabaseFrameHost host) : host_(std::move(host)) {}

std::string DatabaseFrame::Tr(const std::string& text) const {
    return framebase::Translated(host_.translate, text);
}

// Entry 0 is "Random", so transition i stands at index i + 1. With 10 transitions the list holds
// "Random" and the first six. A list of four or fewer gives just "Random"; the comparison keeps
// the unsigned subtraction from wrapping.
std::vector<std::string> DatabaseFrame::addstuntlist() const {
    std::vector<std::string> names{Tr("Random")};
    const auto& transitions = kav::foundation::SharedTransitionList().transitions;
    const size_t count = transitions.size() > kContinuousMoves ? transitions.size() - kContinuousMoves : 0;
    for (size_t i = 0; i < count; ++i)
        names.push_back(Tr(transitions[i].TransitionName));
    return names;
}

TMDatabase* DatabaseFrame::Selected() const {
    return framebase::SelectedItem<TMDatabase>(area_, view_);
}

// Named by the unique id and not by the display name, so renaming an element does not change its
// path.
std::filesystem::path DatabaseFrame::TableFilePath(const TMDatabase& element) {
    return kav::model::CurrentAppContext().TempFolderPath() / (element.Uniqulid() + ".odbf");
}

void DatabaseFrame::Notify(bool changebk, bool changefile) const {
    if (host_.updateareaproper) host_.updateareaproper(changebk, changefile);
}

// Starts from a fresh view, so names and selection of the previous area do not carry over. An
// empty area still needs compeditenable to set the buttons; otherwise SelectItem does that.
void DatabaseFrame::addcontent(kav::model::TElementContainer* area) {
    area_ = area;
    view_ = DatabaseFrameView{};
    addclick = framebase::ListItemNames(area_, view_);
    if (addclick == 0) {
        compeditenable();
        return;
    }
    SelectItem(0);
}

void DatabaseFrame::compeditenable() {
    const int count = area_ ? static_cast<int>(area_->ElementList.size()) : 0;
    const bool selected = framebase::RefreshListButtons(view_, count);
    view_.sameEnabled = false;
    view_.itemControlsEnabled = selected;
}

// Changes only the view. Effects from kFirstScrollingEffect on use the continuous speed and have
// no hold time or position to set.
void DatabaseFrame::ShowMode(int index) {
    const bool scrolling = index >= kFirstScrollingEffect;
    view_.stunt = index;
    view_.continuousSpeed = scrolling;
    view_.holdEnabled = !scrolling;
    view_.positionEnabled = !scrolling;
}

// An index outside the list becomes -1 and only refreshes the buttons; the area's own selection is
// then left as it was. Selecting an element whose background is on also notifies the host, because
// BkShowModeChange ends in backgroundpic.
void DatabaseFrame::SelectItem(int index) {
    const int count = area_ ? static_cast<int>(area_->ElementList.size()) : 0;
    view_.selected = index >= 0 && index < count ? index : -1;
    TMDatabase* element = Selected();
    if (!element) {
        compeditenable();
        return;
    }
    area_->SetSelElementName(element->Uniqulid());
    area_->SetSelectindex(index);
    // While this is set, the edit handlers that test it return before writing to the element. It
    // is cleared again before the background kind is applied.
    loading_ = true;
    view_.name = element->FileName();
    view_.interval = element->Interval();
    view_.speed = element->Speed();
    view_.position = element->FPosition;
    const kav::model::ElementBackground& bk = element->FBackground;
    view_.background = bk.FBkground;
    view_.bkShowMode = bk.FBkShowMode;
    view_.bkColor = bk.FBkColor;
    view_.bkPicShowMode = bk.FBkPicShowMode;
    view_.bkAlpha = bk.FBkAlpha;
    view_.bkPicName = bk.FBkPicName;
    view_.gradient = bk.Colours();
    ShowMode(element->Direction());
    loading_ = false;
    // With the background on its kind is applied as if chosen: a picture background whose file is
    // gone asks for a picture at once.
    if (bk.FBkground) BkShowModeChange(bk.FBkShowMode);
    compeditenable();
}

// The element is added and selected before the connection dialog opens, because that dialog stores
// its settings in it. FFirstConnect then decides: true opens the table editor on a new file, false
// removes the element again.
void DatabaseFrame::sbtnNewClick() {
    if (!area_) return;
    const std::string base = Tr("Database");
    const std::string name = base + std::to_string(kav::foundation::NextFreeNameNumber(view_.names, base));
    // Each element has its own unique id (its table file is named by it); the area is its parent.
    auto* element = dynamic_cast<TMDatabase*>(
        area_->AddItem(name, kav::model::kDatabaseAreaType, area_->ECuniqulid(), ""));
    if (!element) return;
    element->SetStartX(area_->StartX());
    element->SetStartY(area_->StartY());
    element->SetWidth(area_->Width());
    element->SetHeight(area_->Height());
    element->SetFileName(element->ElementName);
    // The name list has to stay parallel to ElementList, as one index serves both; EraseSelected
    // later relies on this selection to undo the addition.
    view_.names.push_back(element->FileName());
    view_.selected = static_cast<int>(area_->ElementList.size()) - 1;
    area_->SetSelElementName(element->Uniqulid());

    if (host_.openConnection) host_.openConnection(*element);
    if (element->FFirstConnect) {
        element->FRealFileName = TableFilePath(*element).string();
        TableEditRequest request;
        request.element = element;
        request.mode = TableEditMode::New;
        request.fileName = element->FRealFileName;
        request.elementIndex = area_->iIndex() - 1;
        if (host_.openTableEditor) host_.openTableEditor(request);
        SelectItem(view_.selected);
        return;
    }
    // The connection failed or was cancelled: the new element goes again.
    framebase::EraseSelected(*area_, view_);
    // Falls back to the last remaining element. With none left, the index is 0 - 1 = -1, which
    // selects nothing.
    SelectItem(static_cast<int>(area_->ElementList.size()) - 1);
}

// Brings the element to the area's present size before the editor opens, and passes the file
// already assigned to it, unlike sbtnNewClick, which makes a new path.
void DatabaseFrame::sbtnEditClick() {
    TMDatabase* element = Selected();
    if (!element) return;
    element->SetWidth(area_->Width());
    element->SetHeight(area_->Height());
    TableEditRequest request;
    request.element = element;
    request.mode = TableEditMode::Edit;
    request.fileName = element->FRealFileName;
    request.elementIndex = area_->iIndex() - 1;
    if (host_.openTableEditor) host_.openTableEditor(request);
}

void DatabaseFrame::sbtnUpClick() {
    if (!Selected() || view_.selected == 0) return;
    framebase::MoveSelected(*area_, view_, -1);
    compeditenable();
}

// The last element cannot move down: with three names and index 2, 2 + 1 >= 3 returns.
void DatabaseFrame::sbtnDownClick() {
    if (!Selected() || view_.selected + 1 >= static_cast<int>(view_.names.size())) return;
    framebase::MoveSelected(*area_, view_, +1);
    compeditenable();
}

void DatabaseFrame::sbtnDelClick() {
    if (!Selected()) return;
    const int index = view_.selected;
    framebase::EraseSelected(*area_, view_);  // the table file stays on disk
    // SelectItem would leave the area's selection pointing at the deleted element, so an emptied
    // list resets it here.
    if (area_->ElementList.empty()) {
        view_.selected = -1;
        area_->SetSelElementName("");
        area_->SetSelectindex(-1);
        compeditenable();
        Notify(false, false);
        return;
    }
    // Selects the element above the deleted one: deleting index 2 selects 1, deleting index 0
    // selects the new first element.
    SelectItem(std::max(0, index - 1));
}

// Choosing an effect also resets the hold time to the default of its group, replacing a value
// entered earlier, even when the same effect is chosen again. The host is told only if the effect
// really changed.
void DatabaseFrame::cbStuntChange(int index) {
    TMDatabase* element = Selected();
    if (!element || loading_ || index < 0) return;
    const bool changed = element->Direction() != index;
    element->SetDirection(index);
    ShowMode(index);
    element->SetInterval(index >= kFirstScrollingEffect ? kScrollHold : kPageHold);
    view_.interval = element->Interval();
    view_.speed = element->Speed();
    if (changed) Notify(false, false);
}

void DatabaseFrame::SpeedChange(int index) {
    TMDatabase* element = Selected();
    if (!element || loading_ || index < 0) return;
    element->SetSpeed(index);
    view_.speed = index;
}

// Values outside the range are pulled in: 0 becomes 1 and 6000 becomes 5000. The view takes the
// value back from the element.
void DatabaseFrame::DelayChange(int halfSeconds) {
    TMDatabase* element = Selected();
    if (!element || loading_) return;
    element->SetInterval(std::clamp(halfSeconds, 1, 5000));
    view_.interval = element->Interval();
}

void DatabaseFrame::PositionChange(int index) {
    TMDatabase* element = Selected();
    if (!element || loading_ || index < 0 || index > 2) return;
    const bool changed = element->FPosition != index;
    element->FPosition = index;
    view_.position = index;
    if (changed) Notify(false, false);
}

void DatabaseFrame::NameChange(const std::string& name) {
    TMDatabase* element = Selected();
    if (!element || loading_) return;
    element->SetFileName(name);
    view_.name = name;
    // A non-null Selected means view_.selected is a valid index, so the cast cannot turn -1 into a
    // huge one.
    view_.names[static_cast<size_t>(view_.selected)] = name;
}

// Applies the stored kind again whether the background goes on or off, which also notifies the
// host.
void DatabaseFrame::BackgroundCheck(bool on) {
    TMDatabase* element = Selected();
    if (!element) return;
    element->FBackground.FBkground = on;
    view_.background = on;
    view_.bkAlpha = element->FBackground.FBkAlpha;
    BkShowModeChange(element->FBackground.FBkShowMode);
}

// Does not test loading_, since SelectItem calls it as part of loading. The host's picture chooser
// is passed along for a kind that needs a file.
void DatabaseFrame::BkShowModeChange(int index) {
    TMDatabase* element = Selected();
    if (!element) return;
    framebase::ChooseBackgroundKind(element->FBackground, view_, index, host_.choosePicture);
    backgroundpic();
}

void DatabaseFrame::BkColorChange(int32_t bgr) {
    TMDatabase* element = Selected();
    if (!element || loading_) return;
    element->FBackground.FBkColor = bgr;
    view_.bkColor = bgr;
    backgroundpic();
}

void DatabaseFrame::BkPicShowModeChange(int index) {
    TMDatabase* element = Selected();
    if (!element || loading_) return;
    element->FBackground.FBkPicShowMode = index;
    view_.bkPicShowMode = index;
    backgroundpic();
}

// Notifies only when the helper returns true; otherwise the background is not redrawn.
void DatabaseFrame::BkPicButton() {
    TMDatabase* element = Selected();
    if (element && framebase::ChooseBackgroundPicture(element->FBackground, view_, host_.choosePicture))
        backgroundpic();
}

// The view takes the clamped value even with nothing selected: 150 becomes 100 and -5 becomes 0.
void DatabaseFrame::BkAlphaChange(int alpha) {
    view_.bkAlpha = std::clamp(alpha, 0, 100);
    TMDatabase* element = Selected();
    if (!element) return;
    element->FBackground.FBkAlpha = view_.bkAlpha;
    backgroundpic();
}

void DatabaseFrame::GradientColourChange(int which, int32_t bgr) {
    TMDatabase* element = Selected();
    if (element && framebase::SetGradientColour(element->FBackground, view_, which, bgr)) backgroundpic();
}

// Common last step of the background edits. It passes changefile as true, whereas effect and
// position changes pass false for both flags.
void DatabaseFrame::backgroundpic() {
    if (Selected()) Notify(false, true);
}

}  // namespace kav::editors::database

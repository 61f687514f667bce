/*
 * Manages the table items of one area: their list, play settings and background. addcontent takes
 * the area and selects an item; after that the handlers fetch the item through Selected(), do
 * nothing when there is none, and write a change both to the item and to view_, which mirrors it
 * for display. Changes to the pages go through RebuildPagePack, changes to the look through
 * backgroundpic, which tells the host. bOnCreate and bchange are raised while SelectTable fills
 * the view, so that handlers set off by the filling do not write values back.
 */
#include "player/editors/celltable/frame/cell_frame.h"

#include <algorithm>
#include <system_error>

#include "player/foundation/settings/desktop_helpers.h"
#include "player/foundation/shared/transition_list.h"
#include "player/model/cell/cell_element.h"
#include "player/model/core/app_context.h"
#include "player/model/core/element_container.h"

namespace kav::editors::celltable {

using kav::model::TMCell;
namespace framebase = kav::editors::framebase;

CellFrame::CellFrame(CellFrameHost host) : host_(std::move(host)) {}

std::string CellFrame::Tr(const std::string& text) const {
    return framebase::Translated(host_.translate, text);
}

std::vector<std::string> CellFrame::StuntNames() const {
    return framebase::TransitionNames(host_.translate);
}

TMCell* CellFrame::Selected() const {
    return framebase::SelectedItem<TMCell>(area_, view_);
}

// Named after the item's unique id, so renaming the table leaves its document where it is.
std::filesystem::path CellFrame::DocumentPath(const TMCell& cell) {
    return kav::model::CurrentAppContext().TempFolderPath() / (cell.Uniqulid() + ".orvg");
}

// The old pack goes before the pages are made again. The error code keeps a missing pack from
// throwing.
void CellFrame::RebuildPagePack(TMCell& cell) {
    std::error_code error;
    std::filesystem::remove(cell.PackPath(), error);
    cell.getpngbitmap_new();
}

void CellFrame::addcontent(kav::model::TElementContainer* area) {
    area_ = area;
    view_ = CellFrameView{};
    AddClickCount = framebase::ListItemNames(area_, view_);
    // Leaving here on an empty list also protects front() below.
    if (AddClickCount == 0) {
        Refresh();
        return;
    }
    area_->SetSelElementName(area_->ElementList.front().id);
    const int index = framebase::RememberedItem(*area_, AddClickCount);
    view_.selected = index;
    if (TMCell* cell = Selected()) {
        cell->showselectindexbmp(0);
        cell->GetBitmap(false);
    }
    SelectTable(index);
}

void CellFrame::Refresh() {
    const int count = area_ ? static_cast<int>(area_->ElementList.size()) : 0;
    const bool selected = framebase::RefreshListButtons(view_, count);
    view_.tableControlsEnabled = selected;
    if (!selected) view_.speed = 2;  // "3"
}

void CellFrame::SelectTable(int index) {
    const int count = area_ ? static_cast<int>(area_->ElementList.size()) : 0;
    // An index outside the list becomes -1, which clears the selection and disables the table
    // controls.
    view_.selected = index >= 0 && index < count ? index : -1;
    TMCell* cell = Selected();
    if (!cell) {
        Refresh();
        return;
    }
    area_->SetSelElementName(cell->Uniqulid());
    area_->SetSelectindex(index);
    // Up until the end of the filling: name, delay, position and similar handlers return at once
    // while it is set.
    bOnCreate = true;
    FillFromTable();
    // With the background on its kind is applied as if chosen: a picture background whose file is
    // gone asks for a picture at once.
    if (cell->Background().FBkground) BkShowModeChange(cell->Background().FBkShowMode);
    // cmbStuntChange passes this flag on as keepDirection, so a change event raised here does not
    // reset the item's direction.
    bchange = true;
    ApplyStunt(cell->Stunt(), true);
    bchange = false;
    view_.direction = cell->Direction();
    // bimage_change skips this one notification and is cleared below, so the next selection
    // notifies again.
    if (!bimage_change) backgroundpic();
    bOnCreate = false;
    bimage_change = false;
    Refresh();
}

void CellFrame::FillFromTable() {
    TMCell* cell = Selected();
    if (!cell) return;
    framebase::FillPlayItem(*cell, view_);
}

void CellFrame::ApplyStunt(int index, bool keepDirection) {
    TMCell* cell = Selected();
    if (!cell) return;
    // The result tells whether the new transition needs the pages rendered again; otherwise the
    // pack stays.
    const bool rebuild = framebase::ApplyTransition(*cell, view_, index, keepDirection, host_.translate);
    if (rebuild) {
        RebuildPagePack(*cell);
        backgroundpic();
    }
}

void CellFrame::backgroundpic() {
    if (Selected() && host_.updateareaproper) host_.updateareaproper(false, false);
}

// The editor gets the area inside the border, as seen before rotation: 128 x 64 with a border of 2
// is 124 x 60, and 60 x 124 when Rotate() is 2 or 3. Callers render the pages right after this
// returns, so the host's function must not return before editing ends.
void CellFrame::OpenEditor(TMCell& cell, int32_t mode) {
    GridEditRequest request;
    request.fileName = cell.RealFileName();
    request.caption = cell.FileName();
    request.editmode = mode;
    int32_t w = cell.Width(), h = cell.Height();
    const int32_t b = cell.BorderWith();
    if (b >= 1) {
        w -= 2 * b;
        h -= 2 * b;
    }
    if (cell.Rotate() == 2 || cell.Rotate() == 3) std::swap(w, h);
    request.showwidth = w;
    request.showheight = h;
    request.borderWidth = b;
    request.elementIndex = area_ ? area_->iIndex() - 1 : 0;
    if (host_.openEditor) host_.openEditor(request);
}

void CellFrame::sbtnNewClick() {
    if (!area_) return;
    const std::string base = Tr("Table");
    const std::string name = base + std::to_string(kav::foundation::NextFreeNameNumber(view_.names, base));
    // Null when no item was added or it is not a TMCell; the list is then unchanged in view_.
    auto* cell =
        dynamic_cast<TMCell*>(area_->AddItem(name, kav::model::kCellAreaType, area_->ECuniqulid(), ""));
    if (!cell) return;
    cell->SetFileName(cell->ElementName);
    view_.names.push_back(cell->FileName());
    area_->SetSelElementName(cell->Uniqulid());
    // Must be set before OpenEditor, which copies the path into its request. Mode 0 goes with a
    // new table, 1 with an existing one.
    cell->SetRealFileName(DocumentPath(*cell).string());
    view_.selected = static_cast<int>(area_->ElementList.size()) - 1;
    OpenEditor(*cell, 0);
    RebuildPagePack(*cell);
    SelectTable(view_.selected);
}

void CellFrame::sbtnEditClick() {
    TMCell* cell = Selected();
    if (!cell) return;
    area_->SetSelElementName(cell->Uniqulid());
    OpenEditor(*cell, 1);
    RebuildPagePack(*cell);
}

void CellFrame::sbtnDelClick() {
    TMCell* cell = Selected();
    if (!cell) return;
    // The pack is deleted from disk only while the project has no file name. This has to happen
    // before EraseSelected, as the path comes from the item.
    if (!host_.projectFileName || host_.projectFileName().empty()) {
        std::error_code error;
        const std::filesystem::path pack = cell->PackPath();
        if (std::filesystem::is_directory(pack, error))
            std::filesystem::remove_all(pack, error);
        else
            std::filesystem::remove(pack, error);
    }
    const int index = view_.selected;
    framebase::EraseSelected(*area_, view_);
    if (area_->ElementList.empty()) {
        view_.selected = -1;
        Refresh();
        return;
    }
    // Moves to the item before the deleted one: deleting index 2 selects 1, and deleting 0 selects
    // the new first item.
    SelectTable(std::max(0, index - 1));
}

void CellFrame::sbtnUpClick() {
    const int index = view_.selected;
    if (!Selected() || index == 0) return;
    framebase::MoveSelected(*area_, view_, -1);
    Refresh();
}

void CellFrame::sbtnDownClick() {
    const int index = view_.selected;
    if (!Selected() || index + 1 >= static_cast<int>(view_.names.size())) return;
    framebase::MoveSelected(*area_, view_, +1);
    Refresh();
}

void CellFrame::SbtnSamestClick() {
    TMCell* cell = Selected();
    // A host without a confirmation function counts as a refusal, so nothing is copied.
    if (!cell || !host_.confirmSameSettings || !host_.confirmSameSettings()) return;
    framebase::CopyPlaySettingsDown(*area_, *cell, view_);
}

void CellFrame::cmbStuntChange(int index) {
    if (!Selected()) return;
    ApplyStunt(index, bchange);
}

void CellFrame::SpeedChange(int index) {
    TMCell* cell = Selected();
    // With continuousSpeed set, a speed change is taken even while the view is being filled.
    if (!cell || (bOnCreate && !view_.continuousSpeed)) return;
    cell->SetSpeed(index);
    view_.speed = index;
}

void CellFrame::DelayChange(int halfSeconds) {
    TMCell* cell = Selected();
    if (!cell || bOnCreate) return;
    // 0 becomes 1 and 6000 becomes 5000; the view then reads back the stored value.
    cell->SetInterval(std::clamp(halfSeconds, 1, 5000));
    view_.interval = cell->Interval();
}

void CellFrame::PositionChange(int index) {
    TMCell* cell = Selected();
    if (!cell || bOnCreate) return;
    // Compared before the item is changed, because choosing the same position again must not cost
    // a new rendering.
    const bool changed = index != cell->Position();
    cell->SetPosition(index);
    view_.position = index;
    if (changed) RebuildPagePack(*cell);
}

void CellFrame::NameChange(const std::string& name) {
    TMCell* cell = Selected();
    if (!cell || bOnCreate) return;
    cell->SetFileName(name);
    view_.name = name;
    // The list entry has to follow the name, since sbtnNewClick looks for a free number in this
    // list.
    view_.names[static_cast<size_t>(view_.selected)] = name;
}

void CellFrame::DirectionChange(int index) {
    if (TMCell* cell = Selected()) {
        cell->SetDirection(index);
        view_.direction = index;
    }
}

void CellFrame::BackgroundCheck(bool on) {
    TMCell* cell = Selected();
    if (!cell) return;
    cell->Background().FBkground = on;
    view_.background = on;
    view_.bkAlpha = cell->Background().FBkAlpha;
    // Runs when switching off as well, so the host is told in both cases.
    BkShowModeChange(cell->Background().FBkShowMode);
}

void CellFrame::BkShowModeChange(int index) {
    TMCell* cell = Selected();
    if (!cell) return;
    framebase::ChooseBackgroundKind(cell->Background(), view_, index, host_.choosePicture);
    backgroundpic();
}

void CellFrame::BkColorChange(int32_t bgr) {
    TMCell* cell = Selected();
    if (!cell || bOnCreate || bchange) return;
    cell->Background().FBkColor = bgr;
    view_.bkColor = bgr;
    backgroundpic();
}

void CellFrame::BkPicShowModeChange(int index) {
    TMCell* cell = Selected();
    if (!cell || bOnCreate) return;
    cell->Background().FBkPicShowMode = index;
    view_.bkPicShowMode = index;
}

void CellFrame::BkPicButton() {
    TMCell* cell = Selected();
    // The host is told only if a picture was really chosen.
    if (cell && framebase::ChooseBackgroundPicture(cell->Background(), view_, host_.choosePicture))
        backgroundpic();
}

void CellFrame::BkAlphaChange(int alpha) {
    TMCell* cell = Selected();
    if (!cell || bOnCreate) return;
    // Kept within 0 to 100, so 120 is stored and shown as 100.
    cell->Background().FBkAlpha = std::clamp(alpha, 0, 100);
    view_.bkAlpha = cell->Background().FBkAlpha;
    backgroundpic();
}

void CellFrame::GradientColourChange(int which, int32_t bgr) {
    TMCell* cell = Selected();
    if (cell && framebase::SetGradientColour(cell->Background(), view_, which, bgr)) backgroundpic();
}

}  // namespace kav::editors::celltable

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

namespace {

// Transitions from this index on are the static show and the continuous moves.
constexpr int kFirstContinuousSpeedStunt = 24;
// Above this index the pack is laid out for continuous movement.
constexpr int kLastPageStunt = 24;
// Highest speed index of the continuous list ("1" to "6").
constexpr int kMaxContinuousSpeed = 5;

}  // namespace

CellFrame::CellFrame(CellFrameHost host) : host_(std::move(host)) {}

std::string CellFrame::Tr(const std::string& text) const {
    return host_.translate ? host_.translate(text) : text;
}

std::vector<std::string> CellFrame::StuntNames() const {
    std::vector<std::string> names{Tr("Random")};
    for (const auto& t : kav::foundation::SharedTransitionList().transitions)
        names.push_back(Tr(t.TransitionName));
    return names;
}

TMCell* CellFrame::Selected() const {
    if (!area_ || view_.selected < 0 || view_.selected >= static_cast<int>(area_->ElementList.size()))
        return nullptr;
    return dynamic_cast<TMCell*>(area_->ElementList[static_cast<size_t>(view_.selected)].element.get());
}

std::filesystem::path CellFrame::DocumentPath(const TMCell& cell) {
    return kav::model::CurrentAppContext().TempFolderPath() / (cell.Uniqulid() + ".orvg");
}

void CellFrame::RebuildPagePack(TMCell& cell) {
    std::error_code error;
    std::filesystem::remove(cell.PackPath(), error);
    cell.getpngbitmap_new();
}

void CellFrame::addcontent(kav::model::TElementContainer* area) {
    area_ = area;
    view_ = CellFrameView{};
    AddClickCount = area_ ? static_cast<int>(area_->ElementList.size()) : 0;
    if (AddClickCount == 0) {
        Refresh();
        return;
    }
    for (const auto& entry : area_->ElementList)
        view_.names.push_back(entry.element->FileName());
    area_->SetSelElementName(area_->ElementList.front().id);
    const int remembered = area_->Selectindex();
    const int index = remembered >= 0 && remembered < AddClickCount ? remembered : 0;
    view_.selected = index;
    if (TMCell* cell = Selected()) {
        cell->showselectindexbmp(0);
        cell->GetBitmap(false);
    }
    SelectTable(index);
}

void CellFrame::Refresh() {
    const int count = area_ ? static_cast<int>(area_->ElementList.size()) : 0;
    const bool selected = view_.selected >= 0 && view_.selected < count;
    view_.tableControlsEnabled = selected;
    view_.editEnabled = selected;
    view_.deleteEnabled = selected;
    view_.upEnabled = selected && view_.selected > 0;
    view_.downEnabled = selected && view_.selected < count - 1;
    view_.sameEnabled = selected && view_.selected < count - 1;
    if (!selected) view_.speed = 2;  // "3"
}

void CellFrame::SelectTable(int index) {
    const int count = area_ ? static_cast<int>(area_->ElementList.size()) : 0;
    view_.selected = index >= 0 && index < count ? index : -1;
    TMCell* cell = Selected();
    if (!cell) {
        Refresh();
        return;
    }
    area_->SetSelElementName(cell->Uniqulid());
    area_->SetSelectindex(index);
    bOnCreate = true;
    FillFromTable();
    // With the background on its kind is applied as if chosen: a picture background whose file is
    // gone asks for a picture at once.
    if (cell->Background().FBkground) BkShowModeChange(cell->Background().FBkShowMode);
    bchange = true;
    ApplyStunt(cell->Stunt(), true);
    bchange = false;
    view_.direction = cell->Direction();
    if (!bimage_change) backgroundpic();
    bOnCreate = false;
    bimage_change = false;
    Refresh();
}

void CellFrame::FillFromTable() {
    TMCell* cell = Selected();
    if (!cell) return;
    view_.name = cell->FileName();
    view_.speed = cell->Speed();
    view_.interval = cell->Interval();
    view_.position = cell->Position();
    const auto& bk = cell->Background();
    view_.background = bk.FBkground;
    view_.bkShowMode = bk.FBkShowMode;
    view_.bkColor = bk.FBkColor;
    view_.bkPicShowMode = bk.FBkPicShowMode;
    view_.bkAlpha = bk.FBkAlpha;
    view_.bkPicName = bk.FBkPicName;
    view_.gradient = {bk.FBKgradientA, bk.FBKgradientB, bk.FBKgradientC, bk.FBKgradientD,
                      bk.FBKgradientE, bk.FBKgradientF, bk.FBKgradientG};
}

void CellFrame::ApplyStunt(int index, bool keepDirection) {
    TMCell* cell = Selected();
    if (!cell) return;
    const bool rebuild = index != cell->Stunt() && (index > kLastPageStunt || cell->Stunt() > kLastPageStunt);
    cell->SetStunt(index);
    view_.stunt = index;
    view_.directions.clear();
    if (index == 0) {
        view_.continuousSpeed = false;
        view_.holdEnabled = true;
        view_.directionEnabled = false;
        if (!keepDirection) cell->SetDirection(-1);
    } else {
        if (index >= kFirstContinuousSpeedStunt) {
            view_.continuousSpeed = true;
            if (cell->Speed() > kMaxContinuousSpeed) cell->SetSpeed(kMaxContinuousSpeed);
            view_.holdEnabled = false;
        } else {
            view_.continuousSpeed = false;
            view_.holdEnabled = true;
        }
        view_.speed = cell->Speed();
        view_.directionEnabled = true;
        const auto& transitions = kav::foundation::SharedTransitionList().transitions;
        if (static_cast<size_t>(index - 1) < transitions.size()) {
            const auto& directions = transitions[static_cast<size_t>(index - 1)].Direction;
            if (directions.size() > 1) view_.directions.push_back(Tr("Random"));
            for (const auto& d : directions)
                view_.directions.push_back(Tr(d.Name));
        }
        if (!keepDirection) cell->SetDirection(0);
    }
    view_.direction = cell->Direction();
    if (rebuild) {
        RebuildPagePack(*cell);
        backgroundpic();
    }
}

void CellFrame::backgroundpic() {
    if (Selected() && host_.updateareaproper) host_.updateareaproper(false, false);
}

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
    auto* cell = dynamic_cast<TMCell*>(area_->AddItem(name, "cell", area_->ECuniqulid(), ""));
    if (!cell) return;
    cell->SetFileName(cell->ElementName);
    view_.names.push_back(cell->FileName());
    area_->SetSelElementName(cell->Uniqulid());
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
    if (!host_.projectFileName || host_.projectFileName().empty()) {
        std::error_code error;
        const std::filesystem::path pack = cell->PackPath();
        if (std::filesystem::is_directory(pack, error))
            std::filesystem::remove_all(pack, error);
        else
            std::filesystem::remove(pack, error);
    }
    const int index = view_.selected;
    area_->ElementList.erase(area_->ElementList.begin() + index);
    view_.names.erase(view_.names.begin() + index);
    if (area_->ElementList.empty()) {
        view_.selected = -1;
        Refresh();
        return;
    }
    SelectTable(std::max(0, index - 1));
}

void CellFrame::sbtnUpClick() {
    const int index = view_.selected;
    if (!Selected() || index == 0) return;
    area_->MoveUp(index);
    std::swap(view_.names[static_cast<size_t>(index)], view_.names[static_cast<size_t>(index - 1)]);
    view_.selected = index - 1;
    area_->SetSelectindex(view_.selected);
    Refresh();
}

void CellFrame::sbtnDownClick() {
    const int index = view_.selected;
    if (!Selected() || index + 1 >= static_cast<int>(view_.names.size())) return;
    area_->MoveDown(index);
    std::swap(view_.names[static_cast<size_t>(index)], view_.names[static_cast<size_t>(index + 1)]);
    view_.selected = index + 1;
    area_->SetSelectindex(view_.selected);
    Refresh();
}

void CellFrame::SbtnSamestClick() {
    TMCell* cell = Selected();
    if (!cell || !host_.confirmSameSettings || !host_.confirmSameSettings()) return;
    for (size_t i = static_cast<size_t>(view_.selected) + 1; i < area_->ElementList.size(); ++i) {
        auto* other = dynamic_cast<TMCell*>(area_->ElementList[i].element.get());
        if (!other) continue;
        other->SetStunt(cell->Stunt());
        other->SetSpeed(cell->Speed());
        other->SetInterval(cell->Interval());
        other->SetDirection(cell->Direction());
    }
}

void CellFrame::cmbStuntChange(int index) {
    if (!Selected()) return;
    ApplyStunt(index, bchange);
}

void CellFrame::SpeedChange(int index) {
    TMCell* cell = Selected();
    if (!cell || (bOnCreate && !view_.continuousSpeed)) return;
    cell->SetSpeed(index);
    view_.speed = index;
}

void CellFrame::DelayChange(int halfSeconds) {
    TMCell* cell = Selected();
    if (!cell || bOnCreate) return;
    cell->SetInterval(std::clamp(halfSeconds, 1, 5000));
    view_.interval = cell->Interval();
}

void CellFrame::PositionChange(int index) {
    TMCell* cell = Selected();
    if (!cell || bOnCreate) return;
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
    BkShowModeChange(cell->Background().FBkShowMode);
}

void CellFrame::BkShowModeChange(int index) {
    TMCell* cell = Selected();
    if (!cell) return;
    auto& bk = cell->Background();
    bk.FBkShowMode = index;
    if (index == 3) {
        std::error_code error;
        if (bk.FBkPicName.empty() || !std::filesystem::exists(bk.FBkPicName, error)) {
            const std::optional<std::string> picture =
                host_.choosePicture ? host_.choosePicture() : std::nullopt;
            if (picture) {
                bk.FBkPicName = *picture;
                bk.FBkPicShowMode = view_.bkPicShowMode;
            } else {
                bk.FBkShowMode = 4;  // no usable picture: plain colour
            }
        }
    }
    view_.bkShowMode = bk.FBkShowMode;
    view_.bkPicName = bk.FBkPicName;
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
    if (!cell || !host_.choosePicture) return;
    if (const std::optional<std::string> picture = host_.choosePicture()) {
        cell->Background().FBkPicName = *picture;
        cell->Background().FBkPicShowMode = view_.bkPicShowMode;
        view_.bkPicName = *picture;
        backgroundpic();
    }
}

void CellFrame::BkAlphaChange(int alpha) {
    TMCell* cell = Selected();
    if (!cell || bOnCreate) return;
    cell->Background().FBkAlpha = std::clamp(alpha, 0, 100);
    view_.bkAlpha = cell->Background().FBkAlpha;
    backgroundpic();
}

void CellFrame::GradientColourChange(int which, int32_t bgr) {
    TMCell* cell = Selected();
    if (!cell || which < 0 || which > 6) return;
    auto& bk = cell->Background();
    int32_t* colours[7] = {&bk.FBKgradientA, &bk.FBKgradientB, &bk.FBKgradientC, &bk.FBKgradientD,
                           &bk.FBKgradientE, &bk.FBKgradientF, &bk.FBKgradientG};
    *colours[which] = bgr;
    view_.gradient[static_cast<size_t>(which)] = bgr;
    backgroundpic();
}

}  // namespace kav::editors::celltable

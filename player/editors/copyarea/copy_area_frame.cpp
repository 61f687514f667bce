/*
 * Turns the operator's input into changes of the bound copy element and keeps a matching view for
 * the form. The source lists have to be filled by addzonelist before addcontent binds an area,
 * because addcontent looks the stored area id up in them and falls back to the desktop when it is
 * absent. After that each handler checks its input, writes the element and the view together, and
 * in most cases calls Report. Handlers leave the element alone while nothing is bound.
 */
#include "player/editors/copyarea/copy_area_frame.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "player/model/copy/copy_area_element.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"

namespace kav::editors::copyarea {

using kav::model::TMCopyarea;

namespace {

// The name of the element an empty copy area gets.
constexpr const char* kNewElementName = "复制区域1";

// The number a box holds, or nothing when its text is no number.
std::optional<int32_t> Number(const std::string& text) {
    int32_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // The whole text has to be one number that fits: "12a", " 12" and "99999999999" all give
    // nothing. A leading minus is accepted, a leading plus is not.
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

// Sizes have a lower limit and positions do not, so the box handlers treat the two differently.
bool IsSize(SourceBox box) {
    return box == SourceBox::Width || box == SourceBox::Height;
}

}  // namespace

CopyAreaFrame::CopyAreaFrame(CopyAreaFrameHost host) : host_(std::move(host)) {}

// Silent while no element is bound, so handlers may call it without checking the host callback
// themselves.
void CopyAreaFrame::Report() {
    if (FMCopyarea && host_.updateareaproper) host_.updateareaproper();
}

void CopyAreaFrame::addzonelist(const kav::model::TPlayD3DBillList* program) {
    FProjectList = program;
    view_.areaNames.clear();
    view_.areaIds.clear();
    if (program)
        for (const auto& other : program->fPlayAreaList) {
            // Only kinds that declare themselves a copy source are offered.
            if (!other || !other->KindTraits().copySource) continue;
            // Names and ids are pushed in pairs: an index into one list is used on the other.
            view_.areaNames.push_back(other->PName());
            view_.areaIds.push_back(other->ECuniqulid());
        }
    view_.programKindOffered = !view_.areaNames.empty();
    // Resets only the view. The element keeps its style and source until addcontent reads them
    // again.
    view_.kind = 0;
    view_.areaIndex = -1;
}

// Needs a bound element; callers check that first. The texts come from the stored numbers, so
// rejected input disappears from the box.
void CopyAreaFrame::ShowSource() {
    const TMCopyarea& e = *FMCopyarea;
    view_.source = {std::to_string(e.FCopysource_x), std::to_string(e.FCopysource_y),
                    std::to_string(e.FCopysource_w), std::to_string(e.FCopysource_h)};
}

void CopyAreaFrame::ShowKind() {
    view_.sourceEnabled = view_.kind == static_cast<int>(CopyStyle::Desktop);
}

void CopyAreaFrame::addcontent(kav::model::TElementContainer* area) {
    area_ = area;
    // Unbound first, so a null area, a failed AddItem or an element of another type ends with
    // bound false and no stale pointer.
    FMCopyarea = nullptr;
    view_.bound = false;
    if (!area_) return;
    if (area_->ElementList.empty()) {
        if (auto* added =
                area_->AddItem(kNewElementName, kav::model::kCopyAreaType, area_->ECuniqulid(), "")) {
            added->SetFileName(added->ElementName);
            FMCopyarea = dynamic_cast<TMCopyarea*>(added);
        }
    } else {
        FMCopyarea = dynamic_cast<TMCopyarea*>(area_->ElementList.front().element.get());
    }
    if (!FMCopyarea) return;
    view_.bound = true;
    TMCopyarea& e = *FMCopyarea;
    area_->SetSelElementName(e.Uniqulid());
    view_.kind = e.FCopystyle;
    view_.areaIndex = -1;
    if (e.FCopystyle == static_cast<int32_t>(CopyStyle::ProgramArea)) {
        const auto found = std::find(view_.areaIds.begin(), view_.areaIds.end(), e.FCopyAreauniquid);
        // The lookup goes by id, so a renamed or reordered area is still found.
        if (found == view_.areaIds.end()) {
            // What it copied is gone: back to the desktop with the starting rectangle.
            e.FCopystyle = static_cast<int32_t>(CopyStyle::Desktop);
            e.FCopysource_x = kFallbackSource[0];
            e.FCopysource_y = kFallbackSource[1];
            e.FCopysource_w = kFallbackSource[2];
            e.FCopysource_h = kFallbackSource[3];
            view_.kind = 0;
            Report();
        } else {
            view_.areaIndex = static_cast<int>(found - view_.areaIds.begin());
            // Picks up a new name of the copied area without reporting it.
            const std::string& name = view_.areaNames[static_cast<size_t>(view_.areaIndex)];
            if (name != e.FCopyareaname) e.FCopyareaname = name;
        }
    }
    ShowSource();
    view_.speed = e.FCopySpeed;
    view_.hold = e.FCopyStaytime;
    view_.effect = e.FCopystretch;
    ShowKind();
    view_.cutRect = {e.FCopyCut_x, e.FCopyCut_y, e.FCopyCut_w, e.FCopyCut_h};
    view_.bkColor = e.FCopybkcolor;
    // The check boxes are set with their handlers attached: a box whose state changes runs its
    // handler.
    if (view_.cut != e.FCopyCut) Chk_cropClick(e.FCopyCut);
    if (view_.background != e.FCopybk) chk_copybksetupClick(e.FCopybk);
}

void CopyAreaFrame::cmbCopyStyleChange(int index) {
    if (!FMCopyarea || index < 0 || index > 1) return;
    FMCopyarea->FCopystyle = index;
    view_.kind = index;
    // With no area to copy, a choice of 1 is turned back to Desktop, and the result is still
    // reported.
    if (view_.areaNames.empty()) {
        FMCopyarea->FCopystyle = static_cast<int32_t>(CopyStyle::Desktop);
        view_.kind = 0;
    }
    ShowKind();
    Report();
}

void CopyAreaFrame::cmbAeraListChange(int index) {
    if (!FMCopyarea || view_.areaIds.empty() || index < 0 || index >= static_cast<int>(view_.areaIds.size()))
        return;
    view_.areaIndex = index;
    const std::string& id = view_.areaIds[static_cast<size_t>(index)];
    // Picking the area already in use stops here, so a source rectangle edited by hand is not
    // overwritten.
    if (id == FMCopyarea->FCopyAreauniquid) return;
    TMCopyarea& e = *FMCopyarea;
    e.FCopyareaname = view_.areaNames[static_cast<size_t>(index)];
    e.FCopyAreauniquid = id;
    e.FCopyAreaindex = index;
    if (FProjectList)
        for (const auto& other : FProjectList->fPlayAreaList) {
            if (!other || other->ECuniqulid() != id) continue;
            // The copied area's place and size become the source rectangle. Sizes are clamped, so
            // a width of 8 is stored as 16.
            e.FCopysource_x = other->StartX();
            e.FCopysource_y = other->StartY();
            e.FCopysource_w = std::clamp(other->Width(), kMinSourceSize, kMaxSourceSize);
            e.FCopysource_h = std::clamp(other->Height(), kMinSourceSize, kMaxSourceSize);
            setcutminmax(other->Width(), other->Height(), false);
            break;
        }
    ShowSource();
    Report();
}

std::string CopyAreaFrame::SourceEnter(SourceBox box, const std::string& text) {
    if (!FMCopyarea) return text;
    TMCopyarea& e = *FMCopyarea;
    // Indexed by SourceBox, so the order has to match that enum.
    int32_t* fields[] = {&e.FCopysource_x, &e.FCopysource_y, &e.FCopysource_w, &e.FCopysource_h};
    int32_t& field = *fields[static_cast<int>(box)];
    const std::optional<int32_t> value = Number(text);
    // An empty optional does not equal 0, so "abc" passes on to the next branch. In a size box "0"
    // keeps the stored value, while "abc" or "-5" gives 16. In a position box "abc" gives 0 and
    // "-5" is stored as it is.
    if (text.empty() || (IsSize(box) && value == 0)) {
        // Nothing usable typed: the stored value comes back.
    } else if (!value || (IsSize(box) && *value < 0)) {
        field = IsSize(box) ? kMinSourceSize : 0;
    } else {
        field = *value;
    }
    ShowSource();
    Report();
    return view_.source[static_cast<size_t>(box)];
}

// Width "8" comes back as "16" and "70000" as "65536". Positions and texts that are no number
// return unchanged.
std::string CopyAreaFrame::SourceExit(SourceBox box, const std::string& text) const {
    const std::optional<int32_t> value = Number(text);
    if (!IsSize(box) || !value) return text;
    return std::to_string(std::clamp(*value, kMinSourceSize, kMaxSourceSize));
}

void CopyAreaFrame::BtnselcopyClick() {
    if (!FMCopyarea || !host_.pickRegion) return;
    TMCopyarea& e = *FMCopyarea;
    // The picker works on a copy that starts as the current source, so a picker that leaves it
    // alone changes nothing.
    std::array<int32_t, 4> rect{e.FCopysource_x, e.FCopysource_y, e.FCopysource_w, e.FCopysource_h};
    host_.pickRegion(host_.languageId ? host_.languageId() : 0, host_.ownerWindow ? host_.ownerWindow() : 0,
                     rect);
    e.FCopysource_x = rect[0];
    e.FCopysource_y = rect[1];
    e.FCopysource_w = rect[2];
    e.FCopysource_h = rect[3];
    ShowSource();
    Report();
}

void CopyAreaFrame::cbEffectionChange(int index) {
    if (!FMCopyarea || index < 0 || index > 2) return;
    FMCopyarea->FCopystretch = index;
    view_.effect = index;
    Report();
}

// Speed is stored without a report, and so is the hold time below.
void CopyAreaFrame::cbspeedChange(int index) {
    if (!FMCopyarea || index < 0 || index > 9) return;
    FMCopyarea->FCopySpeed = index;
    view_.speed = index;
}

void CopyAreaFrame::SpEdtDelayChange(int value) {
    if (!FMCopyarea) return;
    // Clamped before it is stored, and the view takes the stored value: 0 becomes 1 and 6000
    // becomes 5000.
    FMCopyarea->FCopyStaytime = std::clamp(value, 1, 5000);
    view_.hold = FMCopyarea->FCopyStaytime;
}

void CopyAreaFrame::chk_copybksetupClick(bool checked) {
    // The box state is kept even with no element bound, since addcontent compares against it
    // later.
    view_.background = checked;
    if (!FMCopyarea) return;
    FMCopyarea->FCopybk = checked;
    Report();
}

void CopyAreaFrame::ColorPickerBtn_singleChange(int32_t bgr) {
    if (!FMCopyarea) return;
    FMCopyarea->FCopybkcolor = bgr;
    view_.bkColor = bgr;
    Report();
}

void CopyAreaFrame::Chk_cropClick(bool checked) {
    view_.cut = checked;
    // The cut boxes can be edited only while the cut is switched on.
    view_.cutEnabled = checked;
    if (FMCopyarea) FMCopyarea->FCopyCut = checked;
}

void CopyAreaFrame::setcutminmax(int32_t w, int32_t h, bool sta) {
    view_.cutMin = {0, 0, kMinSourceSize, kMinSourceSize};
    // The left and top limits leave room for the smallest cut: a source of 128 x 64 allows left up
    // to 112 and top up to 48.
    view_.cutMax = {w - kMinSourceSize, h - kMinSourceSize, w, h};
    view_.cutEnabled = sta;
}

}  // namespace kav::editors::copyarea

/*
 * Holds the logic of the single-line subtitle editor: the list of items in an area, the selected
 * item's settings and the calls out to the document editor. Handlers change the selected
 * TMSingleLine and mirror the result in view_, the state meant for display. SelectItem is the
 * central step that most list operations end in; it refills view_ and sets bOnCreate meanwhile, so
 * that the change handlers ignore calls made during the filling. Changes that affect the picture
 * delete the item's pack file and render it again through chang_streamlist.
 */
#include "player/editors/singleline/single_line_frame.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "player/foundation/settings/desktop_helpers.h"
#include "player/model/core/app_context.h"
#include "player/model/core/element_container.h"
#include "player/model/singleline/single_line_element.h"
#include "player/model/text/text_pages.h"

namespace kav::editors::singleline {

using kav::model::TMSingleLine;
namespace framebase = kav::editors::framebase;

namespace {

// Item 0 is the source of the shared effect in head-to-tail mode, so copying starts at the item
// after it.
constexpr int kFirstItemOfRest = 1;

}  // namespace

SingleLineFrame::SingleLineFrame(SingleLineFrameHost host) : PlayItemFrame(std::move(host), false) {}

std::string SingleLineFrame::Tr(const std::string& text) const {
    return framebase::Translated(host_.translate, text);
}

// The order must agree with the numbering of SingleLineEffect, because DirectionChange takes an
// index and ShowEffect compares it with that enum.
std::vector<std::string> SingleLineFrame::EffectNames() const {
    return {Tr("Continuous moving left"), Tr("Continuous moving right"), Tr("Direct show")};
}

// The name is built from the item's unique id and not from its caption, so renaming an item does
// not change where its document lies.
std::filesystem::path SingleLineFrame::DocumentPath(const TMSingleLine& line) {
    return kav::model::CurrentAppContext().TempFolderPath() / (line.Uniqulid() + ".orvs");
}

// The old pack has to be gone before the item is rendered again. The error_code overload keeps a
// missing or locked file from throwing, and the result is deliberately not looked at.
void SingleLineFrame::chang_streamlist(TMSingleLine& line) {
    std::error_code error;
    std::filesystem::remove(line.PackPath(), error);
    line.getpngbitmap();
}

void SingleLineFrame::addcontent(kav::model::TElementContainer* area) {
    area_ = area;
    // Starting from a fresh view drops the names and selection of the previous area. A null area
    // is allowed and ends up like an empty one, with the buttons refreshed and nothing selected.
    view_ = SingleLineFrameView{};
    view_.headtail = area_ && area_->Headtail();
    const int count = framebase::ListItemNames<TMSingleLine>(area_, view_);
    if (count == 0) {
        RefreshButtons();
        return;
    }
    const int index = framebase::RememberedItem(*area_, count);
    area_->SetSelElementName(area_->ElementList[static_cast<size_t>(index)].id);
    SelectItem(index);
}

void SingleLineFrame::RefreshButtons() {
    const int count = area_ ? static_cast<int>(area_->ElementList.size()) : 0;
    const bool selected = framebase::RefreshListButtons(view_, count);
    view_.itemControlsEnabled = selected;
    view_.headtail = area_ && area_->Headtail();
    if (!selected) view_.nameEnabled = false;
}

// In head-to-tail mode the first item sets the effect, so it stays editable and those after it are
// locked. With no selection, -1, the result is false.
bool SingleLineFrame::LockedByHeadtail() const {
    return area_ && area_->Headtail() && view_.selected > 0;
}

void SingleLineFrame::SelectItem(int index) {
    const int count = area_ ? static_cast<int>(area_->ElementList.size()) : 0;
    // An index outside the list becomes -1 and not the nearest item: with 3 items, both 3 and -5
    // clear the selection.
    view_.selected = index >= 0 && index < count ? index : -1;
    TMSingleLine* line = Selected();
    if (!line) {
        RefreshButtons();
        return;
    }
    area_->SetSelElementName(line->Uniqulid());
    area_->SetSelectindex(view_.selected);
    // Raised until the item has been filled and drawn, so that the handlers which test it do not
    // write half-loaded settings back.
    bOnCreate = true;
    FillFromItem(*line);
    view_.playSettingsLocked = LockedByHeadtail();
    // With the background on its kind is applied as if chosen: a picture background whose file is
    // gone asks for a picture at once.
    if (!view_.playSettingsLocked && line->Background().FBkground)
        framebase::ChooseBackgroundKind(line->Background(), view_, line->Background().FBkShowMode,
                                        host_.choosePicture);
    // The item's strip for the edit canvas and its preview picture.
    if (line->FileStyle() == 1)
        line->showselectindexbmp(0);
    else
        line->getTextParam();
    line->GetBitmap(false);
    bOnCreate = false;
    // The flag works once: it suppresses the notice for this selection and is cleared, so the next
    // selection notifies the host again.
    if (bimage_change)
        bimage_change = false;
    else if (host_.updateareaproper)
        host_.updateareaproper(false, false);
    RefreshButtons();
}

void SingleLineFrame::FillFromItem(TMSingleLine& line) {
    framebase::FillPlayItem(line, view_);
    view_.stunt = line.Direction();
    ShowEffect(line.Direction(), line.Interval());
    view_.speed = line.Speed();
    // Only items of style 1 have a name that can be edited here; for others the field is emptied
    // as well as disabled.
    view_.nameEnabled = line.FileStyle() == 1;
    if (!view_.nameEnabled) view_.name.clear();
}

// Hold time and speed exclude each other: a line shown directly has a hold time but no speed, and
// a moving line has a speed but no adjustable hold.
void SingleLineFrame::ShowEffect(int effect, int hold) {
    const bool direct = effect == static_cast<int>(SingleLineEffect::DirectShow);
    view_.continuousSpeed = false;
    view_.holdEnabled = direct;
    view_.speedEnabled = !direct;
    view_.positionEnabled = true;
    view_.interval = hold;
}

int SingleLineFrame::EffectHold(int effect) const {
    return effect == static_cast<int>(SingleLineEffect::DirectShow) ? kDirectShowHold : kMovingHold;
}

void SingleLineFrame::DirectionChange(int index) {
    TMSingleLine* line = Selected();
    if (!line || bOnCreate || index < 0) return;
    const int old = line->Direction();
    line->SetDirection(index);
    view_.stunt = index;
    const int hold = EffectHold(index);
    // The default hold is set even if the same effect is chosen again, which discards a hold time
    // entered earlier. The pack is rebuilt and the host notified only for a real change.
    line->SetInterval(hold);
    ShowEffect(index, hold);
    view_.speed = line->Speed();
    if (index != old) {
        chang_streamlist(*line);
        if (host_.updateareaproper) host_.updateareaproper(false, false);
    }
    AfterEffectChange(*line);
}

void SingleLineFrame::AfterEffectChange(TMSingleLine& line) {
    // With head-to-tail every later item plays the first item's effect.
    if (!area_ || !area_->Headtail() || area_->ElementList.empty()) return;
    auto* first = dynamic_cast<TMSingleLine*>(area_->ElementList.front().element.get());
    // A change to any item but the first has nothing to pass on. Below, items that already have
    // the same direction are skipped, which saves rendering them again.
    if (!first || first != &line) return;
    for (size_t i = kFirstItemOfRest; i < area_->ElementList.size(); ++i) {
        auto* other = dynamic_cast<TMSingleLine*>(area_->ElementList[i].element.get());
        if (!other || other->Direction() == first->Direction()) continue;
        other->SetDirection(first->Direction());
        chang_streamlist(*other);
    }
}

void SingleLineFrame::CBallconnectClick(bool checked) {
    if (!area_) return;
    if (checked) {
        if (!host_.confirmHeadtail || !host_.confirmHeadtail()) {
            // With no confirmation, or no callback to ask for it, the view goes back to the area's
            // own value, so the box does not stay ticked.
            view_.headtail = area_->Headtail();
            return;
        }
        // Must come before AfterEffectChange, which returns at once unless the area is already in
        // head-to-tail mode.
        area_->SetHeadtail(true);
        if (!area_->ElementList.empty())
            if (auto* first = dynamic_cast<TMSingleLine*>(area_->ElementList.front().element.get()))
                AfterEffectChange(*first);
    } else {
        area_->SetHeadtail(false);
    }
    view_.headtail = area_->Headtail();
    // Selecting the same item again works out anew whether its play settings are locked.
    SelectItem(view_.selected);
}

void SingleLineFrame::SpeedChange(int index) {
    TMSingleLine* line = Selected();
    if (!line || bOnCreate || index < 0) return;
    line->SetSpeed(index);
    view_.speed = index;
}

void SingleLineFrame::DelayChange(int halfSeconds) {
    TMSingleLine* line = Selected();
    if (!line || bOnCreate) return;
    // The value counts half seconds, so the limits are 0.5 and 2500 seconds; an input of 0 becomes
    // 1. The view takes the stored value, not the one passed in.
    line->SetInterval(std::clamp(halfSeconds, 1, 5000));
    view_.interval = line->Interval();
}

void SingleLineFrame::PositionChange(int index) {
    TMSingleLine* line = Selected();
    if (!line || bOnCreate || index < 0 || index > 2) return;
    line->SetPosition(index);
    view_.position = index;
    // The position is part of the rendered picture, so the pack has to be made again, unlike after
    // a change of speed or hold time.
    chang_streamlist(*line);
    if (host_.updateareaproper) host_.updateareaproper(false, false);
}

void SingleLineFrame::NameChange(const std::string& name) {
    TMSingleLine* line = Selected();
    if (!line || bOnCreate || line->FileStyle() == 0) return;
    line->SetFileName(name);
    view_.name = name;
    // The list of names must stay in step with the items, since NewItem searches it for the next
    // free number.
    view_.names[static_cast<size_t>(view_.selected)] = name;
}

TMSingleLine* SingleLineFrame::NewItem(bool copyBackground) {
    if (!area_) return nullptr;
    // Fetched before the new item is added, because view_.selected is moved to the new item
    // further down and Selected() would then return that one.
    const TMSingleLine* previous = copyBackground ? Selected() : nullptr;
    const std::string base = Tr("Subtitle");
    const std::string name = base + std::to_string(kav::foundation::NextFreeNameNumber(view_.names, base));
    auto* line = dynamic_cast<TMSingleLine*>(area_->AddItem(name, ItemType(), area_->ECuniqulid(), ""));
    if (!line) return nullptr;
    line->SetFileName(line->ElementName);
    line->SetFileStyle(1);
    line->SetFileKind(".orvs");
    line->SetVertical(area_->KindTraits().verticalText);
    if (previous) line->Background() = previous->Background();
    // The path depends on the unique id, so it can be set only after AddItem has created the item.
    line->SetRealFileName(DocumentPath(*line).string());
    view_.names.push_back(line->FileName());
    view_.selected = static_cast<int>(area_->ElementList.size()) - 1;
    area_->SetSelElementName(line->Uniqulid());
    return line;
}

void SingleLineFrame::OpenEditor(TMSingleLine& line, SingleLineEditMode mode,
                                 const std::filesystem::path& importFile) {
    SingleLineEditRequest request;
    request.fileName = line.RealFileName();
    request.importFile = importFile;
    request.caption = line.FileName();
    request.editmode = mode;
    // The editor gets the inner page, worked out from the item's size, border and rotation, so
    // that text is laid out in the room it will really have.
    const QSize page =
        kav::model::InnerPageSize(line.Width(), line.Height(), line.BorderWith(), line.Rotate());
    request.showwidth = page.width();
    request.showheight = page.height();
    request.align = line.Position();
    request.stunt = line.Direction();
    if (host_.openEditor) host_.openEditor(request);
}

void SingleLineFrame::sbtnNewClick() {
    TMSingleLine* line = NewItem(true);
    if (!line) return;
    OpenEditor(*line, SingleLineEditMode::New);
    // Rendering follows the editor call so that the pack is made from the edited document.
    chang_streamlist(*line);
    area_->SetSelectindex(view_.selected);
    SelectItem(view_.selected);
}

void SingleLineFrame::sbtnAddClick(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // Lower-casing lets "NOTES.TXT" pass as .txt. The unsigned char parameter matters because
    // tolower is undefined for negative values other than EOF. An unsuitable file is turned away
    // before an item is created, so no empty entry is left behind.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".rtf" && extension != ".txt") return;
    TMSingleLine* line = NewItem(false);
    if (!line) return;
    OpenEditor(*line, SingleLineEditMode::Import, file);
    // The pack is built before play (the main window rebuilds missing packs).
    SelectItem(view_.selected);
}

void SingleLineFrame::sbtnEditClick() {
    TMSingleLine* line = Selected();
    if (!line) return;
    area_->SetSelElementName(line->Uniqulid());
    OpenEditor(*line, SingleLineEditMode::Open);
    chang_streamlist(*line);
    SelectItem(view_.selected);
}

void SingleLineFrame::sbtnDelClick() {
    TMSingleLine* line = Selected();
    if (!line) return;
    // This has to happen while the item is still in the list, since its pack path comes from the
    // item. When ProjectUnsaved() is false the file stays on disk.
    if (ProjectUnsaved()) {
        std::error_code error;
        std::filesystem::remove(line->PackPath(), error);
    }
    const int index = view_.selected;
    const int next = TakeSelectedItem([this] { RefreshButtons(); });
    if (next < 0) return;
    SelectItem(next);
    area_->SetSelectindex(index - 1);
}

void SingleLineFrame::sbtnUpClick() {
    // The buttons depend on the position in the list, so they are refreshed only if the item
    // really moved.
    if (MoveSelectedItem(-1)) RefreshButtons();
}

void SingleLineFrame::sbtnDownClick() {
    if (MoveSelectedItem(+1)) RefreshButtons();
}

// Copies the playing settings alone; position, background and name stay as they are in the target.
void SingleLineFrame::CopySameMode(const TMSingleLine& from, TMSingleLine& to) const {
    to.SetSpeed(from.Speed());
    to.SetInterval(from.Interval());
    to.SetDirection(from.Direction());
}

void SingleLineFrame::SbtnSamestClick() {
    TMSingleLine* line = Selected();
    if (!line || !host_.confirmSameSettings || !host_.confirmSameSettings()) return;
    // Only the items after the selected one are changed: with the second of four selected, the
    // third and fourth. The cast is sound because Selected() returned an item, so the index is not
    // -1.
    for (size_t i = static_cast<size_t>(view_.selected) + 1; i < area_->ElementList.size(); ++i)
        if (auto* other = dynamic_cast<TMSingleLine*>(area_->ElementList[i].element.get()))
            CopySameMode(*line, *other);
}

}  // namespace kav::editors::singleline

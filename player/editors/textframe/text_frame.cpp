/*
 * Runs the list of text items in one area on behalf of a form. Handlers write a change to the
 * selected element and mirror it in `view_`, which the form can show. SelectItem is the central
 * path: loading an area, creating, editing and deleting items all lead through it, and it loads
 * the item's settings under flags that tell loading from user input. Changes that alter the drawn
 * text discard the item's page pack and have it made again. Without an area or a selection the
 * handlers do nothing.
 */
#include "player/editors/textframe/text_frame.h"

#include <algorithm>
#include <system_error>

#include "player/foundation/settings/desktop_helpers.h"
#include "player/foundation/shared/transition_list.h"
#include "player/model/core/app_context.h"
#include "player/model/core/element_container.h"
#include "player/model/text/text_element.h"

namespace kav::editors::textframe {

using kav::model::TMText;
namespace framebase = kav::editors::framebase;

TextFrame::TextFrame(TextFrameHost host) : PlayItemFrame(std::move(host), true) {}

std::string TextFrame::Tr(const std::string& text) const {
    return framebase::Translated(host_.translate, text);
}

std::vector<std::string> TextFrame::StuntNames() const {
    return framebase::TransitionNames(host_.translate);
}

// The name comes from the item's id and not from its visible name, so renaming an item does not
// affect its document.
std::filesystem::path TextFrame::DocumentPath(const TMText& text) {
    return kav::model::CurrentAppContext().TempFolderPath() / (text.Uniqulid() + ".orvf");
}

// The old pack is removed first so that its pages cannot stand in for the new ones. The error code
// overload keeps a missing file from throwing.
void TextFrame::RebuildPagePack(TMText& text) {
    std::error_code error;
    std::filesystem::remove(text.PackPath(), error);
    text.getpngbitmap();
}

void TextFrame::addcontent(kav::model::TElementContainer* area) {
    area_ = area;
    // A fresh view drops the names and selection of the area shown before.
    view_ = TextFrameView{};
    AddClickCount = framebase::ListItemNames(area_, view_);
    if (AddClickCount == 0) {
        Refresh();
        return;
    }
    // The remembered item is looked up before the selection is written, as the next lines
    // overwrite it.
    const int index = framebase::RememberedItem(*area_, AddClickCount);
    area_->SetSelElementName(area_->ElementList[static_cast<size_t>(index)].id);
    view_.selected = index;
    SelectItem(index);
}

void TextFrame::Refresh() {
    const int count = area_ ? static_cast<int>(area_->ElementList.size()) : 0;
    const bool selected = framebase::RefreshListButtons(view_, count);
    view_.itemControlsEnabled = selected;
    if (!selected) {
        view_.stunt = 0;
        view_.speed = 2;  // the continuous list shows "3"
        view_.position = 1;
    }
}

void TextFrame::SelectItem(int index) {
    const int count = area_ ? static_cast<int>(area_->ElementList.size()) : 0;
    // An index outside the list becomes -1: with three items, 3 and -1 both clear the selection.
    // The view is then reset by Refresh.
    view_.selected = index >= 0 && index < count ? index : -1;
    TMText* text = Selected();
    if (!text) {
        Refresh();
        return;
    }
    area_->SetSelElementName(text->Uniqulid());
    area_->SetSelectindex(index);
    // While this is set, the speed, delay, position and name handlers return at once. Controls
    // that report a change while they are being filled therefore do not write back to the item.
    bOnCreate = true;
    FillFromItem();
    // Tells cbStuntChange that the transition is being loaded and not chosen, so the item's
    // direction is kept.
    bchange = true;
    ApplyStunt(text->Stunt(), true);
    bchange = false;
    // Read after the transition has been applied, so the view ends with the direction the item
    // really holds.
    view_.direction = text->Direction();
    // With the background on its kind is applied as if chosen: a picture background whose file is
    // gone asks for a picture at once.
    if (text->Background().FBkground) BkShowModeChange(text->Background().FBkShowMode);
    // The thumbnail of the item's first page and its preview picture.
    text->showselectindexbmp(0);
    text->GetBitmap(false);
    bOnCreate = false;
    // The flag suppresses a single update message and clears itself, so the next selection reports
    // again.
    if (bimage_change)
        bimage_change = false;
    else if (host_.updateareaproper)
        host_.updateareaproper(false, false);
    Refresh();
}

void TextFrame::FillFromItem() {
    TMText* text = Selected();
    if (!text) return;
    framebase::FillPlayItem(*text, view_);
}

void TextFrame::ApplyStunt(int index, bool keepDirection) {
    TMText* text = Selected();
    if (!text) return;
    // The result says whether the change needs new pages. The tests show this for a move from 5 to
    // 25, but not from 5 to 12.
    const bool rebuild = framebase::ApplyTransition(*text, view_, index, keepDirection, host_.translate);
    if (rebuild) {
        RebuildPagePack(*text);
        backgroundpic();
    }
}

// Callers carry on as soon as this returns and may rebuild the pages from the side file, so the
// host's callback has to block until the editor has saved and closed.
void TextFrame::OpenEditor(TMText& text, TextEditMode mode, const std::filesystem::path& importFile) {
    TextEditRequest request;
    request.fileName = text.RealFileName();
    request.importFile = importFile;
    request.caption = text.FileName();
    request.editmode = mode;
    // The editor gets the space left for text, worked out from the item's size, border and
    // rotation, so its pages fit inside the border.
    const QSize page =
        kav::model::InnerPageSize(text.Width(), text.Height(), text.BorderWith(), text.Rotate());
    request.showwidth = page.width();
    request.showheight = page.height();
    request.borderWidth = text.BorderWith();
    request.elementIndex = area_ ? area_->iIndex() - 1 : 0;
    if (host_.openEditor) host_.openEditor(request);
}

TMText* TextFrame::NewItem() {
    if (!area_) return nullptr;
    const std::string base = Tr("Text");
    // The number is the first one free among the names in the list: with Text1 and Text3 present,
    // the new item is Text2.
    const std::string name = base + std::to_string(kav::foundation::NextFreeNameNumber(view_.names, base));
    auto* text =
        dynamic_cast<TMText*>(area_->AddItem(name, kav::model::kTextAreaType, area_->ECuniqulid(), ""));
    if (!text) return nullptr;
    text->SetFileName(text->ElementName);
    // The names run parallel to the element list. The item was appended there, so its name goes to
    // the end too.
    view_.names.push_back(text->FileName());
    area_->SetSelElementName(text->Uniqulid());
    // The path is built from the item's id, so it can be set only once the area has created the
    // item.
    text->SetRealFileName(DocumentPath(*text).string());
    view_.selected = static_cast<int>(area_->ElementList.size()) - 1;
    return text;
}

void TextFrame::sbtnNewClick() {
    TMText* text = NewItem();
    if (!text) return;
    OpenEditor(*text, TextEditMode::New);
    // The pack is made after the editor has closed and before the item is selected, because
    // selecting it draws its first page.
    RebuildPagePack(*text);
    area_->SetSelectindex(view_.selected);
    SelectItem(view_.selected);
}

void TextFrame::sbtnAddClick(const std::filesystem::path& file) {
    TMText* text = NewItem();
    if (!text) return;
    OpenEditor(*text, TextEditMode::Import, file);
    SelectItem(view_.selected);
}

void TextFrame::sbtnEditClick() {
    TMText* text = Selected();
    if (!text) return;
    area_->SetSelElementName(text->Uniqulid());
    OpenEditor(*text, TextEditMode::Open);
    RebuildPagePack(*text);
    SelectItem(view_.selected);
}

void TextFrame::sbtnDelClick() {
    TMText* text = Selected();
    if (!text) return;
    // The pack is deleted only while the project is unsaved. It has to go before the item is taken
    // out, as `text` must not be used after that.
    if (ProjectUnsaved()) {
        std::error_code error;
        std::filesystem::remove(text->PackPath(), error);
    }
    const int next = TakeSelectedItem([this] { Refresh(); });
    // A negative result means that there is no item to select, and the callback has already
    // refreshed the view.
    if (next >= 0) SelectItem(next);
}

void TextFrame::sbtnUpClick() {
    if (MoveSelectedItem(-1)) Refresh();
}

void TextFrame::sbtnDownClick() {
    if (MoveSelectedItem(+1)) Refresh();
}

void TextFrame::SbtnSamestClick() {
    TMText* text = Selected();
    // A host without a confirmation callback counts as a refusal, so nothing is overwritten.
    if (!text || !host_.confirmSameSettings || !host_.confirmSameSettings()) return;
    framebase::CopyPlaySettingsDown(*area_, *text, view_);
}

void TextFrame::cbStuntChange(int index) {
    if (!Selected()) return;
    // During SelectItem the flag is true and the direction is kept. For a choice by the user it is
    // false.
    ApplyStunt(index, bchange);
}

void TextFrame::SpeedChange(int index) {
    TMText* text = Selected();
    if (!text || bOnCreate) return;
    // A list without a selection reports -1, which is stored as 0. The view then reads the value
    // back from the item.
    text->SetSpeed(std::max(index, 0));
    view_.speed = text->Speed();
}

void TextFrame::DelayChange(int halfSeconds) {
    TMText* text = Selected();
    if (!text || bOnCreate) return;
    // The interval is held between 1 and 5000: 0 becomes 1 and 6000 becomes 5000.
    text->SetInterval(std::clamp(halfSeconds, 1, 5000));
    view_.interval = text->Interval();
}

void TextFrame::PositionChange(int index) {
    TMText* text = Selected();
    if (!text || bOnCreate || index < 0 || index > 2) return;
    text->SetPosition(index);
    view_.position = index;
    // The position changes where the text is drawn, so the stored pages are out of date.
    RebuildPagePack(*text);
    backgroundpic();
}

void TextFrame::NameChange(const std::string& name) {
    TMText* text = Selected();
    if (!text || bOnCreate) return;
    // A name that is empty or made up of spaces and tabs gets a fixed default, so the list has no
    // blank entry.
    const std::string stored = name.find_first_not_of(" \t") == std::string::npos ? "文字" : name;
    text->SetFileName(stored);
    view_.name = stored;
    view_.names[static_cast<size_t>(view_.selected)] = stored;
}

void TextFrame::DirectionChange(int index) {
    if (TMText* text = Selected()) {
        text->SetDirection(index);
        view_.direction = index;
    }
}

}  // namespace kav::editors::textframe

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

namespace {

// Transitions from this index on are the static show and the continuous moves.
constexpr int kFirstContinuousSpeedStunt = 24;
// Above this index the pack is laid out for continuous movement.
constexpr int kLastPageStunt = 24;
// Highest speed index of the continuous list ("1" to "6").
constexpr int kMaxContinuousSpeed = 5;
// Background kinds of the background list.
constexpr int kPictureBackground = 3;
constexpr int kPlainBackground = 4;

}  // namespace

TextFrame::TextFrame(TextFrameHost host) : host_(std::move(host)) {}

std::string TextFrame::Tr(const std::string& text) const {
    return host_.translate ? host_.translate(text) : text;
}

std::vector<std::string> TextFrame::StuntNames() const {
    std::vector<std::string> names{Tr("Random")};
    for (const auto& t : kav::foundation::SharedTransitionList().transitions)
        names.push_back(Tr(t.TransitionName));
    return names;
}

TMText* TextFrame::Selected() const {
    if (!area_ || view_.selected < 0 || view_.selected >= static_cast<int>(area_->ElementList.size()))
        return nullptr;
    return dynamic_cast<TMText*>(area_->ElementList[static_cast<size_t>(view_.selected)].element.get());
}

std::filesystem::path TextFrame::DocumentPath(const TMText& text) {
    return kav::model::CurrentAppContext().TempFolderPath() / (text.Uniqulid() + ".orvf");
}

void TextFrame::RebuildPagePack(TMText& text) {
    std::error_code error;
    std::filesystem::remove(text.PackPath(), error);
    text.getpngbitmap();
}

void TextFrame::addcontent(kav::model::TElementContainer* area) {
    area_ = area;
    view_ = TextFrameView{};
    AddClickCount = area_ ? static_cast<int>(area_->ElementList.size()) : 0;
    if (AddClickCount == 0) {
        Refresh();
        return;
    }
    for (const auto& entry : area_->ElementList)
        view_.names.push_back(entry.element->FileName());
    const int remembered = area_->Selectindex();
    const int index = remembered >= 0 && remembered < AddClickCount ? remembered : 0;
    area_->SetSelElementName(area_->ElementList[static_cast<size_t>(index)].id);
    view_.selected = index;
    SelectItem(index);
}

void TextFrame::Refresh() {
    const int count = area_ ? static_cast<int>(area_->ElementList.size()) : 0;
    const bool selected = view_.selected >= 0 && view_.selected < count;
    view_.itemControlsEnabled = selected;
    view_.editEnabled = selected;
    view_.deleteEnabled = selected;
    view_.upEnabled = selected && view_.selected > 0;
    view_.downEnabled = selected && view_.selected < count - 1;
    view_.sameEnabled = selected && view_.selected < count - 1;
    if (!selected) {
        view_.stunt = 0;
        view_.speed = 2;  // the continuous list shows "3"
        view_.position = 1;
    }
}

void TextFrame::SelectItem(int index) {
    const int count = area_ ? static_cast<int>(area_->ElementList.size()) : 0;
    view_.selected = index >= 0 && index < count ? index : -1;
    TMText* text = Selected();
    if (!text) {
        Refresh();
        return;
    }
    area_->SetSelElementName(text->Uniqulid());
    area_->SetSelectindex(index);
    bOnCreate = true;
    FillFromItem();
    bchange = true;
    ApplyStunt(text->Stunt(), true);
    bchange = false;
    view_.direction = text->Direction();
    // With the background on its kind is applied as if chosen: a picture background whose file is
    // gone asks for a picture at once.
    if (text->Background().FBkground) BkShowModeChange(text->Background().FBkShowMode);
    // The thumbnail of the item's first page and its preview picture.
    text->showselectindexbmp(0);
    text->GetBitmap(false);
    bOnCreate = false;
    if (bimage_change)
        bimage_change = false;
    else if (host_.updateareaproper)
        host_.updateareaproper(false, false);
    Refresh();
}

void TextFrame::FillFromItem() {
    TMText* text = Selected();
    if (!text) return;
    view_.name = text->FileName();
    view_.speed = text->Speed();
    view_.interval = text->Interval();
    view_.position = text->Position();
    const auto& bk = text->Background();
    view_.background = bk.FBkground;
    view_.bkShowMode = bk.FBkShowMode;
    view_.bkColor = bk.FBkColor;
    view_.bkPicShowMode = bk.FBkPicShowMode;
    view_.bkAlpha = bk.FBkAlpha;
    view_.bkPicName = bk.FBkPicName;
    view_.gradient = bk.Colours();
}

void TextFrame::ApplyStunt(int index, bool keepDirection) {
    TMText* text = Selected();
    if (!text) return;
    const bool rebuild = index != text->Stunt() && (index > kLastPageStunt || text->Stunt() > kLastPageStunt);
    text->SetStunt(index);
    view_.stunt = index;
    view_.directions.clear();
    if (index == 0) {
        view_.continuousSpeed = false;
        view_.holdEnabled = true;
        view_.directionEnabled = false;
        if (!keepDirection) text->SetDirection(-1);
    } else {
        if (index >= kFirstContinuousSpeedStunt) {
            view_.continuousSpeed = true;
            if (text->Speed() > kMaxContinuousSpeed) text->SetSpeed(kMaxContinuousSpeed);
            view_.holdEnabled = false;
        } else {
            view_.continuousSpeed = false;
            view_.holdEnabled = true;
        }
        view_.directionEnabled = true;
        const auto& transitions = kav::foundation::SharedTransitionList().transitions;
        if (static_cast<size_t>(index - 1) < transitions.size()) {
            const auto& directions = transitions[static_cast<size_t>(index - 1)].Direction;
            if (directions.size() > 1) view_.directions.push_back(Tr("Random"));
            for (const auto& d : directions)
                view_.directions.push_back(Tr(d.Name));
        }
        if (!keepDirection) text->SetDirection(0);
    }
    view_.speed = text->Speed();
    view_.direction = text->Direction();
    if (rebuild) {
        RebuildPagePack(*text);
        backgroundpic();
    }
}

void TextFrame::backgroundpic() {
    if (Selected() && host_.updateareaproper) host_.updateareaproper(false, true);
}

void TextFrame::OpenEditor(TMText& text, TextEditMode mode, const std::filesystem::path& importFile) {
    TextEditRequest request;
    request.fileName = text.RealFileName();
    request.importFile = importFile;
    request.caption = text.FileName();
    request.editmode = mode;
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
    const std::string name = base + std::to_string(kav::foundation::NextFreeNameNumber(view_.names, base));
    auto* text = dynamic_cast<TMText*>(area_->AddItem(name, "text", area_->ECuniqulid(), ""));
    if (!text) return nullptr;
    text->SetFileName(text->ElementName);
    view_.names.push_back(text->FileName());
    area_->SetSelElementName(text->Uniqulid());
    text->SetRealFileName(DocumentPath(*text).string());
    view_.selected = static_cast<int>(area_->ElementList.size()) - 1;
    return text;
}

void TextFrame::sbtnNewClick() {
    TMText* text = NewItem();
    if (!text) return;
    OpenEditor(*text, TextEditMode::New);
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
    if (!host_.projectFileName || host_.projectFileName().empty()) {
        std::error_code error;
        std::filesystem::remove(text->PackPath(), error);
    }
    const int index = view_.selected;
    area_->ElementList.erase(area_->ElementList.begin() + index);
    view_.names.erase(view_.names.begin() + index);
    if (area_->ElementList.empty()) {
        view_.selected = -1;
        area_->SetSelElementName("");
        area_->SetSelectindex(-1);
        Refresh();
        if (host_.updateareaproper) host_.updateareaproper(false, false);
        return;
    }
    SelectItem(std::max(0, index - 1));
}

void TextFrame::sbtnUpClick() {
    const int index = view_.selected;
    if (!Selected() || index == 0) return;
    area_->MoveUp(index);
    std::swap(view_.names[static_cast<size_t>(index)], view_.names[static_cast<size_t>(index - 1)]);
    view_.selected = index - 1;
    area_->SetSelectindex(view_.selected);
    Refresh();
}

void TextFrame::sbtnDownClick() {
    const int index = view_.selected;
    if (!Selected() || index + 1 >= static_cast<int>(view_.names.size())) return;
    area_->MoveDown(index);
    std::swap(view_.names[static_cast<size_t>(index)], view_.names[static_cast<size_t>(index + 1)]);
    view_.selected = index + 1;
    area_->SetSelectindex(view_.selected);
    Refresh();
}

void TextFrame::SbtnSamestClick() {
    TMText* text = Selected();
    if (!text || !host_.confirmSameSettings || !host_.confirmSameSettings()) return;
    for (size_t i = static_cast<size_t>(view_.selected) + 1; i < area_->ElementList.size(); ++i) {
        auto* other = dynamic_cast<TMText*>(area_->ElementList[i].element.get());
        if (!other) continue;
        other->SetStunt(text->Stunt());
        other->SetSpeed(text->Speed());
        other->SetInterval(text->Interval());
        other->SetDirection(text->Direction());
    }
}

void TextFrame::cbStuntChange(int index) {
    if (!Selected()) return;
    ApplyStunt(index, bchange);
}

void TextFrame::SpeedChange(int index) {
    TMText* text = Selected();
    if (!text || bOnCreate) return;
    text->SetSpeed(std::max(index, 0));
    view_.speed = text->Speed();
}

void TextFrame::DelayChange(int halfSeconds) {
    TMText* text = Selected();
    if (!text || bOnCreate) return;
    text->SetInterval(std::clamp(halfSeconds, 1, 5000));
    view_.interval = text->Interval();
}

void TextFrame::PositionChange(int index) {
    TMText* text = Selected();
    if (!text || bOnCreate || index < 0 || index > 2) return;
    text->SetPosition(index);
    view_.position = index;
    RebuildPagePack(*text);
    backgroundpic();
}

void TextFrame::NameChange(const std::string& name) {
    TMText* text = Selected();
    if (!text || bOnCreate) return;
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

void TextFrame::BackgroundCheck(bool on) {
    TMText* text = Selected();
    if (!text) return;
    text->Background().FBkground = on;
    view_.background = on;
    view_.bkAlpha = text->Background().FBkAlpha;
    BkShowModeChange(text->Background().FBkShowMode);
}

void TextFrame::BkShowModeChange(int index) {
    TMText* text = Selected();
    if (!text) return;
    auto& bk = text->Background();
    bk.FBkShowMode = index;
    if (index == kPictureBackground) {
        std::error_code error;
        if (bk.FBkPicName.empty() || !std::filesystem::exists(bk.FBkPicName, error)) {
            const std::optional<std::string> picture =
                host_.choosePicture ? host_.choosePicture() : std::nullopt;
            if (picture) {
                bk.FBkPicName = *picture;
                bk.FBkPicShowMode = view_.bkPicShowMode;
            } else {
                bk.FBkShowMode = kPlainBackground;  // no usable picture: plain colour
            }
        }
    }
    view_.bkShowMode = bk.FBkShowMode;
    view_.bkPicName = bk.FBkPicName;
    backgroundpic();
}

void TextFrame::BkColorChange(int32_t bgr) {
    TMText* text = Selected();
    if (!text || bOnCreate) return;
    text->Background().FBkColor = bgr;
    view_.bkColor = bgr;
    backgroundpic();
}

void TextFrame::BkPicShowModeChange(int index) {
    TMText* text = Selected();
    if (!text || bOnCreate) return;
    text->Background().FBkPicShowMode = index;
    view_.bkPicShowMode = index;
    backgroundpic();
}

void TextFrame::BkPicButton() {
    TMText* text = Selected();
    if (!text || !host_.choosePicture) return;
    if (const std::optional<std::string> picture = host_.choosePicture()) {
        text->Background().FBkPicName = *picture;
        text->Background().FBkPicShowMode = view_.bkPicShowMode;
        view_.bkPicName = *picture;
        backgroundpic();
    }
}

void TextFrame::BkAlphaChange(int alpha) {
    TMText* text = Selected();
    view_.bkAlpha = std::clamp(alpha, 0, 100);
    if (!text) return;
    text->Background().FBkAlpha = view_.bkAlpha;
    backgroundpic();
}

void TextFrame::GradientColourChange(int which, int32_t bgr) {
    TMText* text = Selected();
    if (!text || which < 0 || which > 6) return;
    auto& bk = text->Background();
    int32_t* colours[7] = {&bk.FBKgradientA, &bk.FBKgradientB, &bk.FBKgradientC, &bk.FBKgradientD,
                           &bk.FBKgradientE, &bk.FBKgradientF, &bk.FBKgradientG};
    *colours[which] = bgr;
    view_.gradient[static_cast<size_t>(which)] = bgr;
    backgroundpic();
}

}  // namespace kav::editors::textframe

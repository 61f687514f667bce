/*
 * Applies the edits of an area's general settings to its container, keeps a matching view for the
 * form, and tells the owner window. CreateIt binds an area and addcontent fills the view; after
 * that each handler stores the value, updates the view and sends a message. bInit makes most
 * handlers ignore signals raised while filling, and FSendMsg holds messages back. Position and
 * size handlers return the text the edit should show, which may differ from what was typed.
 */
#include "player/editors/framebase/frame_main.h"

#include <algorithm>
#include <string>

#include "platform/win/gettext.h"
#include "player/editors/framebase/frame_messages.h"
#include "player/foundation/shared/language_codes.h"
#include "player/model/core/element_container.h"

namespace kav::editors::framebase {

using kav::win::_;

namespace {

// The number a spin edit holds: digits with an optional sign; nothing for an empty or other text.
std::optional<int64_t> Number(const QString& text) {
    bool ok = false;
    // Surrounding blanks are allowed, so " 12 " gives 12; a number too large for 64 bits gives
    // nothing, like other text.
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace

FrameMain::FrameMain(FrameMainHost host) : host_(std::move(host)) {}

void FrameMain::CreateIt(kav::model::TElementContainer* area, std::string elementType, std::string parentPlay,
                         int32_t childIndex, int32_t index) {
    FSendMsg = false;
    FElementType = std::move(elementType);
    FParentPlay = std::move(parentPlay);
    FIndex = index;
    FChildIndex = childIndex;
    FElementContainer = area;
    // The fields above must be set first: addcontent reads the area and then turns sending on.
    addcontent();
}

void FrameMain::addcontent() {
    FSendMsg = false;
    bInit = true;
    if (auto* area = FElementContainer) {
        view_.name = QString::fromStdString(area->PName());
        // The limit applies to the view alone: a stored border of 7 shows as 3 while the area
        // keeps 7.
        view_.border = std::clamp(area->BorderWidth(), 0, 3);
        view_.colorEnabled = view_.border >= 1;
        view_.rotate = std::clamp(area->Rotate(), 0, 3);
        view_.borderColor = area->BorderColor();
        view_.x = QString::number(area->StartX());
        view_.y = QString::number(area->StartY());
        view_.width = QString::number(area->Width());
        view_.height = QString::number(area->Height());
        view_.alpha = QString::number(area->Alpha());
        view_.locked = area->Locked();
    }
    // Reached without an area too; the view then keeps its earlier values.
    FSendMsg = true;
    bInit = false;
}

void FrameMain::translate(int32_t n) {
    kav::win::SetTranslationLanguage(kav::foundation::LanguageCatalogCode(n));
}

void FrameMain::NameTextChange(const QString& text) {
    if (bInit || !FElementContainer) return;
    // View, area and tree node all get the shortened name, so they stay equal.
    const QString name = text.left(kNameMaxLength);
    view_.name = name;
    FElementContainer->SetPName(name.toStdString());
    if (host_.renameNode) host_.renameNode(name.toStdString());
}

void FrameMain::cbBorderChange(int index) {
    if (bInit || !FElementContainer || index < 0 || index > 3) return;
    const int32_t old = FElementContainer->BorderWidth();
    FElementContainer->SetBorderWidth(index);
    view_.border = index;
    view_.colorEnabled = index >= 1;
    // Choosing the current width again is stored but not reported.
    if (index != old) Send(WM_AREA_BORDER, 0);
}

void FrameMain::sbSelColorChange(int32_t bgr) {
    if (!FElementContainer) return;
    // Restoring the earlier value, not false, keeps a fill in progress protected if this is called
    // during one.
    const bool was = bInit;
    bInit = true;
    FElementContainer->SetBorderColor(bgr);
    view_.borderColor = bgr;
    bInit = was;
    Send(WM_AREA_BORDER, 0);
}

QString FrameMain::SpeStartXChange(const QString& text) {
    return PositionChange(Axis::X, text);
}

QString FrameMain::SpeStartYChange(const QString& text) {
    return PositionChange(Axis::Y, text);
}

QString FrameMain::SpeStartXExit(const QString& text) {
    // An edit left empty becomes 0 and is stored like a typed 0; other text was already handled
    // while typing.
    return text.trimmed().isEmpty() ? PositionChange(Axis::X, QStringLiteral("0")) : text;
}

QString FrameMain::SpeStartYExit(const QString& text) {
    return text.trimmed().isEmpty() ? PositionChange(Axis::Y, QStringLiteral("0")) : text;
}

QString FrameMain::PositionChange(Axis axis, const QString& text) {
    // Cleared on each call, so a note belongs to the latest entry alone.
    positionNote_.clear();
    const std::optional<int64_t> typed = Number(text);
    if (bInit || !FElementContainer || !typed) return text;  // an empty edit waits for its exit
    auto& area = *FElementContainer;
    const QSize play = PlaySize();
    const int64_t extent = axis == Axis::X ? area.Width() : area.Height();
    const int64_t room = axis == Axis::X ? play.width() : play.height();
    int64_t value = *typed;
    // Kept inside the play window: past its far edge the area ends there, and no position is negative
    // (an area larger than the play window starts at 0).
    if (value + extent > room) value = room - extent;
    if (value < 0) value = 0;
    const auto stored = static_cast<int32_t>(std::min<int64_t>(value, kMaxAreaSize));
    // Without a known play size the limit is just the edit's range, and a note naming it as the
    // screen size would mislead.
    if (*typed + extent > room && PlaySizeKnown()) {
        // The operator may mean to narrow the area next; without a word the typed value seems lost.
        const std::string note =
            axis == Axis::X
                ? _("Left %1 does not fit: the area is %2 pixels wide and the screen %3, so Left is at most "
                    "%4. Reduce the area's width first to place it further right.")
                : _("Top %1 does not fit: the area is %2 pixels high and the screen %3, so Top is at most "
                    "%4. Reduce the area's height first to place it further down.");
        positionNote_ = QString::fromStdString(note).arg(*typed).arg(extent).arg(room).arg(stored);
    }
    if (axis == Axis::X) {
        area.SetStartX(stored);
        view_.x = QString::number(stored);
    } else {
        area.SetStartY(stored);
        view_.y = QString::number(stored);
    }
    Send(WM_AREA_GEOMETRY, 0);
    return QString::number(stored);
}

QString FrameMain::SpeWidthChange(const QString& text) {
    return SizeChange(Axis::X, text);
}

QString FrameMain::SpeHeightChange(const QString& text) {
    return SizeChange(Axis::Y, text);
}

// Corrects the typed text without storing anything; SizeCommit does that. With a play width of 300
// and a start at 100 there is room for 200, so 250 comes back as 200 and 150 unchanged.
QString FrameMain::SizeChange(Axis axis, const QString& text) {
    const std::optional<int64_t> typed = Number(text);
    if (bInit || !FElementContainer || !typed) return text;
    const auto& area = *FElementContainer;
    const QSize play = PlaySize();
    const int64_t start = axis == Axis::X ? area.StartX() : area.StartY();
    const int64_t room = (axis == Axis::X ? play.width() : play.height()) - start;
    if (*typed > room) return QString::number(std::max<int64_t>(room, 0));
    return text;
}

QString FrameMain::SpeWidthCommit(const QString& text, bool enter) {
    return SizeCommit(Axis::X, text, enter);
}

QString FrameMain::SpeHeightCommit(const QString& text, bool enter) {
    return SizeCommit(Axis::Y, text, enter);
}

QString FrameMain::SizeCommit(Axis axis, const QString& text, bool enter) {
    if (!FElementContainer) return text;
    std::optional<int64_t> typed = Number(text);
    // Empty or unreadable text falls back to the smallest size, so the edit ends up with a usable
    // number.
    if (!typed || (enter && *typed == 0)) typed = kMinAreaSize;
    // What the typing check allows, kept within the spin edit's range.
    const int64_t value = std::clamp<int64_t>(*typed, kMinAreaSize, kMaxAreaSize);
    const auto stored = static_cast<int32_t>(value);
    if (axis == Axis::X) {
        FElementContainer->SetWidth(stored);
        view_.width = QString::number(stored);
    } else {
        FElementContainer->SetHeight(stored);
        view_.height = QString::number(stored);
    }
    // The 1 sets a committed size apart from position and lock changes, which send the same
    // message with 0.
    Send(WM_AREA_GEOMETRY, 1);
    return QString::number(stored);
}

void FrameMain::CbrotateChange(int index) {
    // A combo box reports -1 when nothing is selected, which must not reach the area.
    if (bInit || !FElementContainer || index < 0 || index > 3) return;
    FElementContainer->SetRotate(index);
    view_.rotate = index;
    Send(WM_AREA_ROTATE, 0);
}

void FrameMain::ckbLockClick(bool checked) {
    if (bInit || !FElementContainer) return;
    FElementContainer->SetLocked(checked);
    view_.locked = checked;
    Send(WM_AREA_GEOMETRY, 0);
}

void FrameMain::OnGaugeValue(int32_t style, int32_t position) {
    // The gauge also serves the background transparency, which is not the area's own alpha and is
    // left to its own handler.
    if (style == static_cast<int32_t>(GaugeStyle::BackgroundAlpha) || !FElementContainer) return;
    const int32_t alpha = std::clamp(position, 0, 100);
    view_.alpha = QString::number(alpha);
    FElementContainer->SetAlpha(alpha);
    updateareaproper(false, false);
}

void FrameMain::updateareaproper(bool changebk, bool changefile) {
    if (!FSendMsg || !host_.ownerWindow) return;
    const kav::win::WindowHandle owner = host_.ownerWindow();
    if (owner == 0) return;
    TAreaUpdateRec rec;
    // The record counts areas from 0, while Send passes FIndex as it is: an FIndex of 1 is area 0
    // here.
    rec.area = FIndex - 1;
    rec.changeFile = changefile ? 1 : 0;
    rec.changeBackground = changebk ? 1 : 0;
    // The record lives on this stack frame, so its address is good until the call returns; a
    // receiver that needs it later must copy it.
    kav::win::SendMessage(owner, WM_AREA_PROPERTIES, 0, reinterpret_cast<kav::win::LParam>(&rec));
}

void FrameMain::Send(uint32_t message, kav::win::LParam lParam) {
    if (!FSendMsg || !host_.ownerWindow) return;
    if (const kav::win::WindowHandle owner = host_.ownerWindow())
        kav::win::SendMessage(owner, message, static_cast<kav::win::WParam>(FIndex), lParam);
}

bool FrameMain::PlaySizeKnown() const {
    const QSize play = host_.playSize ? host_.playSize() : QSize();
    // Both sides must be known here, while PlaySize falls back for each side alone: 300 x 0 still
    // limits the width to 300 but gives no note.
    return play.width() > 0 && play.height() > 0;
}

QSize FrameMain::PlaySize() const {
    // Without a play window of known size nothing limits the area but the edits' range.
    const QSize play = host_.playSize ? host_.playSize() : QSize();
    return QSize(play.width() > 0 ? play.width() : kMaxAreaSize,
                 play.height() > 0 ? play.height() : kMaxAreaSize);
}

}  // namespace kav::editors::framebase

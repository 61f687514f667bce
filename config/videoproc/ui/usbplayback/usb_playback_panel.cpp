/*
 * Builds the USB player's keys and loop-mode menu and keeps them in step with the device. Clicks
 * only send: they call the presenter and leave the widgets alone. The displayed state comes back
 * through Sync(), which asks the enabled_ callback what is allowed, reloads the read-back and
 * redraws if the presenter asks for it. Showing the panel translates the captions and redraws in
 * any case.
 */
#include "config/videoproc/ui/usbplayback/usb_playback_panel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/menubutton/menu_button.h"
#include "config/videoproc/ui/widgets/page_sync.h"

namespace kav::vp {

TQIVUsbPanel::TQIVUsbPanel(TQIVPageEnvironment env, std::function<TQIVUsbEnabled()> enabled, QWidget* parent)
    : QWidget(parent), presenter_(std::move(env)), enabled_(std::move(enabled)) {
    setObjectName(QStringLiteral("rzpnl_USB"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    group_ = new QGroupBox(this);
    auto* group = group_;
    texts_.Add(win::N_("USB setting"), [group](const QString& t) { group->setTitle(t); });
    outer->addWidget(group);
    auto* column = new QVBoxLayout(group);
    edt_USB_Status = new QLineEdit(group);
    edt_USB_Status->setObjectName(QStringLiteral("edt_USB_Status"));
    edt_USB_Status->setReadOnly(true);
    column->addWidget(edt_USB_Status);
    auto* keys = new QHBoxLayout;
    column->addLayout(keys);
    rztb_USB_Last = AddKey("rztb_USB_Last", "Last", TQIVUsbKey::Last);
    rztb_USB_Play = AddKey("rztb_USB_Play", "Play/Pause", TQIVUsbKey::PlayPause);
    rztb_USB_Next = AddKey("rztb_USB_Next", "Next", TQIVUsbKey::Next);
    rztb_USB_Stop = AddKey("rztb_USB_Stop", "Stop", TQIVUsbKey::Stop);
    rztb_USB_Circle = new kav::common::MenuButton(group);
    rztb_USB_Circle->setObjectName(QStringLiteral("rztb_USB_Circle"));
    rztb_USB_Circle->setCheckable(false);
    texts_.Add(win::N_("Loop"), [this](const QString& t) { rztb_USB_Circle->setText(t); });
    auto* modes = new QMenu(rztb_USB_Circle);
    modes->setObjectName(QStringLiteral("advpmn_USB_Play"));
    for (std::size_t i = 0; i < kQIVUsbPlayModeItems.size(); ++i) {
        // The item's index is cast straight to the mode, so kQIVUsbPlayModeItems must keep the
        // order of TQIVUsbPlayMode. ShowView() relies on the same order when it checks the item
        // whose index equals playMode.
        QAction* item = modes->addAction(
            QString(), this, [this, i] { presenter_.ChooseMode(static_cast<TQIVUsbPlayMode>(i)); });
        // Qt toggles a checkable action when it is clicked, before the device has answered; the
        // next ShowView() sets the marks by the mode read back.
        item->setCheckable(true);
        texts_.Add(kQIVUsbPlayModeItems[i], [item](const QString& t) { item->setText(t); });
    }
    rztb_USB_Circle->setMenu(modes);
    for (QToolButton* key : {rztb_USB_Last, rztb_USB_Play, rztb_USB_Next, rztb_USB_Stop, rztb_USB_Circle})
        keys->addWidget(key);
    keys->addStretch();
    // Comes last because its callback touches the keys, the menu and the group, which must all
    // exist by then.
    new TQIVPageSync(this, [this] { Sync(); });
}

QToolButton* TQIVUsbPanel::AddKey(const char* name, const char* text, TQIVUsbKey key) {
    // The panel is only the first parent: adding the button to the key row, which belongs to the
    // group's layout, moves it into the group, so it hides along with it.
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    texts_.Add(text, [button](const QString& t) { button->setText(t); });
    // A refused press, such as on a busy link, returns false and is dropped here without a message
    // from the panel.
    connect(button, &QToolButton::clicked, this, [this, key] { presenter_.PressKey(key); });
    return button;
}

void TQIVUsbPanel::ShowView() {
    const TQIVUsbView& v = presenter_.view();
    edt_USB_Status->setText(QString::fromStdString(v.status));
    // The key is not checkable, so the pressed look stands for "playing". Releasing a mouse click
    // clears it, and the next ShowView() restores it.
    rztb_USB_Play->setDown(v.playing);
    const QList<QAction*> items = rztb_USB_Circle->menu()->actions();
    // Checks at most one item; a playMode outside the menu's range clears them all.
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == v.playMode);
}

void TQIVUsbPanel::Sync() {
    // An empty callback counts as everything allowed, and calling it would throw.
    const TQIVUsbEnabled allowed = enabled_ ? enabled_() : TQIVUsbEnabled{true, true};
    for (QWidget* w : std::initializer_list<QWidget*>{rztb_USB_Last, rztb_USB_Play, rztb_USB_Next,
                                                      rztb_USB_Stop, rztb_USB_Circle})
        w->setEnabled(allowed.visible && allowed.enabled);
    // Only a model that plays from USB shows the group; the panel itself stays, so this sync goes on.
    group_->setVisible(allowed.visible);
    if (presenter_.LoadFromDevice()) ShowView();
}

void TQIVUsbPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    texts_.Translate();
    // The result is ignored, unlike in Sync(), because the controls have to be filled on every
    // show.
    presenter_.LoadFromDevice();
    ShowView();
}

}  // namespace kav::vp

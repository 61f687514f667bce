/*
 * Builds a group box with one button and keeps both in step with the device. Each sync asks again
 * whether the button is enabled, reloads the presenter and shows or hides the group by the loaded
 * shape. It runs at construction, on every show event and as the callback of TQIVPageSync. A press
 * goes to the presenter as TQIVOtherSetting::WirelessScreen.
 */
#include "config/videoproc/ui/otherpage/wireless_screen_panel.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/videoproc/ui/widgets/page_sync.h"

namespace kav::vp {

TQIVWirelessScreenPanel::TQIVWirelessScreenPanel(TQIVPageEnvironment env, std::function<bool()> enabled,
                                                 QWidget* parent)
    : QWidget(parent), presenter_(std::move(env)), enabled_(std::move(enabled)) {
    setObjectName(QStringLiteral("rzpnl_WIFIScreen_Background"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    group = new QGroupBox(this);
    texts_.Add(win::N_("Wireless device"), [this](const QString& t) { group->setTitle(t); });
    outer->addWidget(group);
    outer->addStretch();
    auto* column = new QVBoxLayout(group);
    rztb_WIFIScreen = new QPushButton(group);
    rztb_WIFIScreen->setObjectName(QStringLiteral("rztb_WIFIScreen"));
    texts_.Add(win::N_("Change"), [this](const QString& t) { rztb_WIFIScreen->setText(t); });
    column->addWidget(rztb_WIFIScreen);
    connect(rztb_WIFIScreen, &QPushButton::clicked, this,
            [this] { presenter_.Press(TQIVOtherSetting::WirelessScreen); });
    // The panel itself stays, so that its sync goes on while the model has no such function.
    new TQIVPageSync(this, [this] { Sync(); });
    Sync();
}

void TQIVWirelessScreenPanel::Sync() {
    rztb_WIFIScreen->setEnabled(enabled_ ? enabled_() : true);
    // The load has to come before the visibility test, because view() is read for the device's
    // shape; the other way round, the group would follow the previous load.
    presenter_.LoadFromDevice();
    group->setVisible(presenter_.view().shape.wirelessScreen);
}

void TQIVWirelessScreenPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    texts_.Translate();
    Sync();
}

}  // namespace kav::vp

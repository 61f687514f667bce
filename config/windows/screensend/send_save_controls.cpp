#include "config/windows/screensend/send_save_controls.h"

#include <utility>

#include "platform/win/gettext.h"

namespace kav::cfgwin {

QLabel* MakeBoldLabel(QWidget* page) {
    auto* label = new QLabel(page);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

TSendSaveControls MakeSendSaveControls(QWidget* page, std::function<void(bool save)> onSend) {
    TSendSaveControls controls;
    controls.send = new QPushButton(QString::fromStdString(win::_("Send")), page);
    controls.save = new QPushButton(QString::fromStdString(win::_("Save")), page);
    controls.status = new QLabel(page);
    controls.buttons = new QHBoxLayout;
    controls.buttons->addStretch(1);
    controls.buttons->addWidget(controls.send);
    controls.buttons->addWidget(controls.save);
    QObject::connect(controls.send, &QPushButton::clicked, page, [onSend] { onSend(false); });
    QObject::connect(controls.save, &QPushButton::clicked, page,
                     [onSend = std::move(onSend)] { onSend(true); });
    return controls;
}

}  // namespace kav::cfgwin

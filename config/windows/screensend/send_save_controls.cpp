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

QHBoxLayout* MakeSendSaveControls(QWidget* page, QPushButton*& send, QPushButton*& save, QLabel*& status,
                                  std::function<void(bool save)> onSend) {
    send = new QPushButton(QString::fromStdString(win::_("Send")), page);
    save = new QPushButton(QString::fromStdString(win::_("Save")), page);
    status = new QLabel(page);
    // A long report wraps instead of widening the page past the window.
    status->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(send);
    buttons->addWidget(save);
    QObject::connect(send, &QPushButton::clicked, page, [onSend] { onSend(false); });
    QObject::connect(save, &QPushButton::clicked, page, [onSend = std::move(onSend)] { onSend(true); });
    return buttons;
}

}  // namespace kav::cfgwin

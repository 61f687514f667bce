#include "platform/win/qt_prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <utility>

namespace kav::win {
namespace {

QMessageBox::StandardButtons ToButtons(PromptButtons buttons) {
    switch (buttons) {
        case PromptButtons::Ok:
            return QMessageBox::Ok;
        case PromptButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case PromptButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case PromptButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case PromptButtons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
        case PromptButtons::AbortRetryIgnore:
            return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon ToIcon(PromptIcon icon) {
    switch (icon) {
        case PromptIcon::None:
            return QMessageBox::NoIcon;
        case PromptIcon::Information:
            return QMessageBox::Information;
        case PromptIcon::Warning:
            return QMessageBox::Warning;
        case PromptIcon::Error:
            return QMessageBox::Critical;
        case PromptIcon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

PromptResult FromButton(int button, PromptButtons buttons) {
    switch (button) {
        case QMessageBox::Ok:
            return PromptResult::Ok;
        case QMessageBox::Cancel:
            return PromptResult::Cancel;
        case QMessageBox::Yes:
            return PromptResult::Yes;
        case QMessageBox::No:
            return PromptResult::No;
        case QMessageBox::Retry:
            return PromptResult::Retry;
        case QMessageBox::Abort:
            return PromptResult::Abort;
        case QMessageBox::Ignore:
            return PromptResult::Ignore;
        default:
            return DefaultAnswer(buttons);
    }
}

}  // namespace

QtPrompter::QtPrompter(QWidget* parent, ButtonCaption caption)
    : parent_(parent), caption_(std::move(caption)) {}

PromptResult QtPrompter::Ask(const PromptRequest& request) {
    auto show = [&] {
        QMessageBox box(ToIcon(request.icon), QString::fromStdString(request.caption),
                        QString::fromStdString(request.text), ToButtons(request.buttons), parent_);
        if (caption_)
            for (QAbstractButton* button : box.buttons())
                button->setText(QString::fromStdString(
                    caption_(FromButton(box.standardButton(button), request.buttons))));
        return FromButton(box.exec(), request.buttons);
    };
    QObject* ui = qApp;
    if (ui == nullptr || QThread::currentThread() == ui->thread()) return show();
    PromptResult result = DefaultAnswer(request.buttons);
    QMetaObject::invokeMethod(
        ui, [&] { result = show(); }, Qt::BlockingQueuedConnection);
    return result;
}

}  // namespace kav::win

/*
 * Builds the format dialog in code and runs it through the static Edit, which keeps the dialog on
 * the stack and copies the memo's text out before it is destroyed. A memo the user has emptied
 * gives an empty string, not nullopt, so the caller stores it as a cleared format.
 */
#include "player/editors/timerframe/time_format_form.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"

namespace kav::editors::timerframe {

using kav::dialogs::Q;

TfrmTimeFormat::TfrmTimeFormat(QWidget* parent) : QDialog(parent) {
    setObjectName("frmTimeFormat");
    setWindowTitle(Q(kav::win::_("Custom format")));
    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    layout->addWidget(Memo1, 1);
    layout->addWidget(
        new QLabel(QStringLiteral("说明：天数输入#D  小时输入#h  分钟输入#m  秒数输入#s"), this));
    layout->addWidget(
        new QLabel(QStringLiteral("例如：还有105天22小时21分55秒  输入  还有#D天#h小时#m分#s秒"), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void TfrmTimeFormat::reject() {
    accept();
}

std::optional<std::string> TfrmTimeFormat::Edit(const std::string& format, QWidget* parent) {
    TfrmTimeFormat dialog(parent);
    if (!format.empty()) dialog.Memo1->setPlainText(Q(format));
    // Since reject() forwards to accept(), this is left only for a dialog ended with another
    // result code.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Memo1->toPlainText().toStdString();
}

}  // namespace kav::editors::timerframe

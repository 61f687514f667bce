/*
 * Asks for the name of a scan and hands it back to the caller. ShowSaveScanDialog runs the dialog,
 * and accept stands between the OK button and the end of exec(), so a refused name keeps the
 * dialog open with the text still there.
 */
#include "config/windows/scanpage/save_scan_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/windows/scanpage/scan_page_presenter.h"
#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"

namespace kav::cfgwin {

using win::Tr;

Tfm_SaveScan::Tfm_SaveScan(win::Prompter& prompter, QWidget* parent) : QDialog(parent), prompter_(prompter) {
    setWindowTitle(Tr("Save as scan mode"));
    auto* label = new QLabel(Tr("Please enter scan mode name (the next time you use, you can directly scan "
                                "configuration select and load this scan mode)"),
                             this);
    label->setWordWrap(true);
    edt_Value = new QLineEdit(this);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(Tr("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(Tr("Cancel"), QDialogButtonBox::RejectRole);
    // accept is virtual, so OK goes through the name check below.
    connect(buttons, &QDialogButtonBox::accepted, this, &Tfm_SaveScan::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &Tfm_SaveScan::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edt_Value);
    layout->addWidget(buttons);
    // Comes after the layout is filled, because sizeHint() takes its height from it.
    resize(420, sizeHint().height());
}

void Tfm_SaveScan::accept() {
    if (!ScanNameAccepted(edt_Value->text().toStdString())) {
        prompter_.Error(win::_("Scan file name can not be empty"), win::_("Prompt"));
        edt_Value->selectAll();
        edt_Value->setFocus();
        // Returning without QDialog::accept() is what keeps exec() running.
        return;
    }
    QDialog::accept();
}

bool ShowSaveScanDialog(std::string& name, win::Prompter& prompter, QWidget* parent) {
    Tfm_SaveScan dialog(prompter, parent);
    dialog.edt_Value->setText(QString::fromStdString(name));
    dialog.edt_Value->selectAll();
    if (dialog.exec() != QDialog::Accepted) {
        // Clears the proposed name too, so a caller cannot take it for a choice.
        name.clear();
        return false;
    }
    // The name comes back as typed, with any blanks around it.
    name = dialog.edt_Value->text().toStdString();
    return true;
}

}  // namespace kav::cfgwin

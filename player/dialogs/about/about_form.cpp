/*
 * Builds a modal dialog that shows the program name and the version text read from the running
 * executable, and ends with the accepted result when OK is clicked.
 */
#include "player/dialogs/about/about_form.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/foundation/shared/version_text.h"

namespace kav::dialogs {

using kav::win::_;

std::string AboutText(const std::string& version) {
    // The line break puts the name on a line of its own: version "4.2" gives "Kavrinova" with
    // "Version 4.2" under it while the word is untranslated.
    return "Kavrinova\n" + _("Version") + " " + version;
}

Tfrm_About::Tfrm_About(QWidget* parent) : QDialog(parent) {
    setObjectName("frm_About");
    setWindowTitle(QString::fromStdString(_("Version")));
    setModal(true);
    setMinimumWidth(280);  // room for the title beside the window buttons
    auto* layout = new QVBoxLayout(this);
    lblVersion = new QLabel(QString::fromStdString(AboutText(foundation::GetExeVersionText())), this);
    lblVersion->setAlignment(Qt::AlignCenter);
    btnOK = new QPushButton(QString::fromStdString(_("OK")), this);
    layout->addWidget(lblVersion);
    layout->addWidget(btnOK, 0, Qt::AlignCenter);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace kav::dialogs

/*
 * Builds the dialog's controls in code and keeps them in step with a SelDbType, which holds the
 * entered values and decides what happens. Typed text is not forwarded as it is entered: the
 * handlers for the kind, the browse button, the drop-down and Next Step first copy the fields into
 * the logic with TakeInput and then call it. The first three repaint the controls from its view
 * with ShowView afterwards, while Next Step either closes the dialog or leaves the controls as
 * they are.
 */
#include "player/editors/database/connection/sel_db_type_form.h"

#include <QApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"

namespace kav::editors::database {

using kav::dialogs::Q;
using kav::win::_;

// The callback runs before the base class opens the list, so items it fills in are already there
// when the list appears.
void DropDownCombo::showPopup() {
    if (onDropDown) onDropDown();
    QComboBox::showPopup();
}

TfrmSelDbType::TfrmSelDbType(kav::win::Prompter& prompter, QWidget* parent,
                             kav::model::TableConnectionLimits limits)
    : QDialog(parent), prompter_(prompter), dialog_(SelDbTypeHost{}) {
    // dialog_ starts with an empty host and is replaced at the end of this block by one whose
    // callbacks capture the form. The assignment also overwrites seldatabase, so it has to stay in
    // the constructor, before a caller can set that pointer.
    SelDbTypeHost host;
    host.tell = [this](const std::string& text) { prompter_.Inform(text, _("Prompt")); };
    // A filter without a bar is used whole as both name and pattern: find returns npos, npos + 1
    // wraps to 0, and substr(0, npos) takes the full text.
    host.chooseFile = [this](const std::string& caption,
                             const std::string& filter) -> std::optional<std::string> {
        // "Name(ext)| *.a;*.b" into Qt's "Name(ext) (*.a *.b)".
        QString patterns = Q(filter.substr(filter.find('|') + 1)).trimmed();
        patterns.replace(';', ' ');
        const QString file = QFileDialog::getOpenFileName(
            this, Q(caption), QString(), Q(filter.substr(0, filter.find('|'))) + " (" + patterns + ")");
        // Qt reports a cancelled dialog as an empty string; the logic expects nullopt for it.
        if (file.isEmpty()) return std::nullopt;
        return file.toStdString();
    };
    host.chooseFolder = [this](const std::string& title) -> std::optional<std::string> {
        const QString folder = QFileDialog::getExistingDirectory(this, Q(title));
        if (folder.isEmpty()) return std::nullopt;
        return folder.toStdString();
    };
    host.translate = [](const std::string& text) { return _(text.c_str()); };
    host.limits = limits;
    dialog_ = SelDbType(std::move(host));

    setObjectName("frmSelDbType");
    setWindowTitle(Q(_("Select Database Type")));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cmb_DBstyle = new QComboBox(this);
    cmb_DBstyle->setObjectName("cmb_DBstyle");
    // The combo's items follow the order of DbKindLayouts, so a combo index is also the kind
    // index. The change handler is connected further down, so filling the list does not trigger
    // it.
    for (const auto& kind : DbKindLayouts())
        cmb_DBstyle->addItem(Q(kind.name));
    form->addRow(Q(_("Database Type")), cmb_DBstyle);
    lblSource = new QLabel(this);
    edt_source = new QLineEdit(this);
    edt_source->setObjectName("edt_source");
    // Room for a usual file path beside the source caption, which is long in some languages.
    edt_source->setMinimumWidth(edt_source->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 32);
    BitBtn1 = new QPushButton(QStringLiteral("....."), this);
    BitBtn1->setObjectName("BitBtn1");
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(edt_source, 1);
    sourceRow->addWidget(BitBtn1);
    form->addRow(lblSource, sourceRow);
    edt_user = new QLineEdit(this);
    edt_user->setObjectName("edt_user");
    form->addRow(Q(_("User Name")), edt_user);
    edt_password = new QLineEdit(this);
    edt_password->setObjectName("edt_password");
    edt_password->setEchoMode(QLineEdit::Password);
    form->addRow(Q(_("Password")), edt_password);
    edt_server = new QLineEdit(this);
    edt_server->setObjectName("edt_server");
    form->addRow(Q(_("Server Name")), edt_server);
    spedt_port = new QSpinBox(this);
    spedt_port->setObjectName("spedt_port");
    spedt_port->setRange(0, SelDbType::kMaxPort);
    form->addRow(Q(_("Port")), spedt_port);
    lblDbname = new QLabel(Q(_("Database Name")), this);
    cmb_dbname = new DropDownCombo(this);
    cmb_dbname->setObjectName("cmb_dbname");
    cmb_dbname->setEditable(true);
    form->addRow(lblDbname, cmb_dbname);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button1 = new QPushButton(Q(_("Next Step")), this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    Button2 = new QPushButton(Q(_("Cancel")), this);
    Button2->setObjectName("Button2");
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);

    // Without the showing_ test, ShowView's own setCurrentIndex would come back here, and
    // TakeInput would overwrite the logic's new values with the old texts still in the controls.
    connect(cmb_DBstyle, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (showing_ || index < 0) return;
        TakeInput();
        dialog_.cmb_DBstyleChange(index);
        ShowView();
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        TakeInput();
        dialog_.BitBtn1Click();
        ShowView();
    });
    // ShowView refills the combo here, before DropDownCombo opens its list, so the operator sees
    // the names just fetched.
    cmb_dbname->onDropDown = [this] {
        TakeInput();
        QApplication::setOverrideCursor(Qt::BusyCursor);
        dialog_.cmb_dbnameDropDown();
        QApplication::restoreOverrideCursor();
        ShowView();
    };
    // A failed test closes the dialog through done(), not reject(), so Button2Click does not run
    // on that path.
    connect(Button1, &QPushButton::clicked, this, [this] {
        TakeInput();
        QApplication::setOverrideCursor(Qt::BusyCursor);
        const NextStep step = dialog_.Button1Click();
        QApplication::restoreOverrideCursor();
        if (step != NextStep::StayOpen) done(step == NextStep::Connected ? Accepted : Rejected);
    });
    connect(Button2, &QPushButton::clicked, this, &TfrmSelDbType::reject);
}

void TfrmSelDbType::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    dialog_.FormShow();
    ShowView();
}

// Escape and the window's close button also end up here, so they clear up in the logic just as
// Cancel does.
void TfrmSelDbType::reject() {
    dialog_.Button2Click();
    QDialog::reject();
}

// Copies every field except the kind, which reaches the logic only through cmb_DBstyleChange.
void TfrmSelDbType::TakeInput() {
    dialog_.SetSource(edt_source->text().toStdString());
    dialog_.SetUser(edt_user->text().toStdString());
    dialog_.SetPassword(edt_password->text().toStdString());
    dialog_.SetServer(edt_server->text().toStdString());
    dialog_.SetPort(spedt_port->value());
    dialog_.SetDatabase(cmb_dbname->currentText().toStdString());
}

void TfrmSelDbType::ShowView() {
    const SelDbTypeView& v = dialog_.View();
    showing_ = true;
    cmb_DBstyle->setCurrentIndex(v.kind);
    lblSource->setText(Q(v.sourceLabel));
    lblSource->setVisible(v.sourceVisible);
    edt_source->setVisible(v.sourceVisible);
    edt_source->setText(Q(v.source));
    BitBtn1->setVisible(v.sourceVisible);
    BitBtn1->setToolTip(Q(v.browseHint));
    edt_user->setText(Q(v.user));
    edt_user->setEnabled(v.loginEnabled);
    edt_password->setText(Q(v.password));
    edt_password->setEnabled(v.loginEnabled);
    edt_server->setText(Q(v.server));
    edt_server->setEnabled(v.serverEnabled);
    spedt_port->setValue(v.port);
    spedt_port->setEnabled(v.portEnabled);
    lblDbname->setVisible(v.databaseVisible);
    cmb_dbname->setVisible(v.databaseVisible);
    cmb_dbname->setEnabled(v.databaseEnabled);
    const QString typed = Q(v.database);
    cmb_dbname->clear();
    for (const std::string& name : v.databases)
        cmb_dbname->addItem(Q(name));
    // Clearing and refilling the combo changes its edit text, so the name is written last. With
    // "shop" typed and "a" and "b" listed, the field still reads "shop".
    cmb_dbname->setEditText(typed);
    showing_ = false;
}

}  // namespace kav::editors::database

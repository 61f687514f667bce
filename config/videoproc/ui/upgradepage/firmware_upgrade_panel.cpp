/*
 * Lays out the widgets for choosing a firmware package and starting its upload, and mirrors the
 * presenter's state in them. Both buttons take the same path: the click calls the presenter, then
 * ShowView() rewrites the controls from presenter_.view(), so no decision is made in the widgets.
 * Captions are registered with texts_ during construction and translated each time the panel is
 * shown.
 */
#include "config/videoproc/ui/upgradepage/firmware_upgrade_panel.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "config/model/common/shared_data.h"
#include "config/videoproc/ui/widgets/file_dialog_folder.h"

namespace kav::vp {
namespace {

QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

}  // namespace

TQIVFirmwarePanel::TQIVFirmwarePanel(TQIVPageEnvironment env, pugi::xml_node classList, QWidget* parent)
    : QWidget(parent), presenter_(std::move(env), classList) {
    setObjectName(QStringLiteral("pnl_Upgrade_File"));
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    auto* fileRow = new QHBoxLayout;
    edt_Upgrade_FileName = ReadOnlyEdit(this, "edt_Upgrade_FileName");
    // The stretch of 1 gives the edit all spare width, so the button stays at its natural size.
    fileRow->addWidget(edt_Upgrade_FileName, 1);
    rzbtbtn_Upgrade_Openfile = new QToolButton(this);
    rzbtbtn_Upgrade_Openfile->setObjectName(QStringLiteral("rzbtbtn_Upgrade_Openfile"));
    rzbtbtn_Upgrade_Openfile->setText(QStringLiteral("..."));
    connect(rzbtbtn_Upgrade_Openfile, &QToolButton::clicked, this, [this] { OpenFileClick(); });
    fileRow->addWidget(rzbtbtn_Upgrade_Openfile);
    edt_Upgrade_ControllerType = ReadOnlyEdit(this, "edt_Upgrade_ControllerType");
    edt_Upgrade_Version = ReadOnlyEdit(this, "edt_Upgrade_Version");
    edt_Upgrade_CreateTime = ReadOnlyEdit(this, "edt_Upgrade_CreateTime");
    auto* fileCaption = new QLabel(this);
    texts_.Add(win::N_("File"), [fileCaption](const QString& t) { fileCaption->setText(t); });
    form->addRow(fileCaption, fileRow);
    const std::pair<const char*, QWidget*> rows[] = {{"Device type", edt_Upgrade_ControllerType},
                                                     {"Version", edt_Upgrade_Version},
                                                     {"Create time", edt_Upgrade_CreateTime}};
    for (const auto& [label, edit] : rows) {
        auto* caption = new QLabel(this);
        // Capturing the raw label pointer works because the labels are children of the panel:
        // members such as texts_ are destroyed before the QWidget base deletes its children.
        texts_.Add(label, [caption](const QString& t) { caption->setText(t); });
        form->addRow(caption, edit);
    }
    rzbtbtn_Upgrade_Update = new QPushButton(this);
    rzbtbtn_Upgrade_Update->setObjectName(QStringLiteral("rzbtbtn_Upgrade_Update"));
    texts_.Add(win::N_("Update"), [this](const QString& t) { rzbtbtn_Upgrade_Update->setText(t); });
    connect(rzbtbtn_Upgrade_Update, &QPushButton::clicked, this, [this] {
        // The result is not needed here, because the view tells it: the button goes off after an
        // attempt and stays on when a busy link turned the press away.
        presenter_.Update();
        ShowView();
    });
    form->addRow(rzbtbtn_Upgrade_Update);
    // Applies the default view, in which updateEnabled is false, so "Update" starts disabled.
    ShowView();
}

void TQIVFirmwarePanel::OpenFileClick() {
    const std::filesystem::path folder = ExistingFolderOr(cfg::SharedData().Paths.FirmwareFolder / "Qiv",
                                                          cfg::SharedData().Paths.ProgramFolder);
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), QString::fromStdString(folder.string()), QStringLiteral("QIV Files(*.qiv)"));
    // A cancelled dialog returns an empty string. It must become nullopt, which OpenFile()
    // ignores; an empty path would fail its regular-file check, raise the warning box and clear
    // the shown texts.
    presenter_.OpenFile(file.isEmpty() ? std::nullopt
                                       : std::optional<std::filesystem::path>(file.toStdString()));
    ShowView();
}

// The presenter does not notify the panel, so whoever changes it through presenter(), for example
// with Clear(), has to call this afterwards or the controls keep the old values until the next
// show.
void TQIVFirmwarePanel::ShowView() {
    const TQIVFirmwareFileView& v = presenter_.view();
    edt_Upgrade_FileName->setText(QString::fromStdString(v.fileName));
    edt_Upgrade_ControllerType->setText(QString::fromStdString(v.model));
    edt_Upgrade_Version->setText(QString::fromStdString(v.version));
    edt_Upgrade_CreateTime->setText(QString::fromStdString(v.createTime));
    rzbtbtn_Upgrade_Update->setEnabled(v.updateEnabled);
}

void TQIVFirmwarePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    texts_.Translate();
    // Picks up changes made to the presenter while the panel was hidden.
    ShowView();
}

}  // namespace kav::vp

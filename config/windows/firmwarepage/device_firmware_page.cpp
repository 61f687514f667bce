/*
 * Builds the widgets of a firmware page and passes their clicks to a presenter, which holds the
 * state and queues the requests. After a click on the check or file button, or a status message,
 * the page copies the presenter's state into its controls; it judges no file or device itself. The
 * constructor is protected, so derived pages supply the texts, the filters and the kind of
 * devices.
 */
#include "config/windows/firmwarepage/device_firmware_page.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "config/api/library_state.h"
#include "config/windows/firmwarepage/firmware_widgets.h"

namespace kav::cfgwin {

using firmware::ReadOnlyBox;
using firmware::SetRed;
using firmware::Tr;

TDeviceFirmwarePage::TDeviceFirmwarePage(const TConfigPageContext& context, const TDeviceFirmwareKind& kind,
                                         const TDeviceFirmwareForm& form, QWidget* parent)
    : TConfigPage(parent),
      context_(context),
      form_(form),
      presenter_(context, link::TControllerLookup::Library(), kind) {
    lbl_Caption = new QLabel(Tr(form_.caption), this);
    auto* check = new QGroupBox(Tr(form_.checkGroup), this);
    btn_CheckVersion = new QPushButton(Tr("Check"), check);
    deviceList_ = new QListWidget(check);
    deviceList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* checkLayout = new QVBoxLayout(check);
    checkLayout->addWidget(btn_CheckVersion, 0, Qt::AlignLeft);
    checkLayout->addWidget(deviceList_, 1);
    auto* update = new QGroupBox(Tr(form_.updateGroup), this);
    spnbtn_File = new QPushButton("...", update);
    edt_File = ReadOnlyBox(update);
    edt_Version = ReadOnlyBox(update);
    edt_Controller = ReadOnlyBox(update);
    edt_CreateTime = ReadOnlyBox(update);
    btn_Update = new QPushButton(Tr("Update"), update);
    // Stays off until ShowFile copies the presenter's verdict on a chosen file.
    btn_Update->setEnabled(false);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edt_File, 1);
    fileRow->addWidget(spnbtn_File);
    auto* formLayout = new QFormLayout(update);
    formLayout->addRow(Tr("Firmware name"), fileRow);
    formLayout->addRow(Tr("Version"), edt_Version);
    formLayout->addRow(Tr("Controller type"), edt_Controller);
    formLayout->addRow(Tr("Create time"), edt_CreateTime);
    formLayout->addRow(btn_Update);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_Caption);
    layout->addWidget(update);
    layout->addWidget(check, 1);

    connect(btn_CheckVersion, &QPushButton::clicked, this, [this] {
        presenter_.btn_CheckVersionClick();
        // Shown at once rather than with the first report: an accepted check has just emptied the
        // presenter's lines, and the old rows must go.
        ShowLines();
    });
    connect(spnbtn_File, &QPushButton::clicked, this, [this] { spnbtn_FileClick(); });
    connect(btn_Update, &QPushButton::clicked, this, [this] { presenter_.btn_UpdateClick(); });
}

void TDeviceFirmwarePage::InitFrameInfo(int) {
    lbl_Caption->setText("  " + Tr(form_.caption).trimmed());
}

void TDeviceFirmwarePage::spnbtn_FileClick() {
    QStringList filters;
    for (const char* entry : form_.fileFilters)
        filters << Tr(entry);
    // Each entry already holds a caption and its patterns split by "|", so two entries join into
    // four parts, which the chooser reads in pairs.
    const QString filter = filters.join('|');
    const auto file =
        chooseFile(this, filter, form_.filterIndex, context_.state.paths.FirmwareFolder / form_.folder);
    // A cancelled dialog leaves the earlier file, its fields and the button as they were.
    if (!file) return;
    presenter_.OpenFile(*file);
    ShowFile();
}

void TDeviceFirmwarePage::ShowFile() {
    const TFirmwareFileInfo& f = presenter_.File();
    edt_File->setText(QString::fromStdString(presenter_.FileName()));
    edt_Controller->setText(QString::fromStdString(f.controller));
    edt_Version->setText(QString::fromStdString(f.version));
    edt_CreateTime->setText(QString::fromStdString(f.createTime));
    SetRed(edt_File, f.fileRed);
    SetRed(edt_Controller, f.controllerRed);
    btn_Update->setEnabled(presenter_.UpdateEnabled());
}

void TDeviceFirmwarePage::ShowLines() {
    const auto& lines = presenter_.Lines();
    if (deviceList_->count() > static_cast<int>(lines.size())) deviceList_->clear();
    for (auto i = static_cast<std::size_t>(deviceList_->count()); i < lines.size(); ++i)
        deviceList_->addItem(QString::fromStdString(lines[i]));
}

void TDeviceFirmwarePage::OnSendStatus(win::LParam id) {
    // The presenter must take the report first, since ShowLines reads the lines it adds.
    presenter_.OnSendStatus(id);
    ShowLines();
}

}  // namespace kav::cfgwin

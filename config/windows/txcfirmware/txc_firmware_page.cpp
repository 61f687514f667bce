#include "config/windows/txcfirmware/txc_firmware_page.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/api/library_state.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

QString Tr(const char* text) {
    return QString::fromStdString(win::_(text));
}

QLineEdit* ReadOnlyBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    return box;
}

void SetRed(QLineEdit* box, bool red) {
    box->setStyleSheet(red ? "color: red" : "");
}

}  // namespace

Tfrm_Txc_Firmware::Tfrm_Txc_Firmware(const TConfigPageContext& context, QWidget* parent)
    : TConfigPage(parent), context_(context), presenter_(context, link::TControllerLookup::Library()) {
    lbl_Caption = new QLabel(Tr("Send device firmware"), this);
    auto* check = new QGroupBox(Tr("Check send device"), this);
    btn_CheckVersion = new QPushButton(Tr("Check"), check);
    lstbox_TxcList = new QListWidget(check);
    lstbox_TxcList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* checkLayout = new QVBoxLayout(check);
    checkLayout->addWidget(btn_CheckVersion, 0, Qt::AlignLeft);
    checkLayout->addWidget(lstbox_TxcList, 1);
    auto* update = new QGroupBox(Tr("Update send device firmware"), this);
    spnbtn_File = new QPushButton("...", update);
    edt_File = ReadOnlyBox(update);
    edt_Version = ReadOnlyBox(update);
    edt_Controller = ReadOnlyBox(update);
    edt_CreateTime = ReadOnlyBox(update);
    btn_Update = new QPushButton(Tr("Update"), update);
    btn_Update->setEnabled(false);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edt_File, 1);
    fileRow->addWidget(spnbtn_File);
    auto* form = new QFormLayout(update);
    form->addRow(Tr("Firmware name"), fileRow);
    form->addRow(Tr("Version"), edt_Version);
    form->addRow(Tr("Controller type"), edt_Controller);
    form->addRow(Tr("Create time"), edt_CreateTime);
    form->addRow(btn_Update);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_Caption);
    layout->addWidget(update);
    layout->addWidget(check, 1);

    connect(btn_CheckVersion, &QPushButton::clicked, this, [this] {
        presenter_.btn_CheckVersionClick();
        ShowLines();
    });
    connect(spnbtn_File, &QPushButton::clicked, this, [this] { spnbtn_FileClick(); });
    connect(btn_Update, &QPushButton::clicked, this, [this] { presenter_.btn_UpdateClick(); });
}

void Tfrm_Txc_Firmware::InitFrameInfo(int) {
    lbl_Caption->setText("  " + Tr("Send device firmware").trimmed());
}

void Tfrm_Txc_Firmware::spnbtn_FileClick() {
    const QString filter = Tr("MFCG Files(*.mfcg)|*.mfcg") + "|" + Tr("FCG Files(*.fcg)|*.fcg") + "|" +
                           Tr("ACG Files(*.acg)|*.acg") + "|" +
                           Tr("All Support Formats(*.mfcg;*.fcg;*.acg)|*.mfcg;*.fcg;*.acg");
    const auto file = chooseFile(this, filter, 4, context_.state.paths.FirmwareFolder / "Txc");
    if (!file) return;
    presenter_.OpenFile(*file);
    ShowFile();
}

void Tfrm_Txc_Firmware::ShowFile() {
    const TFirmwareFileInfo& f = presenter_.File();
    edt_File->setText(QString::fromStdString(presenter_.FileName()));
    edt_Controller->setText(QString::fromStdString(f.controller));
    edt_Version->setText(QString::fromStdString(f.version));
    edt_CreateTime->setText(QString::fromStdString(f.createTime));
    SetRed(edt_File, f.fileRed);
    SetRed(edt_Controller, f.controllerRed);
    btn_Update->setEnabled(presenter_.UpdateEnabled());
}

void Tfrm_Txc_Firmware::ShowLines() {
    const auto& lines = presenter_.Lines();
    if (lstbox_TxcList->count() > static_cast<int>(lines.size())) lstbox_TxcList->clear();
    for (auto i = static_cast<std::size_t>(lstbox_TxcList->count()); i < lines.size(); ++i)
        lstbox_TxcList->addItem(QString::fromStdString(lines[i]));
}

void Tfrm_Txc_Firmware::OnSendStatus(win::LParam id) {
    presenter_.OnSendStatus(id);
    ShowLines();
}

std::unique_ptr<TConfigPage> MakeSendDeviceFirmwarePage(const TConfigPageContext& context, QWidget* parent) {
    return std::make_unique<Tfrm_Txc_Firmware>(context, parent);
}

}  // namespace kav::cfgwin

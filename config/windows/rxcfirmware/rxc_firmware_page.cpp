/*
 * Builds the receiver card firmware page and keeps it a plain view of its presenter. A user action
 * goes to a presenter method, which changes the presenter's state, and ShowAll then refills the
 * controls from that state; status messages from the link take the same path. Refilling makes the
 * controls emit their own change signals, so showing_ is set meanwhile and the grid and selector
 * handlers ignore what arrives. InitFrameInfo has to run when the page is shown, because it sets
 * the grid's columns.
 */
#include "config/windows/rxcfirmware/rxc_firmware_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "config/api/library_state.h"
#include "config/widgets/spinedit/spin_edit_ex.h"
#include "config/windows/firmwarepage/firmware_widgets.h"

namespace kav::cfgwin {

using firmware::ReadOnlyBox;
using firmware::SetRed;
using firmware::Tr;

namespace {

// Clearing and adding items changes the box's current index and so emits its signal; ShowSelectors
// calls this only from within ShowAll, where showing_ keeps the handler quiet. With no items the
// index stays at -1.
void Fill(QComboBox* box, const std::vector<std::string>& items, int index) {
    box->clear();
    for (const std::string& item : items)
        box->addItem(QString::fromStdString(item));
    if (!items.empty()) box->setCurrentIndex(index);
}

}  // namespace

Tfrm_Rxc_Firmware::Tfrm_Rxc_Firmware(const TConfigPageContext& context, QWidget* parent)
    : TConfigPage(parent), context_(context), presenter_(context, link::TControllerLookup::Library()) {
    lbl_Caption = new QLabel(Tr("Receiver card firmware"), this);
    advstrngrd_RxcList = new QTableWidget(this);
    advstrngrd_RxcList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    advstrngrd_RxcList->verticalHeader()->hide();
    chk_All = new QCheckBox(Tr("All"), this);
    // Agrees with the presenter's InitFrameInfo, which starts with all cards ticked.
    chk_All->setChecked(true);
    lbl_CheckMessage =
        new QLabel(Tr("Please select the valid receiver card in the receiver card query list before "
                      "upgrading!"),
                   this);
    lbl_CheckMessage->setStyleSheet("color: red");
    lbl_CheckMessage->hide();
    btn_open = new QPushButton("...", this);
    Edit_addr = ReadOnlyBox(this);
    btn_Upgrade = new QPushButton(Tr("Update"), this);
    // Stays off until the presenter reports a usable file together with a ticked card that fits
    // it.
    btn_Upgrade->setEnabled(false);
    btn_CheckVersion = new QPushButton(Tr("Check"), this);

    pnl_fcg = new QWidget(this);
    Edit_Controller = ReadOnlyBox(pnl_fcg);
    Edit_Version = ReadOnlyBox(pnl_fcg);
    Edit_CreateTime = ReadOnlyBox(pnl_fcg);
    auto* fcgForm = new QFormLayout(pnl_fcg);
    fcgForm->addRow(Tr("Controller type"), Edit_Controller);
    fcgForm->addRow(Tr("Version"), Edit_Version);
    fcgForm->addRow(Tr("Create time"), Edit_CreateTime);
    pnl_fcg->hide();

    pnl_rfcg = new QWidget(this);
    cbb_factory = new QComboBox(pnl_rfcg);
    cbb_factory->hide();
    cbb_chip = new QComboBox(pnl_rfcg);
    cbb_Module = new QComboBox(pnl_rfcg);
    cbb_highrefresh = new QComboBox(pnl_rfcg);
    // Hidden, yet still filled by ShowSelectors and read by the selector handler, so the presenter
    // gets four indexes.
    cbb_highrefresh->hide();
    cbb_direction = new QComboBox(pnl_rfcg);
    lstbox_FcgList = new QListWidget(pnl_rfcg);
    auto* rfcgForm = new QFormLayout(pnl_rfcg);
    rfcgForm->addRow(Tr("Chip type"), cbb_chip);
    rfcgForm->addRow(Tr("Module type"), cbb_Module);
    rfcgForm->addRow(Tr("Module cascade direction"), cbb_direction);
    rfcgForm->addRow(lstbox_FcgList);
    pnl_rfcg->hide();

    chk_Config = new QCheckBox(Tr("Check RFCG file when opening"), this);
    chk_Config->hide();
    btn_1 = new QPushButton("查看固件列表", this);
    btn_1->hide();
    mmo_FirmwareList = new QPlainTextEdit(this);
    mmo_FirmwareList->setReadOnly(true);
    mmo_FirmwareList->hide();
    spedt_ReadRxc = new cfgui::TRzSpinEditEx(this);
    spedt_ReadRxc->hide();

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(Edit_addr, 1);
    fileRow->addWidget(btn_open);
    fileRow->addWidget(btn_Upgrade);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(btn_CheckVersion);
    listRow->addWidget(chk_All);
    listRow->addWidget(lbl_CheckMessage, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_Caption);
    layout->addLayout(fileRow);
    layout->addWidget(pnl_fcg);
    layout->addWidget(pnl_rfcg);
    layout->addLayout(listRow);
    layout->addWidget(advstrngrd_RxcList, 1);
    layout->addWidget(btn_1);
    layout->addWidget(mmo_FirmwareList);

    connect(btn_CheckVersion, &QPushButton::clicked, this, [this] {
        presenter_.btn_CheckVersionClick();
        ShowAll();
    });
    connect(btn_1, &QPushButton::clicked, this, [this] {
        presenter_.btn_1Click(spedt_ReadRxc->value());
        ShowAll();
    });
    connect(btn_open, &QPushButton::clicked, this, [this] { btn_openClick(); });
    connect(btn_Upgrade, &QPushButton::clicked, this, [this] {
        presenter_.btn_UpgradeClick();
        ShowAll();
    });
    connect(chk_Config, &QCheckBox::toggled, this, [this](bool on) { presenter_.chk_Config = on; });
    // Uses clicked rather than toggled: setChecked in ShowAll emits toggled but not clicked, so
    // this handler needs no test of showing_. Row 0 stands for the header box.
    connect(chk_All, &QCheckBox::clicked, this, [this](bool on) {
        presenter_.CheckBoxClick(0, on);
        ShowAll();
    });
    // itemChanged also fires when ShowGrid sets items, hence the test of showing_. Column 1 holds
    // the boxes. The presenter counts data rows from 1 because 0 is the header box, so a tick in
    // table row 0 is passed on as row 1.
    connect(advstrngrd_RxcList, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (showing_ || item->column() != 1) return;
        presenter_.CheckBoxClick(item->row() + 1, item->checkState() == Qt::Checked);
        ShowAll();
    });
    // One handler serves the four boxes and passes their indexes together, since a change of chip
    // also changes which modules and directions can be chosen. Without the test of showing_,
    // refilling the boxes would call back into the presenter in the middle of ShowAll.
    for (QComboBox* box : {cbb_chip, cbb_Module, cbb_highrefresh, cbb_direction}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (showing_) return;
            presenter_.cbb_controllerChange(cbb_chip->currentIndex(), cbb_Module->currentIndex(),
                                            cbb_highrefresh->currentIndex(), cbb_direction->currentIndex());
            ShowAll();
        });
    }
}

// The presenter is reset before the grid is set up, so the rows are empty when the columns are
// laid out. The columns are made anew on each call because they depend on the link's mode.
void Tfrm_Rxc_Firmware::InitFrameInfo(int) {
    lbl_Caption->setText("  " + Tr("Receiver card firmware").trimmed());
    presenter_.InitFrameInfo();
    const auto columns = RxcGridColumns(presenter_.Mode());
    advstrngrd_RxcList->setColumnCount(static_cast<int>(columns.size()));
    QStringList titles;
    for (const TRxcColumn& column : columns)
        titles << QString::fromStdString(column.title);
    advstrngrd_RxcList->setHorizontalHeaderLabels(titles);
    ShowAll();
    // A column is at least its set width and as wide as its title in the window's language.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int column = static_cast<int>(i);
        // Fits the column to its title first, so that columnWidth below returns the width needed.
        // With a set width of 60, a title that needs 85 gives 85 and one that needs 40 gives 60.
        advstrngrd_RxcList->resizeColumnToContents(column);
        advstrngrd_RxcList->setColumnWidth(
            column, std::max(columns[i].width, advstrngrd_RxcList->columnWidth(column)));
    }
}

void Tfrm_Rxc_Firmware::btn_openClick() {
    const QString filter = Tr("RFCG Files(*.rfcg)|*.rfcg") + "|" + Tr("FCG Files(*.fcg)|*.fcg") + "|" +
                           Tr("ACG Files(*.acg)|*.acg") + "|" +
                           Tr("All Support Formats(*.rfcg;*.fcg;*.acg)|*.rfcg;*.fcg;*.acg");
    // The start folder has one subfolder per language, and its name is part of the path on disk,
    // so it is not translated.
    const char* language = context_.host.LanguageId() == 2 ? "中文" : "English";
    const auto file = chooseFile(this, filter, 4, context_.state.paths.FirmwareFolder / "Rxc" / language);
    // A cancelled dialog leaves the file opened before, and its state, as they were.
    if (!file) return;
    presenter_.OpenFile(*file);
    ShowAll();
}

// Refills every part from the presenter instead of tracking what changed, so a handler only has to
// call this after the presenter. showing_ must enclose the whole refill, as both the grid and the
// selectors emit signals.
void Tfrm_Rxc_Firmware::ShowAll() {
    showing_ = true;
    ShowGrid();
    ShowSelectors();
    const TFirmwareFileInfo& f = presenter_.Fcg();
    Edit_addr->setText(QString::fromStdString(presenter_.FileName()));
    Edit_Controller->setText(QString::fromStdString(f.controller));
    Edit_Version->setText(QString::fromStdString(f.version));
    Edit_CreateTime->setText(QString::fromStdString(f.createTime));
    // The file box turns red only while the image panel is shown; f may still describe an image
    // after a package was opened.
    SetRed(Edit_addr, f.fileRed && presenter_.FcgPanelVisible());
    SetRed(Edit_Controller, f.controllerRed);
    pnl_fcg->setVisible(presenter_.FcgPanelVisible());
    pnl_rfcg->setVisible(presenter_.RfcgPanelVisible());
    btn_Upgrade->setEnabled(presenter_.UpgradeEnabled());
    lbl_CheckMessage->setVisible(presenter_.HintVisible());
    chk_All->setChecked(presenter_.AllChecked());
    mmo_FirmwareList->setPlainText(QString());
    for (const std::string& line : presenter_.FirmwareListLines())
        mmo_FirmwareList->appendPlainText(QString::fromStdString(line));
    showing_ = false;
}

// Makes new items for each cell; setItem hands them to the table, which deletes the ones they
// replace. Column order comes from RxcRowCells and has to agree with the titles set in
// InitFrameInfo.
void Tfrm_Rxc_Firmware::ShowGrid() {
    const auto& rows = presenter_.Rows();
    advstrngrd_RxcList->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto cells = RxcRowCells(rows[r], static_cast<int>(r + 1), presenter_.Mode());
        for (std::size_t c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(cells[c]));
            item->setTextAlignment(Qt::AlignCenter);
            // A table item shows a box only once it has a check state, so rows whose controller
            // does not fit the open file stay without one.
            if (c == 1 && rows[r].hasCheck) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(rows[r].checked ? Qt::Checked : Qt::Unchecked);
            }
            advstrngrd_RxcList->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    // Makes the last row current, which during a version read is the card just added.
    if (!rows.empty()) advstrngrd_RxcList->setCurrentCell(static_cast<int>(rows.size()) - 1, 0);
}

// The indexes come in the order chip, module, refresh mode, direction, the same order in which the
// selector handler passes them back.
void Tfrm_Rxc_Firmware::ShowSelectors() {
    const auto& selected = presenter_.SelectorIndexes();
    Fill(cbb_chip, presenter_.ChipItems(), selected[0]);
    Fill(cbb_Module, presenter_.ModuleItems(), selected[1]);
    Fill(cbb_highrefresh, presenter_.RefreshItems(), selected[2]);
    Fill(cbb_direction, presenter_.DirectionItems(), selected[3]);
    lstbox_FcgList->clear();
    for (const std::string& line : presenter_.FcgListLines())
        lstbox_FcgList->addItem(QString::fromStdString(line));
}

// Redraws after each message, so cards appear one by one while a read is still going on.
void Tfrm_Rxc_Firmware::OnSendStatus(win::LParam id) {
    presenter_.OnSendStatus(id);
    ShowAll();
}

std::unique_ptr<TConfigPage> MakeReceiverFirmwarePage(const TConfigPageContext& context, QWidget* parent) {
    return std::make_unique<Tfrm_Rxc_Firmware>(context, parent);
}

}  // namespace kav::cfgwin

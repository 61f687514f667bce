/*
 * Builds and drives a dialog that edits how a receiver card's interfaces and data groups are
 * mapped, while the mapping itself lives in the presenter. A handler passes the user's action to
 * the presenter, after copying typed table text there where the action depends on it, and then
 * redraws the controls from the presenter's state. A change the user refuses is undone on screen
 * by that same redraw. The refreshing_ flag marks redraws, so that signals they cause are not
 * taken for user input. Inputs have to be set before the dialog is shown, because showing it takes
 * the working copy of the card.
 */
#include "config/windows/channelmapping/channel_mapping_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/formgroup/form_group.h"
#include "config/model/screen/display_options.h"
#include "config/widgets/spinedit/spin_edit_ex.h"
#include "config/widgets/teardown/form_teardown.h"
#include "config/windows/outputoffset/digit_cell_delegate.h"
#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"

namespace kav::cfgwin {
namespace {

using win::Tr;

// fromStdString reads the bytes as UTF-8, so text from the presenter has to be UTF-8.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Kept as untranslated keys: Refresh passes them through Tr at each redraw and picks this list or
// kRows by the cascade direction. The eight entries match the eight width boxes.
constexpr std::array<const char*, 8> kColumns = {"First column",   "Second column", "Third column",
                                                 "Fourth column",  "Fifth column",  "Sixth column",
                                                 "Seventh column", "Eighth column"};
constexpr std::array<const char*, 8> kRows = {"First row", "Second row", "Third row",   "Fourth row",
                                              "Fifth row", "Sixth row",  "Seventh row", "Eighth row"};

}  // namespace

// Creates every control before Connect and Translate, since both dereference the member pointers.
// The values shown here are placeholders until showEvent loads the card.
Tfm_Rxc_ChMux_GUI::Tfm_Rxc_ChMux_GUI(win::Prompter& prompter, QWidget* parent)
    : QDialog(parent), presenter_(prompter) {
    cbb_ControllerType = new QComboBox(this);
    rzspnedt_PinNumber = new cfgui::TRzSpinEditEx(this);
    // Without keyboard tracking a half-typed number is not reported: typing 12 does not first
    // announce 1.
    rzspnedt_PinNumber->setKeyboardTracking(false);
    rzspnedt_DataArrayNumber = new cfgui::TRzSpinEditEx(this);
    rzspnedt_DataArrayNumber->setKeyboardTracking(false);
    chk_ReverseChannel = new QCheckBox(this);
    cbb_Output = new QComboBox(this);
    edt_CardWidth = new QLineEdit(this);
    edt_CardHeight = new QLineEdit(this);
    edt_ScanMode = new QLineEdit(this);
    edt_Cableorder = new QLineEdit(this);
    for (QLineEdit* edit : {edt_CardWidth, edt_CardHeight, edt_ScanMode, edt_Cableorder})
        edit->setReadOnly(true);

    auto* top = new QFormLayout;
    formgroup::FormGroup card = formgroup::FormGroup::OnLayout(top, this);
    card.Row("Receiver card", cbb_ControllerType);
    card.Row("Interface count", rzspnedt_PinNumber);
    card.Row("Interface output count", rzspnedt_DataArrayNumber);
    card.Row("", chk_ReverseChannel);
    card.Row("Output mode", cbb_Output);
    card.Row("Width", edt_CardWidth);
    card.Row("Height", edt_CardHeight);
    card.Row("Scan mode", edt_ScanMode);
    card.Row("Cable order", edt_Cableorder);

    BuildDoorGroup();
    lbl_OutputGroupInfo = new QLabel(this);
    lbl_OutputGroupInfo->hide();

    radbtn_Graphical = new QRadioButton(this);
    radbtn_Advanced = new QRadioButton(this);
    pgcntrl_ChMux = new QStackedWidget(this);

    // The order of the two pages is fixed: Refresh selects index 0 for the standard mode and 1 for
    // the complex mode.
    pgcntrl_ChMux->addWidget(BuildGraphicalPage());
    pgcntrl_ChMux->addWidget(BuildAdvancedPage());

    chk_ApplyAll = new QCheckBox(this);
    chk_ApplyAll->setChecked(true);
    btn_OK = new QPushButton(this);

    auto* modes = new QHBoxLayout;
    modes->addWidget(radbtn_Graphical);
    modes->addWidget(radbtn_Advanced);
    modes->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chk_ApplyAll);
    bottom->addStretch();
    bottom->addWidget(btn_OK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grp_OutputParas);
    layout->addWidget(lbl_OutputGroupInfo);
    layout->addLayout(modes);
    layout->addWidget(pgcntrl_ChMux, 1);
    layout->addLayout(bottom);
    resize(640, 760);

    // Handlers are live from here on, so Translate has to block the signals of the combo boxes it
    // refills.
    Connect();
    Translate();
    // Leaving the table checks its rows.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // The cell editor is a descendant of the table, so focus moving between the table and its
        // open editor does not count as leaving.
        const auto inTable = [this](QWidget* w) {
            return w != nullptr && (w == advstrngrd_ChMux || advstrngrd_ChMux->isAncestorOf(w));
        };
        // A null `now` means the focus left the application, which must not raise a prompt. Focus
        // going to btn_OK is left out too, as that button has its own path through btn_OKClick.
        if (!refreshing_ && isVisible() && inTable(old) && now != nullptr && !inTable(now) && now != btn_OK) {
            // CheckTable looks at the presenter's copy of the table, so the typed text has to be
            // copied there first.
            ReadTable();
            presenter_.CheckTable();
        }
    });
}

// Creates all eight caption and width pairs once. Refresh later shows only as many as the card has
// doors, so no box is created or deleted when the split changes.
void Tfm_Rxc_ChMux_GUI::BuildDoorGroup() {
    grp_OutputParas = new QGroupBox(this);
    formgroup::FormGroup doors = formgroup::FormGroup::Grid(grp_OutputParas);
    for (std::size_t i = 0; i < rzspnedt_Output.size(); ++i) {
        lbl_Output[i] = new QLabel(grp_OutputParas);
        auto* box = new cfgui::TRzSpinEditEx(grp_OutputParas);
        box->setRange(0, TChannelMappingPresenter::kMaxDoorWidth);
        box->setKeyboardTracking(false);
        rzspnedt_Output[i] = box;
        // A change in one box sends all eight widths, because the presenter sets the doors up
        // together. The guard matters while Refresh fills the boxes one by one: the first setValue
        // would otherwise send a mix of new and old widths.
        connect(box, &QSpinBox::valueChanged, this, [this] {
            if (refreshing_) return;
            std::array<std::uint16_t, 8> widths{};
            for (std::size_t k = 0; k < widths.size(); ++k)
                widths[k] = static_cast<std::uint16_t>(rzspnedt_Output[k]->value());
            presenter_.SetDoorWidths(widths);
            RefreshGrid();
        });
    }
    lbl_SplitInfo = new QLabel(grp_OutputParas);
    // Four data groups a row, each caption over its width.
    for (std::size_t first = 0; first < rzspnedt_Output.size(); first += 4) {
        doors.Cells({lbl_Output[first], lbl_Output[first + 1], lbl_Output[first + 2], lbl_Output[first + 3]});
        doors.Cells({rzspnedt_Output[first], rzspnedt_Output[first + 1], rzspnedt_Output[first + 2],
                     rzspnedt_Output[first + 3]});
    }
    doors.Cells({{lbl_SplitInfo, 4}});
}

QWidget* Tfm_Rxc_ChMux_GUI::BuildGraphicalPage() {
    // The graphical page: the strips of the card and the interface buttons beside them.
    auto* graphical = new QWidget(pgcntrl_ChMux);
    advstrngrd_OutputSwap = new QTableWidget(graphical);
    advstrngrd_OutputSwap->horizontalHeader()->hide();
    advstrngrd_OutputSwap->verticalHeader()->hide();
    // The cells only display text. A click selects a strip, and its interface is then chosen with
    // the J buttons.
    advstrngrd_OutputSwap->setEditTriggers(QAbstractItemView::NoEditTriggers);
    advstrngrd_OutputSwap->setSelectionMode(QAbstractItemView::SingleSelection);
    advstrngrd_OutputSwap->setStyleSheet(
        "QTableWidget { background: black; color: white; gridline-color: gray; }");
    // The cascade direction's arrow over the grid's top-left corner.
    img_CableOrder = new QLabel(advstrngrd_OutputSwap->viewport());
    img_CableOrder->setStyleSheet("color: yellow; background: transparent; font-size: 20px;");
    // The arrow lies on the viewport above the cells, so without this attribute a click on it
    // would not reach the top-left cell.
    img_CableOrder->setAttribute(Qt::WA_TransparentForMouseEvents);
    img_CableOrder->move(2, 0);
    grp_InterfaceNum = new QGroupBox(graphical);
    auto* pins = new QVBoxLayout(grp_InterfaceNum);
    // All sixteen buttons exist from the start and RefreshGrid hides those above the card's
    // interface count. Button k sits at index k - 1.
    for (int k = 1; k <= 16; ++k) {
        auto* pin = new QToolButton(grp_InterfaceNum);
        pin->setText(QString("J%1").arg(k));
        pin->setCheckable(true);
        pin->setStyleSheet("QToolButton:checked { background: blue; color: white; }");
        pins->addWidget(pin);
        btn_PinJ[static_cast<std::size_t>(k - 1)] = pin;
        // A checkable button toggles itself when clicked, even if the presenter ignores the
        // choice. RefreshGrid then sets the checked state again from the marked interface.
        connect(pin, &QToolButton::clicked, this, [this, k] {
            presenter_.SetCellInterface(k);
            RefreshGrid();
        });
    }
    pnl_Interfacechannel = new QWidget(graphical);
    // The panel has no layout; RefreshGrid moves the buttons itself. Four buttons of 22 with a gap
    // of 1 around and between them need 4 * 22 + 5 = 93.
    pnl_Interfacechannel->setFixedSize(93, 24);
    for (int k = 1; k <= 4; ++k) {
        auto* button = new QToolButton(pnl_Interfacechannel);
        button->setText(QString("D%1").arg(k));
        button->setFixedSize(22, 22);
        btn_DataArray[static_cast<std::size_t>(k - 1)] = button;
    }
    btn_GraphicalReset = new QPushButton(graphical);
    btn_QuickSort = new QPushButton(graphical);
    lbl_CheckMessage = new QLabel(graphical);
    lbl_Versionprompt = new QLabel(graphical);
    lbl_Versionprompt->setWordWrap(true);
    auto* graphicalLayout = new QGridLayout(graphical);
    graphicalLayout->addWidget(advstrngrd_OutputSwap, 0, 0, 3, 1);
    graphicalLayout->addWidget(grp_InterfaceNum, 0, 1, 3, 1);
    graphicalLayout->addWidget(pnl_Interfacechannel, 3, 0);
    auto* graphicalButtons = new QHBoxLayout;
    graphicalButtons->addWidget(btn_GraphicalReset);
    graphicalButtons->addWidget(btn_QuickSort);
    graphicalLayout->addLayout(graphicalButtons, 4, 0, 1, 2);
    graphicalLayout->addWidget(lbl_CheckMessage, 5, 0, 1, 2);
    graphicalLayout->addWidget(lbl_Versionprompt, 6, 0, 1, 2);
    return graphical;
}

QWidget* Tfm_Rxc_ChMux_GUI::BuildAdvancedPage() {
    // The advanced page: the channel numbers typed into a table.
    auto* advanced = new QWidget(pgcntrl_ChMux);
    advstrngrd_ChMux = new QTableWidget(advanced);
    advstrngrd_ChMux->setColumnCount(1);
    advstrngrd_ChMux->horizontalHeader()->setStretchLastSection(true);
    // The delegate gets the presenter's two typing rules: which keys are accepted, and what the
    // text becomes after a key. The second one captures this dialog, because its limit depends on
    // the current counts.
    advstrngrd_ChMux->setItemDelegate(new TDigitCellDelegate(
        &TChannelMappingPresenter::AcceptsKey,
        [this](const std::string& text, const std::string& before) {
            return presenter_.AfterKey(text, before);
        },
        advstrngrd_ChMux));
    chk_AdvancedReverseOrder = new QCheckBox(advanced);
    chk_OddEven = new QCheckBox(advanced);
    chk_Custom = new QCheckBox(advanced);
    btn_AdvancedReset = new QPushButton(advanced);
    auto* advancedLayout = new QGridLayout(advanced);
    advancedLayout->addWidget(advstrngrd_ChMux, 0, 0, 5, 1);
    advancedLayout->addWidget(chk_AdvancedReverseOrder, 0, 1);
    advancedLayout->addWidget(chk_OddEven, 1, 1);
    advancedLayout->addWidget(chk_Custom, 2, 1);
    advancedLayout->addWidget(btn_AdvancedReset, 3, 1);
    return advanced;
}

// Wires the controls to the presenter. Handlers on currentIndexChanged, editingFinished and
// valueChanged test refreshing_, since a redraw can cause those signals. Those on clicked need no
// test, because setChecked does not emit it.
void Tfm_Rxc_ChMux_GUI::Connect() {
    connect(cbb_ControllerType, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (refreshing_) return;
        // The presenter saves the table under the old type before it switches, so it needs the
        // typed text now.
        ReadTable();
        presenter_.SetTypeRow(row);
        // Needed also when SetTypeRow returns false: the combo box already shows the new row, and
        // Refresh puts the old one back.
        Refresh();
    });
    // Taken when editing finishes, as a count change splits the doors anew and rebuilds the
    // mapping. Disabling the focused box in Refresh also ends its editing, hence the guard.
    connect(rzspnedt_PinNumber, &QSpinBox::editingFinished, this, [this] {
        if (refreshing_) return;
        ReadTable();
        presenter_.SetInterfaceCount(rzspnedt_PinNumber->value());
        Refresh();
    });
    connect(rzspnedt_DataArrayNumber, &QSpinBox::editingFinished, this, [this] {
        if (refreshing_) return;
        ReadTable();
        presenter_.SetGroupCount(rzspnedt_DataArrayNumber->value());
        Refresh();
    });
    connect(chk_ReverseChannel, &QCheckBox::clicked, this, [this](bool on) {
        presenter_.SetReverseChannel(on);
        Refresh();
    });
    // As with the card type, the user can refuse this change, and Refresh then returns the combo
    // box to the split still in force.
    connect(cbb_Output, &QComboBox::currentIndexChanged, this, [this](int item) {
        if (refreshing_) return;
        ReadTable();
        presenter_.SetSplitItem(item);
        Refresh();
    });
    connect(radbtn_Graphical, &QRadioButton::clicked, this, [this] {
        ReadTable();
        presenter_.ChooseStandardMode();
        // If the table does not fit the standard mode and the user declines the reset, this checks
        // the complex button again.
        Refresh();
    });
    connect(radbtn_Advanced, &QRadioButton::clicked, this, [this] {
        presenter_.ChooseComplexMode();
        Refresh();
    });
    connect(advstrngrd_OutputSwap, &QTableWidget::cellClicked, this, [this](int row, int col) {
        // The signal gives row then column, while TStripCell takes the column first.
        presenter_.ClickCell({col, row});
        RefreshGrid();
    });
    connect(btn_GraphicalReset, &QPushButton::clicked, this, [this] {
        presenter_.GraphicalReset();
        Refresh();
    });
    connect(btn_QuickSort, &QPushButton::clicked, this, [this] {
        presenter_.QuickSort();
        Refresh();
    });
    connect(chk_AdvancedReverseOrder, &QCheckBox::clicked, this, [this] {
        // The toggle swaps the entries of the presenter's table, so without this the numbers just
        // typed would be lost in the redraw.
        ReadTable();
        presenter_.ToggleReverseOrder();
        RefreshTable();
    });
    connect(chk_OddEven, &QCheckBox::clicked, this, [this] {
        ReadTable();
        presenter_.ToggleOddEven();
        RefreshTable();
    });
    connect(chk_Custom, &QCheckBox::clicked, this, [this](bool on) {
        presenter_.SetManualEditing(on);
        RefreshTable();
    });
    connect(btn_AdvancedReset, &QPushButton::clicked, this, [this] {
        presenter_.AdvancedReset();
        RefreshTable();
    });
    // Only records the tick; m_bApplyAll reports it after a successful OK.
    connect(chk_ApplyAll, &QCheckBox::toggled, this, [this](bool on) { presenter_.SetApplyAllChecked(on); });
    connect(btn_OK, &QPushButton::clicked, this, [this] { btn_OKClick(); });
}

// The detaching has to happen in this body: the spin edits' handlers use presenter_, which is
// already destroyed when the base class deletes the child widgets.
Tfm_Rxc_ChMux_GUI::~Tfm_Rxc_ChMux_GUI() {
    cfgui::DetachChildSignals(*this);
}

// Only hands the inputs over. The controls and the working copy change at the next show, and the
// card pointer has to stay valid until OK has written through it.
void Tfm_Rxc_ChMux_GUI::SetInputs(const cfg::TScreen* m_Screen, const cfg::ScanJson& m_ScanObj,
                                  cfg::TRxc* m_Rxc) {
    presenter_.SetInput(m_Screen, m_ScanObj, m_Rxc);
}

// Sets the texts that do not depend on the card and refills both combo boxes. It leaves them on
// their first entries, so a Refresh has to follow to select the real ones.
void Tfm_Rxc_ChMux_GUI::Translate() {
    setWindowTitle(Tr("Symmetrical/Data group expansion(Front view screen)"));
    chk_ReverseChannel->setText(Tr("Reverse channel"));
    radbtn_Graphical->setText(Tr("Standard mode"));
    radbtn_Advanced->setText(Tr("Complex mode"));
    grp_InterfaceNum->setTitle(Tr("Interface"));
    btn_GraphicalReset->setText(Tr("Reset"));
    btn_QuickSort->setText(Tr("Quick sort"));
    lbl_CheckMessage->setText(Tr("Notes: the arrow icon indicates the cascading direction of the module."));
    lbl_Versionprompt->setText(
        Tr("In this version of software, the standard mode of data group exchange only supports "
           "QY-RA/QY-RB/QY-RC "
           "Rev A: V17082503, Rev B: V17111603 and later firmware programs."));
    chk_AdvancedReverseOrder->setText(Tr("Reverse order"));
    chk_OddEven->setText(Tr("Odd-even swap"));
    chk_Custom->setText(Tr("Manually set"));
    btn_AdvancedReset->setText(Tr("Reset"));
    chk_ApplyAll->setText(Tr("Apply to all receiver card"));
    btn_OK->setText(Tr("OK"));
    // clear and addItems change the current index. With the signal live, that would reach
    // SetSplitItem as if the user had chosen the first entry, and could raise its prompt.
    const QSignalBlocker block(cbb_Output);
    cbb_Output->clear();
    cbb_Output->addItems({Tr("Normal output"), Tr("Two split"), Tr("Three split"), Tr("Four split")});
    const QSignalBlocker blockType(cbb_ControllerType);
    cbb_ControllerType->clear();
    std::vector<std::string> names;
    cfg::ListChExControllers(names);
    for (const std::string& name : names)
        cbb_ControllerType->addItem(Q(name));
}

// The order counts: Translate refills the lists, Show copies the card and settles the mode, and
// Refresh then selects entries in the filled lists.
void Tfm_Rxc_ChMux_GUI::showEvent(QShowEvent* event) {
    Translate();
    presenter_.Show();
    Refresh();
    QDialog::showEvent(event);
}

// Redraws the common controls, then the page of the current mode. The hidden page is left as it is
// and gets redrawn when its mode is entered.
void Tfm_Rxc_ChMux_GUI::Refresh() {
    refreshing_ = true;
    const cfg::TRxc& card = presenter_.Work();
    cbb_ControllerType->setCurrentIndex(presenter_.TypeRow());
    // Ranges come before values, because setValue cuts a number to the range in force: with an old
    // maximum of 8, a count of 16 would show as 8.
    rzspnedt_PinNumber->setRange(1, presenter_.PinMax());
    rzspnedt_DataArrayNumber->setRange(1, presenter_.GroupMax());
    rzspnedt_PinNumber->setValue(card.OutputCount);
    rzspnedt_DataArrayNumber->setValue(card.DataGroupCount);
    rzspnedt_PinNumber->setEnabled(presenter_.CountsEditable());
    rzspnedt_DataArrayNumber->setEnabled(presenter_.CountsEditable());
    // The presenter can report up to item 7 for eight doors, but the list has four entries, so
    // larger splits show the last one.
    cbb_Output->setCurrentIndex(std::min(presenter_.SplitItem(), cbb_Output->count() - 1));
    edt_CardWidth->setText(QString::number(card.Width));
    edt_CardHeight->setText(QString::number(card.Height));
    edt_ScanMode->setText("1/" + QString::number(presenter_.Scan()));
    edt_Cableorder->setText(Q(presenter_.CableOrderName()));
    const bool horizontal = presenter_.Horizontal();
    grp_OutputParas->setTitle(horizontal ? Tr("Width of data group") : Tr("Height of data group"));
    const int doors = presenter_.DoorBoxes();
    grp_OutputParas->setVisible(doors > 0);
    // Boxes without a door are filled too and get width 0, so that no width of an earlier card
    // stays behind in a hidden box.
    for (int i = 0; i < 8; ++i) {
        lbl_Output[static_cast<std::size_t>(i)]->setText(
            horizontal ? Tr(kColumns[static_cast<std::size_t>(i)]) : Tr(kRows[static_cast<std::size_t>(i)]));
        lbl_Output[static_cast<std::size_t>(i)]->setVisible(i < doors);
        rzspnedt_Output[static_cast<std::size_t>(i)]->setVisible(i < doors);
        rzspnedt_Output[static_cast<std::size_t>(i)]->setValue(presenter_.DoorWidth(i));
    }
    lbl_SplitInfo->setText(Q(presenter_.SplitInfo()));
    lbl_OutputGroupInfo->setText(Q(presenter_.OutputGroupInfo()));
    const bool standard = presenter_.StandardMode();
    // The two buttons exclude each other, and a checked one cannot be unchecked by
    // setChecked(false). The call that passes true does the switch.
    radbtn_Graphical->setChecked(standard);
    radbtn_Advanced->setChecked(!standard);
    pgcntrl_ChMux->setCurrentIndex(standard ? 0 : 1);
    chk_ReverseChannel->setVisible(standard);
    chk_ReverseChannel->setChecked(card.GroupReverseOrd);
    pnl_Interfacechannel->setVisible(standard);
    lbl_CheckMessage->setVisible(standard);
    lbl_Versionprompt->setVisible(standard);
    // Cleared before the page is redrawn, since RefreshGrid and RefreshTable set and clear the
    // flag themselves and do not nest.
    refreshing_ = false;
    if (standard)
        RefreshGrid();
    else
        RefreshTable();
}

// Redraws the strips, the arrow, the J buttons and the D buttons. Handlers that leave the counts
// and the mode alone call it directly instead of Refresh.
void Tfm_Rxc_ChMux_GUI::RefreshGrid() {
    refreshing_ = true;
    const bool horizontal = presenter_.Horizontal();
    static constexpr std::array<const char16_t*, 4> kArrows = {u"\u2192", u"\u2190", u"\u2193", u"\u2191"};
    // The cascade direction indexes the arrows: right, left, down, up. A value past the fourth
    // shows no arrow.
    img_CableOrder->setText(presenter_.RouteSeq() < kArrows.size()
                                ? QString::fromUtf16(kArrows[presenter_.RouteSeq()])
                                : QString());
    img_CableOrder->adjustSize();
    img_CableOrder->raise();
    advstrngrd_OutputSwap->setRowCount(presenter_.Rows());
    advstrngrd_OutputSwap->setColumnCount(presenter_.Cols());
    for (int r = 0; r < presenter_.Rows(); ++r) {
        // Strips are 136 wide and 86 high when the cascade is horizontal, and the other way round
        // when it is vertical.
        advstrngrd_OutputSwap->setRowHeight(r, horizontal ? 86 : 136);
        for (int c = 0; c < presenter_.Cols(); ++c) {
            QString text = Q(presenter_.CellText({c, r}));
            // CellText separates its lines with a carriage return, and the cell needs a line feed
            // to break the text.
            text.replace('\r', '\n');
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignCenter);
            // The table owns the item and deletes the one it replaces, so redrawing does not pile
            // up items.
            advstrngrd_OutputSwap->setItem(r, c, item);
        }
    }
    for (int c = 0; c < presenter_.Cols(); ++c)
        advstrngrd_OutputSwap->setColumnWidth(c, horizontal ? 136 : 86);
    const int outputs = presenter_.Work().OutputCount;
    const auto marked = presenter_.MarkedInterface();
    for (int k = 1; k <= 16; ++k) {
        QToolButton* pin = btn_PinJ[static_cast<std::size_t>(k - 1)];
        pin->setVisible(k <= outputs);
        // With no strip selected `marked` is empty and every button is unchecked.
        pin->setChecked(marked && *marked == k);
    }
    grp_InterfaceNum->setEnabled(presenter_.InterfaceGroupEnabled());
    const std::vector<int> order = presenter_.DataArrayOrder();
    constexpr std::array<int, 4> kSlots = {1, 24, 47, 70};
    // Places each D button by its rank in the order. For three reversed groups the order is 3, 2,
    // 1, 4: D3 goes to x = 1, D2 to 24, D1 to 47, and D4 is hidden.
    for (std::size_t slot = 0; slot < order.size() && slot < kSlots.size(); ++slot) {
        QToolButton* button = btn_DataArray[static_cast<std::size_t>(order[slot] - 1)];
        button->move(kSlots[slot], 1);
        button->setVisible(order[slot] <= presenter_.Work().DataGroupCount);
    }
    refreshing_ = false;
}

// Replaces the whole table with the presenter's numbers, so text typed since the last ReadTable is
// lost.
void Tfm_Rxc_ChMux_GUI::RefreshTable() {
    refreshing_ = true;
    const auto& table = presenter_.Table();
    advstrngrd_ChMux->setRowCount(static_cast<int>(table.size()));
    advstrngrd_ChMux->setHorizontalHeaderLabels({Tr("Swap")});
    QStringList names;
    for (std::size_t i = 0; i < table.size(); ++i) {
        names << Tr("Output") + " " + QString::number(i + 1);
        advstrngrd_ChMux->setItem(static_cast<int>(i), 0, new QTableWidgetItem(Q(table[i])));
    }
    advstrngrd_ChMux->setVerticalHeaderLabels(names);
    // The numbers can be typed over only while manual setting is ticked; otherwise they change
    // through the checkboxes and Reset.
    advstrngrd_ChMux->setEditTriggers(presenter_.ManualEditing() ? QAbstractItemView::AllEditTriggers
                                                                 : QAbstractItemView::NoEditTriggers);
    chk_OddEven->setChecked(presenter_.OddEven());
    chk_AdvancedReverseOrder->setChecked(presenter_.ReverseOrder());
    chk_Custom->setChecked(presenter_.ManualEditing());
    refreshing_ = false;
}

// Copies the typed cells into the presenter. In the standard mode it does nothing, since the
// strips hold the mapping then and the table may be out of date.
void Tfm_Rxc_ChMux_GUI::ReadTable() {
    if (presenter_.StandardMode()) return;
    auto& table = presenter_.Table();
    for (int r = 0; r < advstrngrd_ChMux->rowCount() && r < static_cast<int>(table.size()); ++r) {
        const QTableWidgetItem* item = advstrngrd_ChMux->item(r, 0);
        // A cell without an item counts as empty text.
        table[static_cast<std::size_t>(r)] = item != nullptr ? item->text().toStdString() : std::string();
    }
}

void Tfm_Rxc_ChMux_GUI::btn_OKClick() {
    ReadTable();
    // When Ok returns false the dialog stays open with the user's entries, so they can be
    // corrected.
    if (presenter_.Ok()) accept();
}

}  // namespace kav::cfgwin

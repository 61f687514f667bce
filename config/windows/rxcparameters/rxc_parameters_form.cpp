/*
 * Puts the receiving-card dialog on screen and leaves its decisions to the presenter. Data goes
 * round in a loop: ShowBoxes and ShowButtons copy the presenter's state into the widgets,
 * ReadBoxes brings the spin box values back, and the click handlers sit between the two. SetInput
 * has to come before the dialog is shown, since showEvent starts the boxes from that input. A
 * handler whose presenter call looks at the sizes runs ReadBoxes first, because the presenter sees
 * its own TRxcBoxes and not the widgets.
 */
#include "config/windows/rxcparameters/rxc_parameters_form.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/widgets/spinedit/spin_edit_ex.h"
#include "config/windows/channelmapping/channel_mapping_form.h"
#include "config/windows/outputoffset/output_offset_form.h"
#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"

namespace kav::cfgwin {
namespace {

using win::Tr;

// With keyboard tracking off, valueChanged is not emitted for each typed digit, so typing 128 does
// not report 1 and 12 on the way. The parent owns the box.
QSpinBox* Box(QWidget* parent, int low, int high) {
    auto* box = new cfgui::TRzSpinEditEx(parent);
    box->setRange(low, high);
    box->setKeyboardTracking(false);
    return box;
}

}  // namespace

Tfm_Rxc_Parameters::Tfm_Rxc_Parameters(cfg::TTx& tx, win::Prompter& prompter, TComplexListHost& host,
                                       cfg::PortCountLookup portCount, QWidget* parent)
    : QDialog(parent), tx_(tx), prompter_(prompter), presenter_(tx, prompter, host, std::move(portCount)) {
    rzspnedt_RxcNo = Box(this, 1, 4096);
    rzspnedt_X = Box(this, 0, 4096);
    rzspnedt_Y = Box(this, 0, 4096);
    // The lower bounds 8 and 4 match the minima that the presenter's Ok() applies. The upper
    // bounds hold only until ShowBoxes sets the limits from the input.
    rzspnedt_Width = Box(this, 8, 1024);
    rzspnedt_Height = Box(this, 4, 1024);
    rzspnedt_Width->installEventFilter(this);
    rzspnedt_Height->installEventFilter(this);
    grpbx_TxcLst = new QGroupBox(this);
    grpbx_PortLst = new QGroupBox(this);
    auto* txcs = new QHBoxLayout(grpbx_TxcLst);
    auto* ports = new QHBoxLayout(grpbx_PortLst);
    for (int i = 0; i < 4; ++i) {
        auto* txc = new QToolButton(grpbx_TxcLst);
        txc->setText(QString::number(i + 1));
        txc->setCheckable(true);
        txcs->addWidget(txc);
        spnbtn_Txc[static_cast<std::size_t>(i)] = txc;
        // i is captured by value, so each button keeps its own zero-based index: the one labelled
        // 3 passes 2. A second click on a pressed button unchecks it, and ShowButtons checks it
        // again from the presenter's state.
        connect(txc, &QToolButton::clicked, this, [this, i] {
            presenter_.PressTxc(i);
            ShowButtons();
        });
        auto* port = new QToolButton(grpbx_PortLst);
        port->setText(QString::number(i + 1));
        port->setCheckable(true);
        ports->addWidget(port);
        spnbtn_Port[static_cast<std::size_t>(i)] = port;
        connect(port, &QToolButton::clicked, this, [this, i] {
            presenter_.PressPort(i);
            ShowButtons();
        });
    }
    spbtn_Offset = new QToolButton(this);
    spbtn_Swap = new QToolButton(this);
    btn_OK = new QPushButton(this);
    btn_Cancel = new QPushButton(this);

    auto* boxes = new QFormLayout;
    boxes->addRow(Tr("No."), rzspnedt_RxcNo);
    boxes->addRow(Tr("X"), rzspnedt_X);
    boxes->addRow(Tr("Y"), rzspnedt_Y);
    boxes->addRow(Tr("Width"), rzspnedt_Width);
    boxes->addRow(Tr("Height"), rzspnedt_Height);
    auto* tools = new QHBoxLayout;
    tools->addWidget(spbtn_Offset);
    tools->addWidget(spbtn_Swap);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_OK);
    buttons->addWidget(btn_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(grpbx_TxcLst);
    layout->addWidget(grpbx_PortLst);
    layout->addLayout(tools);
    layout->addLayout(buttons);

    connect(spbtn_Offset, &QToolButton::clicked, this, [this] { spbtn_OffsetClick(); });
    connect(spbtn_Swap, &QToolButton::clicked, this, [this] { spbtn_SwapClick(); });
    connect(btn_OK, &QPushButton::clicked, this, [this] { btn_OKClick(); });
    // close() leads to closeEvent, where the presenter drops a pending card.
    connect(btn_Cancel, &QPushButton::clicked, this, [this] { close(); });
    // Needs all the widgets to exist. The mode is still the default Add_Mode here, so showEvent
    // translates again to get the right text on btn_OK.
    Translate();
}

void Tfm_Rxc_Parameters::SetInput(const TRxcParametersInput& input) {
    presenter_.SetInput(input);
}

void Tfm_Rxc_Parameters::SetTxcAndPortButtonStatus(int txcord, int portord) {
    presenter_.SetTxcAndPortButtonStatus(txcord, portord);
    ShowButtons();
}

// The presenter's Show() has to run before ShowBoxes, because it fills the boxes that are then
// copied into the widgets.
void Tfm_Rxc_Parameters::showEvent(QShowEvent* event) {
    Translate();
    presenter_.Show();
    ShowBoxes();
    ShowButtons();
    QDialog::showEvent(event);
}

void Tfm_Rxc_Parameters::Translate() {
    setWindowTitle(Tr("Receiver card parameters"));
    grpbx_TxcLst->setTitle(Tr("Send card"));
    grpbx_PortLst->setTitle(Tr("Net port"));
    spbtn_Offset->setText(Tr("Output offset"));
    spbtn_Swap->setText(Tr("Data group expansion"));
    spbtn_Swap->setToolTip(Tr("Output swap"));
    btn_Cancel->setText(Tr("Close"));
    const bool adding = presenter_.Input().mode == TEditMode::Add_Mode;
    btn_OK->setText(adding ? Tr("Add") : Tr("OK"));
}

// Once the presenter has let go of its card, LeaveSizeBox accepts any size, so a size box that
// loses the focus later raises no load message.
void Tfm_Rxc_Parameters::closeEvent(QCloseEvent* event) {
    presenter_.Close();
    QDialog::closeEvent(event);
}

// The maxima are set before the values because setValue clips to the current range: with an old
// maximum of 512, a width of 768 would end up as 512. Raising a limit to at least 8 or 4 keeps
// setMaximum from pulling the minimum down with it, so a maxWidth of 0 gives the range 8 to 8.
void Tfm_Rxc_Parameters::ShowBoxes() {
    rzspnedt_Width->setMaximum(static_cast<int>(std::max<std::uint32_t>(presenter_.Input().maxWidth, 8)));
    rzspnedt_Height->setMaximum(static_cast<int>(std::max<std::uint32_t>(presenter_.Input().maxHeight, 4)));
    const TRxcBoxes& b = presenter_.Boxes();
    rzspnedt_RxcNo->setValue(static_cast<int>(b.no));
    rzspnedt_X->setValue(static_cast<int>(b.x));
    rzspnedt_Y->setValue(static_cast<int>(b.y));
    rzspnedt_Width->setValue(static_cast<int>(b.width));
    rzspnedt_Height->setValue(static_cast<int>(b.height));
}

// The casts to unsigned keep the values as they are, since no box has a negative lower bound.
void Tfm_Rxc_Parameters::ReadBoxes() {
    TRxcBoxes& b = presenter_.Boxes();
    b.no = static_cast<std::uint32_t>(rzspnedt_RxcNo->value());
    b.x = static_cast<std::uint32_t>(rzspnedt_X->value());
    b.y = static_cast<std::uint32_t>(rzspnedt_Y->value());
    b.width = static_cast<std::uint32_t>(rzspnedt_Width->value());
    b.height = static_cast<std::uint32_t>(rzspnedt_Height->value());
}

// An empty TxcDown() or PortDown() equals no index, so that row then shows no pressed button. With
// PortButtons() at 2, the port buttons 1 and 2 stay visible and 3 and 4 are hidden.
void Tfm_Rxc_Parameters::ShowButtons() {
    const bool shown = presenter_.GroupsShown();
    grpbx_TxcLst->setVisible(shown);
    grpbx_PortLst->setVisible(shown);
    for (int i = 0; i < 4; ++i) {
        spnbtn_Txc[static_cast<std::size_t>(i)]->setVisible(i < presenter_.TxcButtons());
        spnbtn_Txc[static_cast<std::size_t>(i)]->setChecked(presenter_.TxcDown() == i);
        spnbtn_Port[static_cast<std::size_t>(i)]->setVisible(i < presenter_.PortButtons());
        spnbtn_Port[static_cast<std::size_t>(i)]->setChecked(presenter_.PortDown() == i);
    }
}

// When the load check refuses the size, the box takes the focus back with its text selected, so
// the next typing replaces the value. The event still goes on to the base class and is not
// swallowed here.
bool Tfm_Rxc_Parameters::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == rzspnedt_Width || watched == rzspnedt_Height)) {
        ReadBoxes();
        auto* box = static_cast<QSpinBox*>(watched);
        if (!presenter_.LeaveSizeBox(box == rzspnedt_Width)) {
            box->selectAll();
            box->setFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Card() is null when, for example, Modi_Mode was given a row outside the screen's list; there is
// then nothing to open.
void Tfm_Rxc_Parameters::spbtn_OffsetClick() {
    cfg::TRxc* card = presenter_.Card();
    if (card == nullptr) return;
    Tfm_DataOffset dialog(presenter_.Screen(), presenter_.Input().scan, *card, prompter_, this);
    dialog.setWindowIcon(windowIcon());
    dialog.exec();
}

void Tfm_Rxc_Parameters::spbtn_SwapClick() {
    ReadBoxes();
    cfg::TRxc* card = presenter_.Card();
    if (card == nullptr || !presenter_.CheckDataGroupExpansion()) return;
    // The mapping dialog works on a copy that carries the sizes now in the boxes, which the card
    // itself does not get before OK.
    cfg::TRxc copy;
    copy.Assign(*card);
    copy.Width = presenter_.Boxes().width;
    copy.Height = presenter_.Boxes().height;
    Tfm_Rxc_ChMux_GUI dialog(prompter_, this);
    dialog.setWindowIcon(windowIcon());
    dialog.SetInputs(&presenter_.Screen(), presenter_.Input().scan, &copy);
    dialog.exec();
    presenter_.ApplyChannelMapping(copy, dialog.m_bApplyAll());
    // ApplyChannelMapping may have changed maxWidth and maxHeight, so the spin boxes need their
    // new limits, and a value above them is clipped.
    ShowBoxes();
}

void Tfm_Rxc_Parameters::btn_OKClick() {
    ReadBoxes();
    if (presenter_.Ok()) {
        accept();
        return;
    }
    // Reached while adding: the dialog stays open, and the boxes show the next card number with
    // the geometry unchanged.
    ShowBoxes();
}

}  // namespace kav::cfgwin

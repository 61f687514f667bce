/*
 * Builds and runs the page on which the receiving cards of a screen are laid out and tied to
 * sending cards and ports. The presenter holds the data and the rules: handlers pass user actions
 * to it, and Refresh then fills the widgets from it again. InitFrameInfo picks the screen and
 * replaces the presenter when the configuration has been exchanged. The standard grid and the
 * complex list are two panels of one stack, and a separate preview window can show the connection
 * diagram. The flag refreshing_ keeps values written by the page itself from being taken for user
 * input.
 */
#include "config/windows/rxcconnection/rxc_connection_page.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/menubutton/menu_button.h"
#include "config/api/library_state.h"
#include "config/link/loadareas/load_areas.h"
#include "config/model/common/host_callbacks.h"
#include "config/model/screen/format_text.h"
#include "config/model/screen/rxc_load.h"
#include "config/widgets/spinedit/spin_edit_ex.h"
#include "config/widgets/teardown/form_teardown.h"
#include "config/windows/channelmapping/channel_mapping_form.h"
#include "config/windows/channelmux/ch_mux_form.h"
#include "config/windows/connectionhelp/connection_help.h"
#include "config/windows/outputoffset/output_offset_form.h"
#include "config/windows/previewscreen/preview_screen.h"
#include "config/windows/rxcconnection/standard_grid_view.h"
#include "config/windows/rxcparameters/rxc_parameters_form.h"
#include "platform/win/gettext.h"
#include "platform/win/qt_prompter.h"
#include "platform/win/qt_text.h"

namespace kav::cfgwin {
namespace {

using win::Tr;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The same index picks a pattern, its caption in kPatternNames and its button, so both arrays must
// keep the same order and length. Custom has no button.
constexpr std::array<cfg::Rxc_Sort, 10> kPatterns = {cfg::R_B_Z,  cfg::L_B_Z, cfg::R_T_Z, cfg::L_T_Z,
                                                     cfg::R_B_N,  cfg::R_T_N, cfg::L_B_N, cfg::L_T_N,
                                                     cfg::R_L_ZF, cfg::L_R_ZF};
constexpr std::array<const char*, 10> kPatternNames = {"Z1", "Z2", "Z3", "Z4",  "N1",
                                                       "N2", "N3", "N4", "ZF1", "ZF2"};

QSpinBox* Box(QWidget* parent, int low, int high) {
    auto* box = new cfgui::TRzSpinEditEx(parent);
    box->setRange(low, high);
    // Without keyboard tracking, typed digits raise valueChanged when the entry is finished, not
    // at each key. Typing 128 therefore doesn't apply 1 and 12 on the way, which would change the
    // cards twice for nothing.
    box->setKeyboardTracking(false);
    return box;
}

// A tool button at least 28 pixels wide that is never made narrower than its caption: a row too
// wide for the window makes the page scroll rather than cut the captions.
class TCaptionButton : public QToolButton {
  public:
    using QToolButton::QToolButton;
    QSize sizeHint() const override {
        QSize size = QToolButton::sizeHint();
        size.setWidth(std::max(size.width(), kMinButtonWidth));
        return size;
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

  private:
    static constexpr int kMinButtonWidth = 28;
};

QToolButton* Button(QWidget* parent, bool checkable = false) {
    auto* button = new TCaptionButton(parent);
    button->setCheckable(checkable);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// The environment's prompter takes precedence. Otherwise a Qt prompter is made and kept in `own`,
// which has to live as long as the returned reference is used.
win::Prompter& PrompterOf(const TConfigPageContext& context, std::unique_ptr<win::QtPrompter>& own,
                          QWidget* page) {
    if (context.state.environment.prompter) return *context.state.environment.prompter;
    own = std::make_unique<win::QtPrompter>(page);
    return *own;
}

}  // namespace

Tfrm_Rxcs_Connection::Tfrm_Rxcs_Connection(const TConfigPageContext& context, QWidget* parent)
    : TConfigPage(parent), context_(context) {
    // The prompter has to be set before MakePresenter, which dereferences it for the presenter.
    prompter_ = &PrompterOf(context_, ownPrompter_, this);
    MakePresenter();

    lbl_Caption = new QLabel(this);
    QFont captionFont = lbl_Caption->font();
    captionFont.setBold(true);
    lbl_Caption->setFont(captionFont);
    radbtn_Standard = new QRadioButton(this);
    radbtn_Complex = new QRadioButton(this);
    chk_ConnectionGUI = new QCheckBox(this);
    chk_CopyScreenEnable = new QCheckBox(this);
    rzspnedt_CopyScreenCount = Box(this, 1, 16);
    lbl_Screens = new QLabel(this);
    pnl_Panels = new QStackedWidget(this);
    // The order counts: the standard panel must become page 0 of the stack and the complex panel
    // page 1, because Refresh switches by these indexes. BuildToolBar comes last since it attaches
    // a context menu to the complex table.
    BuildStandardPanel();
    BuildComplexPanel();
    BuildToolBar();

    auto* head = new QHBoxLayout;
    head->addWidget(radbtn_Standard);
    head->addWidget(radbtn_Complex);
    head->addSpacing(16);
    head->addWidget(chk_ConnectionGUI);
    head->addSpacing(16);
    head->addWidget(chk_CopyScreenEnable);
    head->addWidget(rzspnedt_CopyScreenCount);
    head->addWidget(lbl_Screens);
    head->addStretch();
    auto* tools = new QHBoxLayout;
    tools->addWidget(btn_Setup);
    tools->addWidget(Menubtn_Setup);
    tools->addWidget(lbl_Skip);
    tools->addWidget(rzspnedt_SkipRxc);
    tools->addWidget(lbl_Cards);
    tools->addWidget(btn_AllScreen);
    tools->addWidget(btn_RxcSetup);
    tools->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_Caption);
    layout->addLayout(head);
    layout->addWidget(pnl_Panels, 1);
    layout->addLayout(tools);

    Connect();
    Translate();
}

Tfrm_Rxcs_Connection::~Tfrm_Rxcs_Connection() {
    // The handlers use members such as presenter_, which are destroyed before the child widgets
    // that Qt deletes in the base destructor. This call therefore comes first, while the members
    // still exist.
    cfgui::DetachChildSignals(*this);
    // The window goes with its pages: a diagram still open hands the screen output back at once.
    if (preview_) {
        // The window is destroyed before the notice goes out, the reverse of ShowDiagram, which
        // sends its notice before it creates the window.
        preview_.reset();
        const link::TCommunication& link = *context_.state.link;
        cfg::NotifyHostLinkUse(1, 1, link.Tx_Mode, link.tagPcap.AdapterID);
    }
}

void Tfrm_Rxcs_Connection::MakePresenter() {
    api::LibraryState& state = context_.state;
    // These pointers record what the presenter was built on. InitFrameInfo compares them with the
    // current state to see whether a new presenter is needed; they are not used to reach the
    // objects.
    madeForTx_ = state.tx.get();
    madeForScans_ = state.scanLibrary.get();
    // Without the library's link and worker the page has nothing to work on.
    if (!state.tx || !state.link || !state.guard || !state.worker) {
        // An old presenter must not survive here, as it was built on objects that may be gone. The
        // page is disabled as well, because the handlers use presenter_ without testing it.
        presenter_.reset();
        setEnabled(false);
        return;
    }
    setEnabled(true);
    // Takes the place of a scan library that isn't loaded. It is static so that it outlives the
    // presenter that receives it.
    static const cfg::ScanJson kNoScanLibrary = cfg::ScanJson::object();
    presenter_ = std::make_unique<TRxcConnectionPresenter>(
        TRxcConnectionDeps{*state.tx, *state.link, *state.guard, *state.worker, *prompter_,
                           state.scanLibrary ? *state.scanLibrary : kNoScanLibrary, &state.blockWritten,
                           &cfg::CataloguePortCount, link::LibraryLoadLimits()});
}

void Tfrm_Rxcs_Connection::BuildStandardPanel() {
    auto* panel = new QWidget(pnl_Panels);
    rzspnedt_X = Box(panel, 0, 4096);
    rzspnedt_Y = Box(panel, 0, 1024);
    rzspnedt_ColCount = Box(panel, 0, TRxcConnectionPresenter::kMaxCols);
    // This is just the starting bound; Refresh sets the maximum again from the presenter's
    // MaxRows().
    rzspnedt_RowCount = Box(panel, 0, TRxcConnectionPresenter::kMaxRows);
    auto* sizes = new QHBoxLayout;
    for (auto [label, box] : {std::pair{"Right shift", rzspnedt_X}, std::pair{"Down shift", rzspnedt_Y},
                              std::pair{win::N_("Col count"), rzspnedt_ColCount},
                              std::pair{win::N_("Row count"), rzspnedt_RowCount}}) {
        auto* text = new QLabel(panel);
        // The untranslated caption is stored as the object name, and the label stays blank until
        // Translate looks it up there. This lets one loop fill all such labels again after a
        // change of language.
        text->setObjectName(label);
        sizes->addWidget(text);
        sizes->addWidget(box);
    }
    sizes->addStretch();
    auto* patterns = new QHBoxLayout;
    for (std::size_t i = 0; i < kPatterns.size(); ++i) {
        spnbtn_Patterns[i] = Button(panel, true);
        spnbtn_Patterns[i]->setText(kPatternNames[i]);
        patterns->addWidget(spnbtn_Patterns[i]);
    }
    spnbtn_Custom = Button(panel);
    spnbtn_Undo = Button(panel);
    spnbtn_Redo = Button(panel);
    spnbtn_Help = Button(panel);
    chk_ConnectLine = new QCheckBox(panel);
    patterns->addStretch();
    // The edit buttons have a row of their own: with the routing buttons they are wider than the
    // window in the languages with long captions.
    auto* edits = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{spnbtn_Custom, spnbtn_Undo, spnbtn_Redo, spnbtn_Help,
                                                      chk_ConnectLine})
        edits->addWidget(w);
    edits->addStretch();

    // The view asks for cell looks and connector chains through these callbacks. They read
    // presenter_ at the moment of the call, so they also follow a presenter that MakePresenter has
    // replaced. The Contains test gives a default look to a cell outside the grid, should the view
    // and the grid differ in size for a moment.
    advstrngrd_Standard = new TStandardGridView(
        [this](int row, int col) {
            const cfg::TRxcGrid& grid = presenter_->Grid();
            if (!grid.Contains(row, col)) return TCellLook{};
            return CellLook(grid.At(row, col), presenter_->Mode());
        },
        [this] { return ConnectorChains(presenter_->Grid()); }, panel);
    // The mouse events of an item view arrive at its viewport, so a filter on the view itself
    // wouldn't see the button release.
    advstrngrd_Standard->viewport()->installEventFilter(this);

    // The card box beside the grid.
    auto* card = new QWidget(panel);
    rzspnedt_RxcCardNo = Box(card, 1, 65536);
    rzspnedt_RxcWidth = Box(card, 8, 1024);
    rzspnedt_RxcHeight = Box(card, 4, 1024);
    // The size boxes are watched for focus as well as value: eventFilter reports entering and
    // leaving them to the presenter.
    rzspnedt_RxcWidth->installEventFilter(this);
    rzspnedt_RxcHeight->installEventFilter(this);
    spnbtn_SameWidth = Button(card, true);
    spnbtn_SameHeight = Button(card, true);
    spnbtn_ChMux = Button(card);
    spnbtn_Offset = Button(card);
    spnbtn_ChMux->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    spnbtn_Offset->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    chk_RxcEmpty = new QCheckBox(card);
    grp_Txc = new QGroupBox(card);
    grp_Port = new QGroupBox(card);
    auto* txcs = new QHBoxLayout(grp_Txc);
    auto* ports = new QHBoxLayout(grp_Port);
    // Four buttons of each kind are always made; RefreshCardBox hides those beyond what the
    // sending device has.
    for (std::size_t i = 0; i < 4; ++i) {
        spnbtn_Txc[i] = Button(grp_Txc, true);
        spnbtn_Txc[i]->setText(QString::number(i + 1));
        txcs->addWidget(spnbtn_Txc[i]);
        spnbtn_Port[i] = Button(grp_Port, true);
        spnbtn_Port[i]->setText(QString::number(i + 1));
        ports->addWidget(spnbtn_Port[i]);
    }
    btn_GUI = new QPushButton(card);
    lbl_Info = new QLabel(card);
    lbl_Info->setWordWrap(true);
    img_Info = new QLabel(card);
    img_Info->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    auto* cardLayout = new QGridLayout(card);
    int row = 0;
    // A null third entry means that the row has no "=" button beside its box.
    for (auto [label, box, same] : {std::tuple{"No.", rzspnedt_RxcCardNo, static_cast<QToolButton*>(nullptr)},
                                    std::tuple{"Width", rzspnedt_RxcWidth, spnbtn_SameWidth},
                                    std::tuple{"Height", rzspnedt_RxcHeight, spnbtn_SameHeight}}) {
        auto* text = new QLabel(card);
        text->setObjectName(label);
        cardLayout->addWidget(text, row, 0);
        cardLayout->addWidget(box, row, 1);
        if (same != nullptr) cardLayout->addWidget(same, row, 2);
        ++row;
    }
    cardLayout->addWidget(spnbtn_ChMux, row++, 0, 1, 3);
    cardLayout->addWidget(spnbtn_Offset, row++, 0, 1, 3);
    cardLayout->addWidget(chk_RxcEmpty, row++, 0, 1, 3);
    cardLayout->addWidget(grp_Txc, row++, 0, 1, 3);
    cardLayout->addWidget(grp_Port, row++, 0, 1, 3);
    cardLayout->addWidget(btn_GUI, row++, 0, 1, 3);
    // The icon and the text share one row, so `row` steps on after the second of them. The loop
    // above used rows 0 to 2, the buttons and groups 3 to 8, and this pair takes 9. The empty row
    // 10 then gets the stretch and pushes everything up.
    cardLayout->addWidget(img_Info, row, 0, Qt::AlignTop);
    cardLayout->addWidget(lbl_Info, row++, 1, 1, 2);
    cardLayout->setRowStretch(row, 1);

    auto* body = new QHBoxLayout;
    body->addWidget(advstrngrd_Standard, 1);
    body->addWidget(card);
    auto* layout = new QVBoxLayout(panel);
    layout->addLayout(sizes);
    layout->addLayout(patterns);
    layout->addLayout(edits);
    layout->addLayout(body, 1);
    pnl_Panels->addWidget(panel);
}

void Tfrm_Rxcs_Connection::BuildComplexPanel() {
    auto* panel = new QWidget(pnl_Panels);
    advstrngrd_Complex = new QTableWidget(panel);
    // Cells can't be typed in; a card is changed through the parameter dialog, which works on the
    // screen's card and not on the cell texts.
    advstrngrd_Complex->setEditTriggers(QAbstractItemView::NoEditTriggers);
    advstrngrd_Complex->setSelectionBehavior(QAbstractItemView::SelectRows);
    advstrngrd_Complex->setSelectionMode(QAbstractItemView::SingleSelection);
    btn_Complex_Add = new QPushButton(panel);
    btn_Complex_Edit = new QPushButton(panel);
    btn_Complex_Delete = new QPushButton(panel);
    btn_Clear = new QPushButton(panel);
    lbl_ComplexInfo = new QLabel(panel);
    lbl_ComplexInfo->setWordWrap(true);
    img_ComplexInfo = new QLabel(panel);
    img_ComplexInfo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    auto* buttons = new QVBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{btn_Complex_Add, btn_Complex_Edit, btn_Complex_Delete, btn_Clear})
        buttons->addWidget(w);
    buttons->addWidget(img_ComplexInfo);
    buttons->addWidget(lbl_ComplexInfo);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(panel);
    layout->addWidget(advstrngrd_Complex, 1);
    layout->addLayout(buttons);
    pnl_Panels->addWidget(panel);
}

void Tfrm_Rxcs_Connection::BuildToolBar() {
    // Two buttons carry the same caption: this one loads directly, the other opens a menu of
    // ports. Refresh shows one of them at a time, depending on ShowPortMenu().
    btn_Setup = new QPushButton(this);
    Menubtn_Setup = new kav::common::MenuButton(this);
    pm_Setup = new QMenu(Menubtn_Setup);
    Menubtn_Setup->setMenu(pm_Setup);
    lbl_Skip = new QLabel(this);
    rzspnedt_SkipRxc = Box(this, 0, 4096);
    lbl_Cards = new QLabel(this);
    btn_AllScreen = new QPushButton(this);
    btn_RxcSetup = new kav::common::MenuButton(this);
    pm_Rxc = new QMenu(btn_RxcSetup);
    btn_RxcSetup->setMenu(pm_Rxc);
    advstrngrd_Complex->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(advstrngrd_Complex, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The same menu serves the button and a right click in the table. RefreshMenus disables it
        // while no card is selected, and it doesn't open then. For a scrolling widget Qt reports
        // the position relative to the viewport, hence the mapping from there.
        if (pm_Rxc->isEnabled()) pm_Rxc->exec(advstrngrd_Complex->viewport()->mapToGlobal(at));
    });
}

// Runs at construction and again in InitFrameInfo, so the texts follow a change of language
// without the page being rebuilt.
void Tfrm_Rxcs_Connection::Translate() {
    lbl_Caption->setText("  " + Tr("Receiver card connection(Front view screen)"));
    radbtn_Standard->setText(Tr("Standard connection"));
    radbtn_Complex->setText(Tr("Complex connection"));
    chk_ConnectionGUI->setText(Tr("Display connection diagram"));
    chk_CopyScreenEnable->setText(Tr("Copy screen"));
    lbl_Screens->setText(Tr("screens"));
    for (QLabel* label : findChildren<QLabel*>()) {
        // Labels without an object name are skipped here; they get their text by a line of their
        // own or, like lbl_Info, from a check result.
        if (!label->objectName().isEmpty()) label->setText(Tr(label->objectName().toUtf8().constData()));
    }
    for (std::size_t i = 0; i < kPatterns.size(); ++i)
        spnbtn_Patterns[i]->setToolTip(Q(PatternHint(kPatterns[i])));
    spnbtn_Custom->setText(Tr("Reset"));
    spnbtn_Undo->setText(Tr("Undo"));
    spnbtn_Redo->setText(Tr("Redo"));
    spnbtn_Help->setText(Tr("Operation guide"));
    chk_ConnectLine->setText(Tr("Display connector"));
    spnbtn_SameWidth->setText("=");
    spnbtn_SameHeight->setText("=");
    spnbtn_ChMux->setText(Tr("Output swap"));
    spnbtn_Offset->setText(Tr("Output offset"));
    chk_RxcEmpty->setText(Tr("Empty card"));
    grp_Port->setTitle(Tr("Net port"));
    btn_GUI->setText(Tr("Data group expansion"));
    btn_Complex_Add->setText(Tr("Add"));
    btn_Complex_Edit->setText(Tr("Edit"));
    btn_Complex_Delete->setText(Tr("Delete"));
    btn_Clear->setText(Tr("Clear"));
    btn_Setup->setText(Tr("Load to receiver card"));
    Menubtn_Setup->setText(Tr("Load to receiver card"));
    lbl_Skip->setText(Tr("Skip"));
    lbl_Cards->setText(Tr("cards"));
    btn_AllScreen->setText(Tr("Send backup parameters"));
    btn_AllScreen->setToolTip(
        Tr("'Send backup parameters' for 'Custom network port output' debug mode, debug all the screen "
           "parameters, the "
           "screen to send the overall backup parameters, user back from the screen to read the overall "
           "parameters."));
    btn_RxcSetup->setText(Tr("Load specified receiver card"));
}

win::WindowHandle Tfrm_Rxcs_Connection::ReportWindow() const {
    return context_.host.ReportWindow();
}

// Shows the screen with the given index. A missing configuration or an index out of range returns
// before anything is changed. The presenter is exchanged, if needed, before it is given the
// screen, and the widgets are filled last.
void Tfrm_Rxcs_Connection::InitFrameInfo(int screenIndex) {
    if (!context_.state.tx || screenIndex < 0 || screenIndex >= context_.state.tx->ScreenCount()) return;
    Translate();
    // The window may have put another configuration (an opened archive, a read-back) in place.
    if (madeForTx_ != context_.state.tx.get() || madeForScans_ != context_.state.scanLibrary.get())
        MakePresenter();
    // MakePresenter leaves no presenter when the link, guard or worker is missing, and the code
    // below, Refresh included, needs one.
    if (!presenter_) return;
    presenter_->InitFrameInfo(screenIndex);
    // InitComponent: the hints of the sending-card and port buttons.
    const bool processor = presenter_->Mode() == cfg::QIV_Mode;
    // The stored indexes start at 0 and the texts at 1: button 0 gets the hint for card 1 and port
    // 1.
    for (std::size_t i = 0; i < 4; ++i) {
        spnbtn_Txc[i]->setToolTip(QString::fromStdString(cfg::FormatText(
            win::_(processor ? "Video processor %d" : "Send card %d"), {std::to_string(i + 1)})));
        spnbtn_Port[i]->setToolTip(
            QString::fromStdString(cfg::FormatText(win::_("Port %d"), {std::to_string(i + 1)})));
    }
    grp_Txc->setTitle(processor ? Tr("Video processor") : Tr("Send card"));
    // Refresh sets the visibility of this box but not its value, so the count is loaded from the
    // link here.
    rzspnedt_SkipRxc->setValue(static_cast<int>(context_.state.link->SkipRxcCount));
    Refresh();
}

// Leaving is never refused, but the diagram doesn't stay open behind another page. The signal is
// blocked and CloseDiagram called directly, so the toggled handler doesn't run the same step as
// well.
bool Tfrm_Rxcs_Connection::CanLeave() {
    if (chk_ConnectionGUI->isChecked()) {
        const QSignalBlocker block(chk_ConnectionGUI);
        chk_ConnectionGUI->setChecked(false);
        CloseDiagram();
    }
    return true;
}

// Writes the presenter's state into the widgets of the panel in use. Setting a spin box raises
// valueChanged, whose handler would hand the value back to the presenter and end up here again;
// refreshing_ stops that.
void Tfrm_Rxcs_Connection::Refresh() {
    refreshing_ = true;
    const bool standard = presenter_->Standard();
    const cfg::TScreen& screen = presenter_->Screen();
    const cfg::Tx_Mode mode = presenter_->Mode();
    // setChecked doesn't emit clicked, and the handlers of these buttons and of the copy-screen
    // box listen to clicked, so they stay quiet here.
    radbtn_Standard->setChecked(standard);
    radbtn_Complex->setChecked(!standard);
    pnl_Panels->setCurrentIndex(standard ? 0 : 1);
    chk_CopyScreenEnable->setChecked(screen.CopyScreenEnable);
    rzspnedt_CopyScreenCount->setVisible(screen.CopyScreenEnable);
    lbl_Screens->setVisible(screen.CopyScreenEnable);
    // The lowest value of the box is 1, so a stored count of 0 is shown as 1.
    rzspnedt_CopyScreenCount->setValue(std::max<int>(screen.CopyScreenCount, 1));
    // Tool bar by the sending device.
    Menubtn_Setup->setVisible(presenter_->ShowPortMenu());
    btn_Setup->setVisible(!presenter_->ShowPortMenu());
    for (QWidget* w : std::initializer_list<QWidget*>{rzspnedt_SkipRxc, lbl_Skip, lbl_Cards, btn_AllScreen})
        w->setVisible(presenter_->ShowSkip());
    RefreshMenus();
    if (standard) {
        grp_Txc->setVisible(mode != cfg::Nic_Mode);
        grp_Port->setVisible(mode != cfg::Nic_Mode);
        rzspnedt_X->setValue(static_cast<int>(screen.X));
        rzspnedt_Y->setValue(static_cast<int>(screen.Y));
        rzspnedt_ColCount->setValue(static_cast<int>(screen.ColCount));
        // The maximum goes first because a spin box cuts a value to its current range: with an old
        // maximum of 4, a row count of 6 would show as 4.
        rzspnedt_RowCount->setMaximum(presenter_->MaxRows());
        rzspnedt_RowCount->setValue(static_cast<int>(screen.RowCount));
        for (std::size_t i = 0; i < kPatterns.size(); ++i)
            spnbtn_Patterns[i]->setChecked(screen.Sort == kPatterns[i]);
        // With Custom no pattern button is down and the pointer is an arrow; the cross tells that
        // a pattern is ready for dragging over cards.
        advstrngrd_Standard->setCursor(screen.Sort == cfg::Custom ? Qt::ArrowCursor : Qt::CrossCursor);
        spnbtn_Undo->setEnabled(presenter_->History().CanUndo());
        spnbtn_Redo->setEnabled(presenter_->History().CanRedo());
        RefreshGrid();
        RefreshCardBox();
    } else {
        RefreshComplex();
    }
    refreshing_ = false;
}

void Tfrm_Rxcs_Connection::RefreshMenus() {
    // Clearing deletes the actions the menu owns together with their connections, so repeated
    // refreshes don't pile up handlers.
    pm_Setup->clear();
    for (const cfg::MenuItemData& item : presenter_->PortMenu()) {
        QAction* action = pm_Setup->addAction(Q(item.Caption));
        action->setObjectName(Q(item.Name));
        // The handler runs long after `item` is gone, so the two indexes are copied and captured
        // by value.
        const int txc = item.Index1;
        const int port = item.Index2;
        connect(action, &QAction::triggered, this,
                [this, txc, port] { presenter_->LoadFromPort(txc, port, ReportWindow()); });
    }
    pm_Rxc->clear();
    for (const cfg::MenuItemData& item : presenter_->CopyScreenMenu()) {
        QAction* action = pm_Rxc->addAction(Q(item.Caption));
        action->setObjectName(Q(item.Name));
        const int copy = item.Index1;
        connect(action, &QAction::triggered, this,
                [this, copy] { presenter_->LoadSelectedCard(copy, ReportWindow()); });
    }
    // The standard grid keeps an optional place, the complex list a row number where a negative
    // value means none.
    const bool selected =
        presenter_->Standard() ? presenter_->Selected().has_value() : presenter_->SelectedRow() >= 0;
    btn_RxcSetup->setEnabled(selected);
    pm_Rxc->setEnabled(selected);
}

void Tfrm_Rxcs_Connection::RefreshGrid() {
    const cfg::TRxcGrid& grid = presenter_->Grid();
    // Setting the current cell below would otherwise emit currentCellChanged and select the card
    // in the presenter once more.
    const QSignalBlocker block(advstrngrd_Standard);
    advstrngrd_Standard->SetGridSize(grid.RowCount(), grid.ColCount());
    advstrngrd_Standard->SetShowConnectors(chk_ConnectLine->isChecked());
    if (const auto place = presenter_->Selected()) {
        // The cell is set only if it isn't already the current one with a single selected range,
        // so an ordinary refresh doesn't rebuild the selection.
        if (advstrngrd_Standard->selectedRanges().size() != 1 ||
            advstrngrd_Standard->currentRow() != place->row ||
            advstrngrd_Standard->currentColumn() != place->col)
            advstrngrd_Standard->setCurrentCell(place->row, place->col);
    } else {
        advstrngrd_Standard->clearSelection();
    }
    // Cell looks come from callbacks, so the view can't notice that a card has changed; the
    // repaint has to be asked for.
    advstrngrd_Standard->viewport()->update();
}

void Tfrm_Rxcs_Connection::RefreshCardBox() {
    // This runs inside Refresh and also on its own from handlers. The former value is put back at
    // the end, since a plain false would end the guard of an outer Refresh too early.
    const bool was = refreshing_;
    refreshing_ = true;
    const cfg::TSizeLimits& limits = presenter_->Limits();
    // The floors 8 and 4 equal the minimums given to the boxes at creation. A smaller maximum
    // would make Qt pull the minimum down with it; a limit of 0 therefore gives a maximum width of
    // 8. The maximums are set before the values, which would otherwise be cut to the old range.
    rzspnedt_RxcWidth->setMaximum(static_cast<int>(std::max<std::uint32_t>(limits.maxWidth, 8)));
    rzspnedt_RxcHeight->setMaximum(static_cast<int>(std::max<std::uint32_t>(limits.maxHeight, 4)));
    rzspnedt_RxcWidth->setValue(static_cast<int>(presenter_->BoxWidth()));
    rzspnedt_RxcHeight->setValue(static_cast<int>(presenter_->BoxHeight()));
    // Without a selection the number and the empty mark keep what they last showed. A card without
    // a number has SetOrd 0 and appears as 1, the lowest value of the box.
    if (const auto place = presenter_->Selected()) {
        const cfg::TRxc& card = presenter_->Grid().At(*place);
        rzspnedt_RxcCardNo->setValue(static_cast<int>(std::max<std::uint32_t>(card.SetOrd, 1)));
        chk_RxcEmpty->setChecked(card.Empty);
    }
    spnbtn_SameWidth->setChecked(presenter_->SameWidth());
    spnbtn_SameHeight->setChecked(presenter_->SameHeight());
    spnbtn_SameWidth->setToolTip(presenter_->SameWidth()
                                     ? Tr("Receiver card in the current column width is the same")
                                     : Tr("Receiver card in the current column width custom"));
    spnbtn_SameHeight->setToolTip(presenter_->SameHeight()
                                      ? Tr("Receiver card in the current row height is the same")
                                      : Tr("Receiver card in the current row height custom"));
    const int txcs = std::min(presenter_->Tx().TxcCount(), 4);
    const int ports = presenter_->PortButtonCount();
    for (int i = 0; i < 4; ++i) {
        spnbtn_Txc[static_cast<std::size_t>(i)]->setVisible(i < txcs);
        // A click toggles a checkable button, so pressing the current one would release it.
        // Setting the state from the presenter puts it down again and releases the others.
        spnbtn_Txc[static_cast<std::size_t>(i)]->setChecked(static_cast<int>(presenter_->CurTxc()) == i);
        spnbtn_Port[static_cast<std::size_t>(i)]->setVisible(i < ports);
        spnbtn_Port[static_cast<std::size_t>(i)]->setChecked(static_cast<int>(presenter_->CurPort()) == i);
    }
    // None renews the text but leaves the colours of the size boxes as the last edit set them.
    RefreshInfo(presenter_->LastCheck(), TBoxColouring::None);
    refreshing_ = was;
}

// Shows a check result in the info labels of both panels, so it doesn't matter which one is
// visible; an empty text hides the warning icon. `colouring` says which size boxes may change:
// with Width, the width box turns red or is cleared and the height box keeps its colour.
void Tfrm_Rxcs_Connection::RefreshInfo(const cfg::TLoadCheck& check, TBoxColouring colouring) {
    lbl_Info->setText(Q(check.text));
    img_Info->setVisible(!check.text.empty());
    lbl_ComplexInfo->setText(Q(check.text));
    img_ComplexInfo->setVisible(!check.text.empty());
    if (colouring == TBoxColouring::Both || colouring == TBoxColouring::Width)
        rzspnedt_RxcWidth->setStyleSheet(check.widthRed ? "color: red" : "");
    if (colouring == TBoxColouring::Both || colouring == TBoxColouring::Height)
        rzspnedt_RxcHeight->setStyleSheet(check.heightRed ? "color: red" : "");
}

void Tfrm_Rxcs_Connection::RefreshComplex() {
    const cfg::TScreen& screen = presenter_->Screen();
    // With Nic_Mode there are 6 columns, otherwise 8, the first two being the sending card and the
    // port. Complex_ModiRxcGrid writes its cells in the same order, so a column added here must be
    // added there too.
    const bool nic = presenter_->Mode() == cfg::Nic_Mode;
    QStringList headers;
    if (nic) {
        headers << Tr("Rxc") << Tr("Right shift") << Tr("Down shift") << Tr("Width") << Tr("Height")
                << Tr("Offset/Swap");
    } else {
        headers << (presenter_->Mode() == cfg::QIV_Mode ? Tr("Video processor") : Tr("Send card"))
                << Tr("Net port") << Tr("No.") << Tr("Right shift") << Tr("Down shift") << Tr("Width")
                << Tr("Height") << Tr("Offset/Swap");
    }
    const QSignalBlocker block(advstrngrd_Complex);
    // clear() also removes the header texts but keeps the table's size, so the column count and
    // the labels are set again afterwards.
    advstrngrd_Complex->clear();
    advstrngrd_Complex->setColumnCount(static_cast<int>(headers.size()));
    advstrngrd_Complex->setHorizontalHeaderLabels(headers);
    const int own = screen.ScreenRxcCount();
    advstrngrd_Complex->setRowCount(own);
    for (int i = 0; i < own; ++i)
        Complex_ModiRxcGrid(i, screen.GetRxc(i));
    if (presenter_->SelectedRow() >= 0) advstrngrd_Complex->selectRow(presenter_->SelectedRow());
    RefreshInfo(presenter_->LastCheck(), TBoxColouring::None);
    RefreshMenus();
}

// The row has to exist before it is filled, because Complex_ModiRxcGrid ignores an index beyond
// the row count.
void Tfrm_Rxcs_Connection::Complex_AddRxcGrid(const cfg::TRxc& rxc) {
    const int row = advstrngrd_Complex->rowCount();
    advstrngrd_Complex->setRowCount(row + 1);
    Complex_ModiRxcGrid(row, rxc);
}

// Rewrites the whole row from the card. The table owns its items and deletes the ones being
// replaced, so this may be called repeatedly for the same row.
void Tfrm_Rxcs_Connection::Complex_ModiRxcGrid(int index, const cfg::TRxc& rxc) {
    if (index < 0 || index >= advstrngrd_Complex->rowCount()) return;
    QStringList cells;
    if (presenter_->Mode() == cfg::Nic_Mode) {
        cells << QString::number(rxc.SetOrd);
    } else {
        // Card and port are stored from 0 and shown from 1, while SetOrd is shown as it is: TxcOrd
        // 0, TxcPortOrd 1 and SetOrd 3 read 1, 2, 3.
        cells << QString::number(rxc.TxcOrd + 1) << QString::number(rxc.TxcPortOrd + 1)
              << QString::number(rxc.SetOrd);
    }
    cells << QString::number(rxc.X) << QString::number(rxc.Y) << QString::number(rxc.Width)
          << QString::number(rxc.Height);
    // Stays empty for a card with no data offset and a normal channel map; with both changed it
    // reads "Offset Swap" in the current language.
    QString marks;
    if (!rxc.Data_Offset_None) marks += Tr("Offset");
    if (!rxc.Rxc_ChMux().Normal) marks += (marks.isEmpty() ? "" : " ") + Tr("Swap");
    cells << marks;
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setTextAlignment(Qt::AlignCenter);
        advstrngrd_Complex->setItem(index, c, item);
    }
    advstrngrd_Complex->setVerticalHeaderItem(index, new QTableWidgetItem(QString::number(index + 1)));
}

// Lighter than AfterChange: it repaints the page and an open diagram but doesn't fill the widgets
// from the presenter again.
void Tfrm_Rxcs_Connection::ConnectionChanged() {
    update();
    if (chk_ConnectionGUI->isChecked()) ConnectionGUIChange();
}

// The usual end of a handler: the presenter must already hold the change, since both the widgets
// and the diagram are drawn from it.
void Tfrm_Rxcs_Connection::AfterChange() {
    Refresh();
    if (chk_ConnectionGUI->isChecked()) ConnectionGUIChange();
}

// Handlers call the presenter first and refresh second. Check boxes and radio buttons that change
// data use clicked, which code can't trigger through setChecked; the spin boxes use valueChanged
// and test refreshing_ instead.
void Tfrm_Rxcs_Connection::Connect() {
    connect(radbtn_Complex, &QRadioButton::clicked, this, [this] {
        // A click on the radio button that is already chosen still emits clicked; without this
        // test the switch to complex would run again.
        if (!presenter_->Standard()) return;
        presenter_->SwitchToComplex();
        AfterChange();
    });
    connect(radbtn_Standard, &QRadioButton::clicked, this, [this] {
        presenter_->SwitchToStandard();
        AfterChange();
    });
    connect(chk_ConnectionGUI, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            CloseDiagram();
            return;
        }
        ConnectionGUIChange();
        if (QGuiApplication::screens().size() > 1) {
            prompter_->Ask(
                {win::_("Detected the monitor mode of the computer is extended mode. If the LED screen can "
                        "not display the connection diagram, please set the monitor mode to copy mode!"),
                 win::_("Prompt"), win::PromptButtons::Ok, win::PromptIcon::Warning});
        }
    });
    connect(chk_CopyScreenEnable, &QCheckBox::clicked, this, [this](bool on) {
        presenter_->SetCopyScreenEnabled(on);
        AfterChange();
    });
    // editingFinished comes with Enter or loss of focus and not from setValue, so no test of
    // refreshing_ is needed. The count may still be pending while the box has focus, which
    // GridReleased takes into account.
    connect(rzspnedt_CopyScreenCount, &QSpinBox::editingFinished, this, [this] {
        presenter_->SetCopyScreenCount(rzspnedt_CopyScreenCount->value());
        AfterChange();
    });
    // Ties a spin box to one presenter call. `apply` is captured by value because the parameter is
    // gone once Connect returns, long before the first signal.
    const auto onValue = [this](QSpinBox* box, auto apply) {
        connect(box, &QSpinBox::valueChanged, this, [this, apply](int value) {
            if (refreshing_) return;
            apply(value);
            AfterChange();
        });
    };
    onValue(rzspnedt_X, [this](int v) { presenter_->SetShiftX(static_cast<std::uint32_t>(v)); });
    onValue(rzspnedt_Y, [this](int v) { presenter_->SetShiftY(static_cast<std::uint32_t>(v)); });
    onValue(rzspnedt_ColCount, [this](int v) { presenter_->SetColCount(v); });
    onValue(rzspnedt_RowCount, [this](int v) { presenter_->SetRowCount(v); });
    onValue(rzspnedt_SkipRxc, [this](int v) { presenter_->SetSkip(static_cast<std::uint32_t>(v)); });
    onValue(rzspnedt_RxcCardNo, [this](int v) { presenter_->SetCardNumber(static_cast<std::uint32_t>(v)); });
    // The colour is set here, before AfterChange runs. The refresh that follows passes None and so
    // keeps it.
    onValue(rzspnedt_RxcWidth, [this](int v) {
        presenter_->SetCardWidth(static_cast<std::uint32_t>(v));
        RefreshInfo(presenter_->LastCheck(), TBoxColouring::Width);
    });
    onValue(rzspnedt_RxcHeight, [this](int v) {
        presenter_->SetCardHeight(static_cast<std::uint32_t>(v));
        RefreshInfo(presenter_->LastCheck(), TBoxColouring::Height);
    });
    for (std::size_t i = 0; i < kPatterns.size(); ++i) {
        const cfg::Rxc_Sort pattern = kPatterns[i];
        // Refresh is enough here, without a redraw of the diagram. It also corrects the checkable
        // buttons, of which the clicked one has just toggled itself.
        connect(spnbtn_Patterns[i], &QToolButton::clicked, this, [this, pattern] {
            presenter_->ChoosePattern(pattern);
            Refresh();
        });
    }
    connect(spnbtn_Custom, &QToolButton::clicked, this, [this] {
        presenter_->ResetNumbers();
        advstrngrd_Standard->clearSelection();
        AfterChange();
    });
    connect(spnbtn_Undo, &QToolButton::clicked, this, [this] {
        presenter_->Undo();
        AfterChange();
    });
    connect(spnbtn_Redo, &QToolButton::clicked, this, [this] {
        presenter_->Redo();
        AfterChange();
    });
    connect(spnbtn_Help, &QToolButton::clicked, this, [this] { ShowConnectionHelp(this); });
    // This box is a display option of the view alone; the presenter isn't told, and RefreshGrid
    // reads the box again.
    connect(chk_ConnectLine, &QCheckBox::toggled, this,
            [this](bool on) { advstrngrd_Standard->SetShowConnectors(on); });
    connect(spnbtn_SameWidth, &QToolButton::clicked, this, [this] {
        presenter_->ToggleSameWidth();
        AfterChange();
    });
    connect(spnbtn_SameHeight, &QToolButton::clicked, this, [this] {
        presenter_->ToggleSameHeight();
        AfterChange();
    });
    connect(chk_RxcEmpty, &QCheckBox::clicked, this, [this](bool on) {
        presenter_->SetEmpty(on);
        AfterChange();
    });
    for (std::size_t i = 0; i < 4; ++i) {
        connect(spnbtn_Txc[i], &QToolButton::clicked, this, [this, i] {
            presenter_->SetCurTxc(static_cast<std::uint32_t>(i));
            RefreshCardBox();
        });
        connect(spnbtn_Port[i], &QToolButton::clicked, this, [this, i] {
            presenter_->SetCurPort(static_cast<std::uint32_t>(i));
            RefreshCardBox();
        });
    }
    // Moving the selection with the keyboard shows the card without numbering it.
    connect(advstrngrd_Standard, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        // Negative indexes mean that there is no current cell. A mouse press moves the current
        // cell too, so this handler runs before GridReleased deals with the release.
        if (refreshing_ || row < 0 || col < 0) return;
        presenter_->Select(cfg::TGridPlace{row, col});
        RefreshCardBox();
        RefreshMenus();
    });
    connect(spnbtn_ChMux, &QToolButton::clicked, this, [this] { spnbtn_ChMuxClick(); });
    connect(spnbtn_Offset, &QToolButton::clicked, this, [this] { spnbtn_OffsetClick(); });
    connect(btn_GUI, &QPushButton::clicked, this, [this] { btn_GUIClick(); });
    connect(advstrngrd_Complex, &QTableWidget::cellClicked, this, [this](int row, int) {
        presenter_->SelectRow(row);
        RefreshInfo(presenter_->LastCheck(), TBoxColouring::None);
        RefreshMenus();
        // The selected card is filled in another colour in the diagram, so a new selection calls
        // for a redraw.
        if (chk_ConnectionGUI->isChecked()) ConnectionGUIChange();
    });
    connect(advstrngrd_Complex, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // The edit handler works on the presenter's selected row, so the row has to be set first.
        presenter_->SelectRow(row);
        btn_Complex_EditClick();
    });
    connect(btn_Complex_Add, &QPushButton::clicked, this, [this] { btn_Complex_AddClick(); });
    connect(btn_Complex_Edit, &QPushButton::clicked, this, [this] { btn_Complex_EditClick(); });
    connect(btn_Complex_Delete, &QPushButton::clicked, this, [this] {
        // The page is refreshed only when the presenter returns true; the same goes for Clear.
        if (presenter_->DeleteSelectedRow()) AfterChange();
    });
    connect(btn_Clear, &QPushButton::clicked, this, [this] {
        if (presenter_->ClearAllCards()) AfterChange();
    });
    connect(btn_Setup, &QPushButton::clicked, this,
            [this] { presenter_->LoadToReceiverCard(ReportWindow()); });
    connect(btn_AllScreen, &QPushButton::clicked, this, [this] { presenter_->SendBackup(ReportWindow()); });
}

// Watches the grid's viewport for the button release and the two size boxes for focus changes. The
// filter swallows nothing itself: events go on to the base class, so the widgets still react in
// their normal way.
bool Tfrm_Rxcs_Connection::eventFilter(QObject* watched, QEvent* event) {
    if (watched == advstrngrd_Standard->viewport() && event->type() == QEvent::MouseButtonRelease) {
        GridReleased(static_cast<QMouseEvent*>(event));
    } else if (watched == rzspnedt_RxcWidth || watched == rzspnedt_RxcHeight) {
        const bool width = watched == rzspnedt_RxcWidth;
        if (event->type() == QEvent::FocusIn && !refreshing_) {
            presenter_->EnterSizeBox(width);
            RefreshInfo(presenter_->LastCheck(), TBoxColouring::None);
        } else if (event->type() == QEvent::FocusOut && !refreshing_ && presenter_->Selected()) {
            const cfg::TLoadCheck check = presenter_->LeaveSizeBox(width);
            advstrngrd_Standard->viewport()->update();
            RefreshInfo(check, width ? TBoxColouring::Width : TBoxColouring::Height);
            if (check.code == cfg::RxcLoad_Area) {
                auto* box = static_cast<QSpinBox*>(watched);
                // The focus is still on its way to another widget during this event, so taking it
                // back at once would interfere with that. The zero timer waits for the event loop,
                // and with `box` as its context the call is dropped if the box is deleted first.
                QTimer::singleShot(0, box, [box] {
                    box->setFocus();
                    box->selectAll();
                });
            }
        }
    }
    return TConfigPage::eventFilter(watched, event);
}

// Decides by button and selection what a release on the grid means: right cuts a cable at the
// cell, left on one cell clicks that card, and left after a drag over several cells routes the
// rectangle.
void Tfrm_Rxcs_Connection::GridReleased(QMouseEvent* event) {
    const QModelIndex at = advstrngrd_Standard->indexAt(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        if (!at.isValid()) return;
        presenter_->CutCable({at.row(), at.column()});
        AfterChange();
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    const auto ranges = advstrngrd_Standard->selectedRanges();
    // The presenter takes a single rectangle, so no selection or one made of several ranges is
    // ignored.
    if (ranges.size() != 1) return;
    const QTableWidgetSelectionRange& range = ranges.front();
    // A range of 1 x 2 gives 2 and is routed; 1 x 1 gives 1 and counts as a click.
    if (range.rowCount() * range.columnCount() >= 2) {
        presenter_->QuickRoute({range.topRow(), range.leftColumn(), range.bottomRow(), range.rightColumn()});
        // The presenter's selection is dropped along with the view's; otherwise RefreshGrid would
        // put the old cell back.
        presenter_->Select(std::nullopt);
        advstrngrd_Standard->clearSelection();
    } else {
        // Pending edits of the copy-screen count and the size boxes first.
        if (rzspnedt_CopyScreenCount->hasFocus())
            presenter_->SetCopyScreenCount(rzspnedt_CopyScreenCount->value());
        presenter_->ClickCell({range.topRow(), range.leftColumn()});
        // Another card may be in the box now, so both colours are taken from its check and none is
        // left over from the card before.
        RefreshInfo(presenter_->LastCheck(), TBoxColouring::Both);
    }
    AfterChange();
}

void Tfrm_Rxcs_Connection::spnbtn_ChMuxClick() {
    cfg::TRxc* card = presenter_->SelectedCard();
    // Without a selected card there is nothing to edit, and the reference passed to the dialog
    // needs a real card.
    if (card == nullptr) return;
    win::Prompter& prompter = *prompter_;
    Tfm_Rxc_ChMux dialog(presenter_->Screen(), *card, prompter, this);
    dialog.setWindowIcon(window()->windowIcon());
    // The grid holds the screen's cards while the page edits them: the presenter copies the order.
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Called after a cancel as well, but then with false, so ticking the box and cancelling
    // doesn't spread the map.
    presenter_->AfterOutputSwap(ok && dialog.presenter().m_bApplyAll);
    AfterChange();
}

void Tfrm_Rxcs_Connection::spnbtn_OffsetClick() {
    cfg::TRxc* card = presenter_->SelectedCard();
    if (card == nullptr) return;
    win::Prompter& prompter = *prompter_;
    Tfm_DataOffset dialog(presenter_->Screen(), presenter_->ScanObj(), *card, prompter, this);
    dialog.setWindowIcon(window()->windowIcon());
    // The result isn't tested: the presenter's follow-up and the refresh run however the dialog
    // was closed.
    dialog.exec();
    presenter_->AfterOutputOffset();
    AfterChange();
}

void Tfrm_Rxcs_Connection::btn_GUIClick() {
    cfg::TRxc* card = presenter_->SelectedCard();
    // The null test must stand first, since the size check reads the card. The check comes before
    // the dialog is built, so an unsuitable size never opens it.
    if (card == nullptr || !presenter_->CheckDataGroupExpansion(card->Width, card->Height)) return;
    win::Prompter& prompter = *prompter_;
    Tfm_Rxc_ChMux_GUI dialog(prompter, this);
    dialog.setWindowIcon(window()->windowIcon());
    // The dialog gets its screen, scan object and card here and not in the constructor, so this
    // must come before exec.
    dialog.SetInputs(&presenter_->Screen(), presenter_->ScanObj(), card);
    dialog.exec();
    presenter_->AfterChannelMapping(dialog.m_bApplyAll());
    AfterChange();
}

void Tfrm_Rxcs_Connection::btn_Complex_AddClick() {
    cfg::TScreen& screen = presenter_->Screen();
    win::Prompter& prompter = *prompter_;
    Tfm_Rxc_Parameters dialog(presenter_->Tx(), prompter, *this, &cfg::CataloguePortCount, this);
    dialog.setWindowIcon(window()->windowIcon());
    const cfg::TSizeLimits limits = cfg::ScreenSizeLimits(screen);
    // The new card is offered the next number, and -1 stands where the edit call passes the row.
    // With 3 cards on the screen the dialog starts at number 4.
    TRxcParametersInput input{TEditMode::Add_Mode,
                              presenter_->ScreenIndex(),
                              presenter_->ScanObj(),
                              limits.maxWidth,
                              limits.maxHeight,
                              static_cast<std::uint32_t>(screen.ScreenRxcCount() + 1),
                              -1};
    dialog.SetInput(input);
    const int own = screen.ScreenRxcCount();
    // The dialog starts on the sending card and port of the last card, so cards of one cable can
    // be added in a row; an empty screen starts at 0, 0.
    if (own > 0)
        dialog.SetTxcAndPortButtonStatus(static_cast<int>(screen.GetRxc(own - 1).TxcOrd),
                                         static_cast<int>(screen.GetRxc(own - 1).TxcPortOrd));
    else
        dialog.SetTxcAndPortButtonStatus(0, 0);
    dialog.exec();
    // The last row is selected whether or not a card was added, as the result of exec isn't looked
    // at.
    presenter_->SelectRow(screen.ScreenRxcCount() - 1);
    AfterChange();
}

void Tfrm_Rxcs_Connection::btn_Complex_EditClick() {
    cfg::TScreen& screen = presenter_->Screen();
    if (screen.ScreenRxcCount() == 0) return;
    // With no row selected the first one is edited; the return above makes sure that it exists.
    const int row = std::max(presenter_->SelectedRow(), 0);
    win::Prompter& prompter = *prompter_;
    Tfm_Rxc_Parameters dialog(presenter_->Tx(), prompter, *this, &cfg::CataloguePortCount, this);
    dialog.setWindowIcon(window()->windowIcon());
    const cfg::TSizeLimits limits = cfg::ScreenSizeLimits(screen);
    // The reference is used up before exec, so changes that the dialog makes to the card list
    // can't affect it.
    const cfg::TRxc& card = screen.GetRxc(row);
    dialog.SetInput({TEditMode::Modi_Mode, presenter_->ScreenIndex(), presenter_->ScanObj(), limits.maxWidth,
                     limits.maxHeight, card.SetOrd, row});
    dialog.SetTxcAndPortButtonStatus(static_cast<int>(card.TxcOrd), static_cast<int>(card.TxcPortOrd));
    dialog.exec();
    presenter_->SelectRow(row);
    AfterChange();
}

void Tfrm_Rxcs_Connection::ConnectionGUIChange() {
    // The test here makes the call harmless while the box is off, so no window can appear unasked.
    if (!chk_ConnectionGUI->isChecked()) return;
    ShowDiagram();
}

// Draws the connection picture from the presenter and shows it in the preview window. The window
// is created at the first call and reused until CloseDiagram, while the picture is drawn anew at
// each call.
void Tfrm_Rxcs_Connection::ShowDiagram() {
    const TDiagram diagram = presenter_->Diagram();
    if (diagram.width <= 0 || diagram.height <= 0) {
        // The window goes but the check box stays on, so the next change that gives the diagram a
        // size brings the window back.
        CloseDiagram();
        return;
    }
    const link::TCommunication& link = *context_.state.link;
    if (!preview_) {
        // The library takes the screen output before the window shows.
        cfg::NotifyHostLinkUse(0, 0, link.Tx_Mode, link.tagPcap.AdapterID);
        preview_ = std::make_unique<Tfm_PreviewScreen>(link.Tx_Mode, link.tagPcap.AdapterID);
    }
    const cfg::TScreen& screen = presenter_->Screen();
    // The window follows the screen's shift and the diagram's size at each call, as both may have
    // changed since it was created. The picture below is made in the same size.
    preview_->ChangeCoordinate(static_cast<int>(screen.X), static_cast<int>(screen.Y), diagram.width,
                               diagram.height);
    QImage picture(diagram.width, diagram.height, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    QFont font("Tahoma");
    font.setPointSize(12);
    font.setBold(true);
    painter.setFont(font);
    for (const TDiagramCard& card : diagram.cards) {
        const QRectF rect(card.rect.left, card.rect.top, card.rect.width, card.rect.height);
        painter.fillRect(rect, card.selected ? Qt::blue : Qt::black);
        painter.setPen(QPen(Qt::white, 1));
        // With a 1 pixel pen the right and bottom edges fall just outside the given rectangle.
        // Taking one off keeps the frame inside the card: for a card 64 wide at 0, the right edge
        // lies on column 63 and not on the neighbour.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        for (std::size_t i = 0; i < card.labels.size(); ++i) {
            // Labels stand 18 pixels apart with a margin of 2: the first starts at top + 2, the
            // second at top + 20. Each gets a rectangle as wide as the card less both margins.
            const QRectF line(rect.left() + 2, rect.top() + 2 + 18.0 * static_cast<double>(i),
                              rect.width() - 4, 18);
            painter.drawText(line, Qt::AlignLeft | Qt::AlignTop, Q(card.labels[i]));
        }
    }
    // The painter is ended before the image is handed on, so that the drawing is complete and
    // nothing still paints on it.
    painter.end();
    preview_->SetPicture(picture);
    preview_->show();
}

void Tfrm_Rxcs_Connection::CloseDiagram() {
    // Does nothing without a window, so callers needn't test. The host therefore hears of a
    // closing only if a window was really open, and only after it has been destroyed.
    if (!preview_) return;
    preview_.reset();
    // The window hands the screen output back to the host a moment later.
    context_.host.PreviewWindowClosed();
}

std::unique_ptr<TConfigPage> MakeRxcConnectionPage(const TConfigPageContext& context, QWidget* parent) {
    return std::make_unique<Tfrm_Rxcs_Connection>(context, parent);
}

}  // namespace kav::cfgwin

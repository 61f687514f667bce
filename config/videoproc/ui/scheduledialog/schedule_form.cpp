/*
 * Builds the modal schedule dialog and keeps its widgets in step with a presenter that holds the
 * state. A user action goes one way round: the task panel's controls are copied into the
 * presenter, one presenter method runs, and the whole view is written back to the widgets. Link
 * reports enter by a window message instead and also end in a full redraw. Dates and times cross
 * this border as day numbers with a day fraction, converted by the helpers at the top. The
 * opener's flags must be set before the dialog is shown, because showing it starts the presenter
 * and draws the first view.
 */
#include "config/videoproc/ui/scheduledialog/schedule_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "common/datetimebox/date_time_box.h"
#include "config/link/guard/link_guard.h"
#include "config/videoproc/ui/scheduledialog/schedule_dialog.h"
#include "config/videoproc/ui/scheme/scheme_painter.h"
#include "platform/win/qt_text.h"

namespace kav::vp {

namespace {

using win::Tr;

// One width for each of the five grid columns; the constructor's loop and the cell loop in
// ShowView count to the same five.
constexpr int kColumnWidths[] = {48, 100, 160, 80, 276};
// Monday is index 0, the same index that TakePanel passes to SetWeekDay and ShowView reads from
// weekDays. The texts stay untranslated here and go through Tr when the check boxes are made.
constexpr const char* kDayLabels[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                      "Friday", "Saturday", "Sunday"};
constexpr double kSecondsPerDay = 86400.0;

// Hands the widget back with its own type, so that creating, naming and storing it fit in one
// expression.
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Day 0 of a TDateTime. The whole part counts days from here and the fraction is the part of the
// day gone by: 45000.75 is 2023/03/15 at 18:00:00.
const QDate kDayZero(1899, 12, 30);

// Floor drops the time of day, so 45000.75 and 45000.0 give the same date.
QDate ToQDate(cfg::TDateTime t) {
    return kDayZero.addDays(static_cast<qint64>(std::floor(t)));
}
QTime ToQTime(cfg::TDateTime t) {
    // Rounded, not truncated, because most seconds have no exact binary fraction and could
    // otherwise come out one second early. A fraction within half a second of midnight rounds to
    // 86400, which the remainder turns into 00:00:00; the date from ToQDate does not move with it.
    const int seconds = static_cast<int>(std::lround((t - std::floor(t)) * kSecondsPerDay)) % 86400;
    return QTime(0, 0).addSecs(seconds);
}
// A whole number of days without a time part; the time travels separately through FromQTime.
cfg::TDateTime FromQDate(const QDate& d) {
    return static_cast<cfg::TDateTime>(kDayZero.daysTo(d));
}
// A fraction from 0 up to, but not including, 1: 06:00:00 is 21600 / 86400 = 0.25.
cfg::TDateTime FromQTime(const QTime& t) {
    return QTime(0, 0).secsTo(t) / kSecondsPerDay;
}

// Rebuilds the list from scratch on each redraw, with signals blocked so that the passing index
// changes reach no listener. An index past the end selects nothing: index 3 in a list of 3 items
// becomes -1. A negative index clears the selection as well.
void Fill(QComboBox* combo, const std::vector<std::string>& items, int index) {
    const QSignalBlocker block(combo);
    combo->clear();
    for (const std::string& item : items)
        combo->addItem(Q(item));
    combo->setCurrentIndex(index < combo->count() ? index : -1);
}

}  // namespace

TFQIV_Schedule::TFQIV_Schedule(TScheduleEnvironment environment, QWidget* parent)
    : QDialog(parent), guard_(environment.guard), presenter_(environment, 0) {
    // The handle belongs to the window that is bound to WM_SEND_STATUS at the end of this
    // constructor, which is how status messages sent to it reach OnStatus.
    presenter_.SetWindow(window_.handle());
    setObjectName("FQIV_Schedule");
    setWindowTitle(Tr("Schedule"));
    auto* column = new QVBoxLayout(this);

    auto* tools = new QHBoxLayout;
    rztb_Task_Add = Named(new QToolButton(this), "rztb_Task_Add");
    rztb_Task_Edit = Named(new QToolButton(this), "rztb_Task_Edit");
    rztb_Task_Delete = Named(new QToolButton(this), "rztb_Task_Delete");
    rztb_Task_Add->setText(Tr("Add"));
    rztb_Task_Edit->setText(Tr("Edit"));
    rztb_Task_Delete->setText(Tr("Delete"));
    for (QToolButton* b : {rztb_Task_Add, rztb_Task_Edit, rztb_Task_Delete})
        tools->addWidget(b);
    tools->addStretch();
    column->addWidget(new QLabel(Tr("Task list"), this));
    column->addLayout(tools);

    advstrngrd_Schedule_TaskList = Named(new QTableWidget(0, 5, this), "advstrngrd_Schedule_TaskList");
    advstrngrd_Schedule_TaskList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The selection handler looks at the first selected row alone, so the grid must not allow more
    // than one.
    advstrngrd_Schedule_TaskList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are only a picture of the view's rows and are replaced on each redraw; a task is
    // edited in the panel below.
    advstrngrd_Schedule_TaskList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    advstrngrd_Schedule_TaskList->verticalHeader()->setVisible(false);
    for (int c = 0; c < 5; ++c)
        advstrngrd_Schedule_TaskList->setColumnWidth(c, kColumnWidths[c]);
    // The five columns add up to 664 pixels, so this width shows them all with 16 to spare.
    advstrngrd_Schedule_TaskList->setMinimumWidth(680);
    column->addWidget(advstrngrd_Schedule_TaskList, 1);

    auto* buttons = new QHBoxLayout;
    rzbtbtn_Schedule_Add = Named(new QPushButton(Tr("Add schedule task"), this), "rzbtbtn_Schedule_Add");
    rzbtbtn_Schedule_Edit = Named(new QPushButton(Tr("Edit"), this), "rzbtbtn_Schedule_Edit");
    rzbtbtn_Schedule_Delete = Named(new QPushButton(Tr("Delete"), this), "rzbtbtn_Schedule_Delete");
    rzbtbtn_Schedule_Timing = Named(new QPushButton(Tr("Timing"), this), "rzbtbtn_Schedule_Timing");
    rzbtbtn_Schedule_Read = Named(new QPushButton(Tr("Readback schedule"), this), "rzbtbtn_Schedule_Read");
    rzbtbtn_Schedule_Setup = Named(new QPushButton(Tr("Setup schedule"), this), "rzbtbtn_Schedule_Setup");
    for (QPushButton* b : {rzbtbtn_Schedule_Add, rzbtbtn_Schedule_Edit, rzbtbtn_Schedule_Delete,
                           rzbtbtn_Schedule_Timing, rzbtbtn_Schedule_Read, rzbtbtn_Schedule_Setup})
        buttons->addWidget(b);
    column->addLayout(buttons);

    rzpnl_Schedule_Task = Named(new QWidget(this), "rzpnl_Schedule_Task");
    auto* form = new QFormLayout(rzpnl_Schedule_Task);
    edt_Task_Num = Named(new QLineEdit(rzpnl_Schedule_Task), "edt_Task_Num");
    edt_Task_Num->setReadOnly(true);
    form->addRow(Tr("Task number"), edt_Task_Num);
    cbb_Task_status = Named(new QComboBox(rzpnl_Schedule_Task), "cbb_Task_status");
    form->addRow(Tr("Task status"), cbb_Task_status);
    cbb_Task_Cycle = Named(new QComboBox(rzpnl_Schedule_Task), "cbb_Task_Cycle");
    form->addRow(Tr("Repeat cycle"), cbb_Task_Cycle);
    rzdtmpckr_Task_Single_Date = Named(new QDateEdit(rzpnl_Schedule_Task), "rzdtmpckr_Task_Single_Date");
    // Not mirrored in a right-to-left language: Qt lays a mirrored edit's sections out backwards
    // (12/18/2026 as 18/12/2026), and the order is fixed when the format is set.
    rzdtmpckr_Task_Single_Date->setLayoutDirection(Qt::LeftToRight);
    rzdtmpckr_Task_Single_Date->setDisplayFormat("yyyy/MM/dd");
    kav::common::TakeTypedDigits(rzdtmpckr_Task_Single_Date);
    form->addRow(Tr("Date"), rzdtmpckr_Task_Single_Date);
    rzdtmpckr_Task_Single_Time = Named(new QTimeEdit(rzpnl_Schedule_Task), "rzdtmpckr_Task_Single_Time");
    rzdtmpckr_Task_Single_Time->setLayoutDirection(Qt::LeftToRight);
    rzdtmpckr_Task_Single_Time->setDisplayFormat("HH:mm:ss");
    kav::common::TakeTypedDigits(rzdtmpckr_Task_Single_Time);
    form->addRow(Tr("Time"), rzdtmpckr_Task_Single_Time);
    rzpnl_Task_Cycle_Week = Named(new QWidget(rzpnl_Schedule_Task), "rzpnl_Task_Cycle_Week");
    auto* week = new QHBoxLayout(rzpnl_Task_Cycle_Week);
    for (std::size_t d = 0; d < 7; ++d) {
        rzchckbx_Task_Cycle_Week[d] = new QCheckBox(Tr(kDayLabels[d]), rzpnl_Task_Cycle_Week);
        // Object names count from 1 while the array counts from 0: Monday is
        // rzchckbx_Task_Cycle_Week_1 at index 0.
        rzchckbx_Task_Cycle_Week[d]->setObjectName(QString("rzchckbx_Task_Cycle_Week_%1").arg(d + 1));
        week->addWidget(rzchckbx_Task_Cycle_Week[d]);
    }
    form->addRow(rzpnl_Task_Cycle_Week);
    cbb_Task_Mode = Named(new QComboBox(rzpnl_Schedule_Task), "cbb_Task_Mode");
    form->addRow(Tr("Task mode"), cbb_Task_Mode);
    rzpgcntrl_Task_Mode = Named(new QStackedWidget(rzpnl_Schedule_Task), "rzpgcntrl_Task_Mode");
    // Adds one page holding a single list and returns that list. The order of the calls below
    // fixes the page numbers: 0 mode selection, 1 video output, 2 source selection. The view's
    // modePage and the entries array in TakePanel rely on the same order.
    const auto page = [this](const char* label, const char* name) {
        auto* p = new QWidget(rzpgcntrl_Task_Mode);
        auto* row = new QFormLayout(p);
        auto* combo = Named(new QComboBox(p), name);
        row->addRow(Tr(label), combo);
        rzpgcntrl_Task_Mode->addWidget(p);
        return combo;
    };
    cbb_Task_Mode_ModeSwitch = page(win::N_("Mode selection"), "cbb_Task_Mode_ModeSwitch");
    cbb_Task_Mode_Output = page(win::N_("Video output"), "cbb_Task_Mode_Output");
    cbb_Task_Mode_Source = page(win::N_("Source selection"), "cbb_Task_Mode_Source");
    form->addRow(rzpgcntrl_Task_Mode);
    auto* panelButtons = new QHBoxLayout;
    rzbtbtn_Task_OK = Named(new QPushButton(Tr("OK"), rzpnl_Schedule_Task), "rzbtbtn_Task_OK");
    // Carries the same caption as rzbtbtn_Task_OK but runs a different presenter method; the
    // view's okVisible and changeVisible decide which of them the user sees.
    rzbtbtn_Task_Change = Named(new QPushButton(Tr("OK"), rzpnl_Schedule_Task), "rzbtbtn_Task_Change");
    rzbtbtn_Task_Cancel = Named(new QPushButton(Tr("Cancel"), rzpnl_Schedule_Task), "rzbtbtn_Task_Cancel");
    panelButtons->addStretch();
    for (QPushButton* b : {rzbtbtn_Task_OK, rzbtbtn_Task_Change, rzbtbtn_Task_Cancel})
        panelButtons->addWidget(b);
    form->addRow(panelButtons);
    column->addWidget(rzpnl_Schedule_Task);

    auto* status = Named(new QWidget(this), "rzstsbr_Bottom");
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(4, 0, 4, 0);
    rzstspn_CommunicationInfo = Named(new QLabel(status), "rzstspn_CommunicationInfo");
    rzprgrsts_Progress = Named(new QProgressBar(status), "rzprgrsts_Progress");
    statusRow->addWidget(rzstspn_CommunicationInfo, 1);
    statusRow->addWidget(rzprgrsts_Progress);
    column->addWidget(status);

    // Every handler takes the panel's controls first, runs the presenter and shows its view.
    const auto act = [this](auto call) {
        // The slot accepts whatever arguments a signal brings and drops them, so clicked and
        // activated can share it; a handler that needs an index asks the widget.
        return [this, call](auto&&...) {
            // Signals raised while ShowView is writing the widgets are not user actions, and
            // letting them through would run the presenter in the middle of a redraw.
            if (filling_) return;
            // Must come before the call: ShowView rewrites the panel from the presenter
            // afterwards, and input not yet handed over would be lost.
            TakePanel();
            call();
            ShowView();
        };
    };
    // Refers to the member, not to a local object, so the handlers that capture it stay valid
    // after the constructor returns.
    TQIVSchedulePresenter& p = presenter_;
    // The tool buttons run the same presenter methods as the push buttons under the grid, and
    // ShowView enables each pair from one flag.
    connect(rztb_Task_Add, &QToolButton::clicked, this, act([&p] { p.rzbtbtn_Schedule_AddClick(); }));
    connect(rztb_Task_Edit, &QToolButton::clicked, this, act([&p] { p.rzbtbtn_Schedule_EditClick(); }));
    connect(rztb_Task_Delete, &QToolButton::clicked, this, act([&p] { p.rzbtbtn_Schedule_DeleteClick(); }));
    connect(rzbtbtn_Schedule_Add, &QPushButton::clicked, this, act([&p] { p.rzbtbtn_Schedule_AddClick(); }));
    connect(rzbtbtn_Schedule_Edit, &QPushButton::clicked, this,
            act([&p] { p.rzbtbtn_Schedule_EditClick(); }));
    connect(rzbtbtn_Schedule_Delete, &QPushButton::clicked, this,
            act([&p] { p.rzbtbtn_Schedule_DeleteClick(); }));
    connect(rzbtbtn_Schedule_Timing, &QPushButton::clicked, this,
            act([&p] { p.rzbtbtn_Schedule_TimingClick(); }));
    connect(rzbtbtn_Schedule_Read, &QPushButton::clicked, this,
            act([&p] { p.rzbtbtn_Schedule_ReadClick(); }));
    connect(rzbtbtn_Schedule_Setup, &QPushButton::clicked, this,
            act([&p] { p.rzbtbtn_Schedule_SetupClick(); }));
    connect(rzbtbtn_Task_OK, &QPushButton::clicked, this, act([&p] { p.rzbtbtn_Task_OKClick(); }));
    connect(rzbtbtn_Task_Change, &QPushButton::clicked, this, act([&p] { p.rzbtbtn_Task_ChangeClick(); }));
    connect(rzbtbtn_Task_Cancel, &QPushButton::clicked, this, act([&p] { p.rzbtbtn_Task_CancelClick(); }));
    // Activated fires for a choice by the user only, not when Fill sets the index.
    connect(cbb_Task_Cycle, &QComboBox::activated, this,
            act([this, &p] { p.cbb_Task_CycleChange(cbb_Task_Cycle->currentIndex()); }));
    // TakePanel has already run here with the old modePage, so the entry is read from the page the
    // user is leaving before the presenter switches modes.
    connect(cbb_Task_Mode, &QComboBox::activated, this,
            act([this, &p] { p.cbb_Task_ModeChange(cbb_Task_Mode->currentIndex()); }));
    connect(advstrngrd_Schedule_TaskList, &QTableWidget::itemSelectionChanged, this, act([this, &p] {
                const auto rows = advstrngrd_Schedule_TaskList->selectionModel()->selectedRows();
                // An empty selection is passed on as row -1.
                p.advstrngrd_Schedule_TaskListClick(rows.isEmpty() ? -1 : rows.first().row());
            }));

    window_.Bind(link::WM_SEND_STATUS, [this](win::WParam, win::LParam id) {
        OnStatus(id);
        return win::LResult{0};
    });
}

TFQIV_Schedule::~TFQIV_Schedule() = default;

// The panel's controls the presenter reads only when a task is stored.
void TFQIV_Schedule::TakePanel() {
    // With the panel hidden its controls hold nothing the user has entered, so the presenter's
    // values are left alone.
    if (!rzpnl_Schedule_Task->isVisible()) return;
    presenter_.SetStatusIndex(cbb_Task_status->currentIndex());
    presenter_.SetDate(FromQDate(rzdtmpckr_Task_Single_Date->date()));
    presenter_.SetTime(FromQTime(rzdtmpckr_Task_Single_Time->time()));
    for (std::size_t d = 0; d < 7; ++d)
        presenter_.SetWeekDay(static_cast<int>(d), rzchckbx_Task_Cycle_Week[d]->isChecked());
    // Indexed by modePage, so the order must match the stacked pages and modePage must lie between
    // 0 and 2.
    const QComboBox* entries[] = {cbb_Task_Mode_ModeSwitch, cbb_Task_Mode_Output, cbb_Task_Mode_Source};
    presenter_.SetModeEntry(entries[presenter_.View().modePage]->currentIndex());
}

// The message carries only an id; the report itself is taken from the guard. An id without a
// report changes nothing, not even the display.
void TFQIV_Schedule::OnStatus(win::LParam id) {
    const auto report = guard_.TakeReport(id);
    if (!report) return;
    presenter_.WMSendStatus(*report);
    ShowView();
}

// Writes the complete view each time rather than the differences, so callers need not know what a
// presenter call has changed.
void TFQIV_Schedule::ShowView() {
    filling_ = true;
    const TScheduleView& v = presenter_.View();
    {
        // Clearing, resizing and selecting would each raise itemSelectionChanged, which is meant
        // to report the user's clicks.
        const QSignalBlocker block(advstrngrd_Schedule_TaskList);
        // Removes the old highlight first, since a selectedRow of -1 selects nothing further down.
        advstrngrd_Schedule_TaskList->clearSelection();
        advstrngrd_Schedule_TaskList->setRowCount(static_cast<int>(v.rows.size()));
        QStringList titles;
        for (const std::string& t : v.titles)
            titles << Q(t);
        advstrngrd_Schedule_TaskList->setHorizontalHeaderLabels(titles);
        // The table owns the new items and deletes those they replace.
        for (int r = 0; r < static_cast<int>(v.rows.size()); ++r)
            for (int c = 0; c < 5; ++c)
                advstrngrd_Schedule_TaskList->setItem(
                    r, c,
                    new QTableWidgetItem(
                        Q(v.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])));
        if (v.selectedRow >= 0) advstrngrd_Schedule_TaskList->selectRow(v.selectedRow);
    }
    advstrngrd_Schedule_TaskList->setEnabled(v.gridEnabled);
    rztb_Task_Add->setEnabled(v.addEnabled);
    rzbtbtn_Schedule_Add->setEnabled(v.addEnabled);
    rztb_Task_Edit->setEnabled(v.editEnabled);
    rzbtbtn_Schedule_Edit->setEnabled(v.editEnabled);
    rztb_Task_Delete->setEnabled(v.deleteEnabled);
    rzbtbtn_Schedule_Delete->setEnabled(v.deleteEnabled);
    rzbtbtn_Schedule_Timing->setEnabled(v.timingEnabled);
    rzbtbtn_Schedule_Read->setEnabled(v.readEnabled);
    rzbtbtn_Schedule_Setup->setEnabled(v.setupEnabled);

    rzpnl_Schedule_Task->setVisible(v.panelVisible);
    rzbtbtn_Task_OK->setVisible(v.okVisible);
    rzbtbtn_Task_Change->setVisible(v.changeVisible);
    edt_Task_Num->setText(Q(v.taskNumber));
    Fill(cbb_Task_status, v.statusItems, v.statusIndex);
    Fill(cbb_Task_Cycle, v.cycleItems, v.cycleIndex);
    Fill(cbb_Task_Mode, v.modeItems, v.modeIndex);
    Fill(cbb_Task_Mode_ModeSwitch, v.modeSwitchItems, v.modeSwitchIndex);
    Fill(cbb_Task_Mode_Output, v.outputItems, v.outputIndex);
    Fill(cbb_Task_Mode_Source, v.sourceItems, v.sourceIndex);
    rzdtmpckr_Task_Single_Date->setDate(ToQDate(v.date));
    rzdtmpckr_Task_Single_Time->setTime(ToQTime(v.time));
    rzdtmpckr_Task_Single_Date->setEnabled(v.dateEnabled);
    rzdtmpckr_Task_Single_Time->setEnabled(v.timeEnabled);
    rzpnl_Task_Cycle_Week->setVisible(v.weekPanelVisible);
    for (std::size_t d = 0; d < 7; ++d) {
        rzchckbx_Task_Cycle_Week[d]->setChecked(v.weekDays[d]);
        rzchckbx_Task_Cycle_Week[d]->setEnabled(v.weekEnabled);
    }
    rzpgcntrl_Task_Mode->setCurrentIndex(v.modePage);

    rzstspn_CommunicationInfo->setText(Q(v.message));
    rzprgrsts_Progress->setVisible(v.progressVisible);
    // The bar keeps Qt's default range of 0 to 100; the fraction of the progress value is cut off.
    rzprgrsts_Progress->setValue(static_cast<int>(v.progress));
    filling_ = false;
}

void TFQIV_Schedule::showEvent(QShowEvent* event) {
    PaintWithScheme(*this, QIVColorScheme().roles);  // the console's current colour scheme
    // The presenter prepares its state first, then ShowView draws it, and both happen before the
    // base class handles the event.
    presenter_.FormShow();
    ShowView();
    QDialog::showEvent(event);
}

// Blocks until the dialog closes; the form lives on the stack and is destroyed on return.
void ShowScheduleDialog(TScheduleOpening opening, QWidget* parent) {
    TFQIV_Schedule dialog(opening.environment, parent);
    // Both flags are set before exec, because exec shows the dialog and showEvent then calls
    // FormShow.
    dialog.Presenter().m_Enabled = opening.enabled;
    dialog.Presenter().m_ApplyAll = opening.applyAll;
    dialog.exec();
}

}  // namespace kav::vp

/*
 * Builds the raw-command console's window and ties its widgets to the presenter, which holds the
 * state. Widget changes go straight into the presenter's fields, so pressing Send hands over
 * nothing but a window handle. Reports come back as messages to window_, where OnStatus turns them
 * into status text and a colour. Traffic lines take another path: they wait in the presenter until
 * a timer or a report moves them into the log.
 */
#include "config/windows/debugconsole/debug_console_form.h"
#include "config/windows/statuscolour/status_bar_colour.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "config/link/guard/link_messages.h"
#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"

namespace kav::cfgwin {
namespace {

using win::Tr;

}  // namespace

bool DebugConsoleOpen(const link::TLinkGuard& guard) {
    // No flag is kept here: the guard answers, and the presenter has its log callback installed
    // there for as long as the console lives.
    return guard.RawConsoleOpen();
}

Tfm_TV_Debug::Tfm_TV_Debug(const TDebugConsoleContext& context, QWidget* parent)
    : QDialog(parent), context_(context), presenter_(context.guard, context.link, context.worker) {
    setWindowTitle(Tr("FPGA Debug"));
    auto* form = new QFormLayout;
    spedt_DstAddr = new QSpinBox(this);
    // Sixteen bits, so the presenter's cast to uint16_t loses nothing.
    spedt_DstAddr->setRange(0, 0xFFFF);
    form->addRow(Tr("Destination address"), spedt_DstAddr);
    cbb_ControlClass = new QComboBox(this);
    cbb_ControlClass->addItems({"Txc", "Rxc"});
    form->addRow(Tr("Controller class"), cbb_ControlClass);
    cbb_Cmd = new QComboBox(this);
    // The rows keep the order of kDebugCommands, because SelectCommand uses the row number as an
    // index into it.
    for (const std::string& name : TDebugConsolePresenter::CommandNames())
        cbb_Cmd->addItem(QString::fromStdString(name));
    form->addRow(Tr("Command"), cbb_Cmd);
    lbl_Data = new QLabel(Tr("Data(Hex  eg: 00 11 22 AA BB CC)"), this);
    edt_Data = new QLineEdit(this);
    edt_Data->installEventFilter(this);
    form->addRow(lbl_Data, edt_Data);
    cbb_Port = new QComboBox(this);
    cbb_Port->addItems({Tr("Port 1"), Tr("Port 2"), Tr("Port 3"), Tr("Port 4")});
    form->addRow(Tr("Network port"), cbb_Port);
    cbb_CommType = new QComboBox(this);
    // The presenter casts the row number to TDebugAddressing, so the order of these items must
    // follow that enum.
    cbb_CommType->addItems({Tr("Single destination"), Tr("DataFlow"), Tr("Broadcast")});
    form->addRow(Tr("Address type"), cbb_CommType);
    btn_Send = new QPushButton(Tr("Send"), this);
    redt_Log = new QTextEdit(this);
    redt_Log->setReadOnly(true);
    redt_Log->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(redt_Log, &QTextEdit::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(Tr("Clear"), redt_Log, &QTextEdit::clear);
        menu.exec(redt_Log->mapToGlobal(at));
    });
    stat_Status = new QStatusBar(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(btn_Send);
    layout->addWidget(new QLabel(Tr("Log"), this));
    layout->addWidget(redt_Log, 1);
    layout->addWidget(stat_Status);
    resize(560, 520);

    // Connected only after the lists are filled: the first item added moves a combo box from -1 to
    // 0 and would already raise the signal.
    connect(cbb_Cmd, &QComboBox::currentIndexChanged, this, [this] { cbb_CmdChange(); });
    connect(cbb_ControlClass, &QComboBox::currentIndexChanged, this,
            [this](int index) { presenter_.SetControllerClass(index); });
    connect(cbb_Port, &QComboBox::currentIndexChanged, this,
            [this](int index) { presenter_.SetPort(index); });
    connect(cbb_CommType, &QComboBox::currentIndexChanged, this,
            [this](int index) { presenter_.SetAddressing(index); });
    connect(spedt_DstAddr, &QSpinBox::valueChanged, this,
            [this](int value) { presenter_.SetDestination(value); });
    connect(edt_Data, &QLineEdit::textChanged, this,
            [this](const QString& text) { presenter_.SetData(text.toStdString()); });
    connect(btn_Send, &QPushButton::clicked, this, [this] { btn_SendClick(); });
    window_.Bind(link::WM_SEND_STATUS, [this](win::WParam, win::LParam id) {
        OnStatus(id);
        return win::LResult{0};
    });
    window_.Bind(link::WM_DEBUG_DATA_EMPTY, [this](win::WParam, win::LParam) {
        edt_Data->setFocus(Qt::OtherFocusReason);
        return win::LResult{0};
    });
    logTimer_ = new QTimer(this);
    connect(logTimer_, &QTimer::timeout, this, [this] { FlushLog(); });
    // A line can show up to about 100 ms late; in return the logging thread has no need to touch a
    // widget.
    logTimer_->start(100);
    cbb_Cmd->setCurrentIndex(0);
    // Called by hand, since setting the index to 0 raises no signal when row 0 is already current.
    cbb_CmdChange();
}

Tfm_TV_Debug::~Tfm_TV_Debug() = default;

void Tfm_TV_Debug::cbb_CmdChange() {
    if (const auto label = presenter_.SelectCommand(cbb_Cmd->currentIndex()))
        lbl_Data->setText(QString::fromStdString(*label));
}

bool Tfm_TV_Debug::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edt_Data && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // These keys carry control characters as text, so they pass before the character test and
        // the line edit handles them.
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return false;
        // Returning true swallows the key. Keys without text, such as the arrows, go on to the
        // field.
        if (!text.isEmpty() && !TDebugConsolePresenter::AcceptsKey(text.at(0).unicode())) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tfm_TV_Debug::btn_SendClick() {
    presenter_.Send(window_.handle());
}

void Tfm_TV_Debug::FlushLog() {
    for (const std::string& line : presenter_.TakeLogLines())
        redt_Log->append(QString::fromStdString(line));
}

void Tfm_TV_Debug::OnStatus(win::LParam id) {
    // An id with no report waiting is ignored, and the status stays as it was.
    const auto report = context_.guard.TakeReport(id);
    if (!report) return;
    stat_Status->showMessage(QString::fromStdString(report->Status.szMessagestr));
    // A report without a result of its own is coloured by the link's current SendResult.
    const cfg::TSendResult result = report->Result.value_or(context_.link.SendResult);
    ApplyStatusColor(stat_Status, ReportStatusColor(result, presenter_.LinkBusy(), cfg::seUnCompatbile));
    FlushLog();
}

void OpenDebugConsole(const TDebugConsoleContext& context, QWidget* parent) {
    if (DebugConsoleOpen(context.guard)) return;
    Tfm_TV_Debug console(context, parent);
    // Blocks until the dialog closes; leaving the scope then destroys the presenter, which takes
    // its log off the guard.
    console.exec();
}

void InstallDebugConsoleShortcut(QWidget* list, std::function<TDebugConsoleContext()> context) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_D), list);
    // Fires only while the list itself has the focus, not elsewhere in its window.
    shortcut->setContext(Qt::WidgetShortcut);
    QObject::connect(shortcut, &QShortcut::activated, list,
                     [list, context = std::move(context)] { OpenDebugConsole(context(), list); });
}

}  // namespace kav::cfgwin

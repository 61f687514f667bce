/*
 * Builds a scrolling panel with a traffic log, one spin box per entry of the link timing table and
 * two buttons that switch features through a callback. Logged rows collect in a log object fed
 * through the sink handed out here; a timer and the log button move them into the list. The log
 * button, the sink and the reset share one on/off flag in the environment's shared state. Spin box
 * edits go to that same state, and the repeat timers are then told through an optional callback.
 */
#include "config/videoproc/ui/debugpanel/debug_panel.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <string_view>

#include "config/videoproc/ui/widgets/spin_edit_ex.h"
#include "platform/win/gettext.h"

namespace kav::vp {
namespace {

// Rows can wait up to this long before they show; the timer runs whether logging is on or off.
constexpr int kDrainMs = 200;
// A logged row: "TX --> " and twelve bytes of three characters.
constexpr int kQIVTrafficRowChars = 7 + 12 * 3;
// Room around the text in the list, and around the list in the panel (its margins and scroll bar).
constexpr int kListMargin = 12;
constexpr int kPanelMargin = 40;

QString Q(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

TQIVDebugPanel::TQIVDebugPanel(TQIVDebugPanelEnvironment env, QWidget* parent)
    : QWidget(parent), env_(std::move(env)) {
    setObjectName(QStringLiteral("pnl1"));
    // The panel scrolls in a low console; the traffic list keeps a useful height.
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // Lets the body fill the viewport's width; otherwise it would keep its own size hint.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    frame->addWidget(scroll);
    auto* column = new QVBoxLayout(body);
    const auto label = [body](const char* text) {
        auto* l = new QLabel(Q(text), body);
        l->setWordWrap(true);
        return l;
    };
    // The traffic log first: what a technician looks at most.
    btn_TrafficLog = new QPushButton(body);
    btn_TrafficLog->setObjectName(QStringLiteral("btn_TrafficLog"));
    column->addWidget(btn_TrafficLog);
    connect(btn_TrafficLog, &QPushButton::clicked, this, [this] {
        env_.shared.QIVTrafficLogOn = !env_.shared.QIVTrafficLogOn.load();
        // Shows the rows gathered so far at once, without waiting for the next timer tick.
        TakeLog();
        ShowTrafficButton();
    });
    lst_Traffic = new QListWidget(body);
    lst_Traffic->setObjectName(QStringLiteral("lst_Traffic"));
    QFont mono(QStringLiteral("monospace"));
    // Fallback hint when no family of that name exists; the width worked out below relies on equal
    // character widths.
    mono.setStyleHint(QFont::TypeWriter);
    lst_Traffic->setFont(mono);
    lst_Traffic->setMinimumHeight(240);
    column->addWidget(lst_Traffic);
    // Wide enough for a row of bytes: "TX --> " and twelve bytes; the panel's other controls and its
    // scroll bar beside it.
    const int row = QFontMetrics(mono).horizontalAdvance(QString(kQIVTrafficRowChars, QLatin1Char('0')));
    lst_Traffic->setMinimumWidth(row + lst_Traffic->verticalScrollBar()->sizeHint().width() +
                                 2 * lst_Traffic->frameWidth() + kListMargin);
    // The width is fixed because the horizontal scroll bar is off: content wider than the panel
    // would be cut off.
    setFixedWidth(lst_Traffic->minimumWidth() + kPanelMargin);
    const auto& timings = QIVLinkTimings();
    for (std::size_t i = 0; i < timings.size(); ++i) {
        const TQIVLinkTiming& t = timings[i];
        if (t.heading != nullptr) column->addWidget(label(t.heading));
        column->addWidget(label(t.label));
        auto* edit = edits[i] = new TRzSpinEditEx(body);
        edit->setObjectName(QString::fromLatin1(t.edit));
        // The range comes before the value: a spin box clamps to its current range, which by
        // default ends at 99.
        edit->setRange(0, t.maximum);
        edit->setSingleStep(t.step);
        edit->setValue(t.initial);
        column->addWidget(edit);
        // A timing without a setting is displayed, but editing it stores nothing. Connecting only
        // after the initial value is set also keeps that first change from being stored.
        if (std::holds_alternative<std::nullptr_t>(t.setting)) continue;
        connect(edit, &QSpinBox::valueChanged, this, [this, i](int value) {
            const TQIVLinkTiming& timing = QIVLinkTimings()[i];
            if (StoreQIVLinkTiming(timing, env_.shared, value) && env_.setRepeatTimerIntervals)
                env_.setRepeatTimerIntervals();
            // The count serves both kinds of idle query: the special heading shows it too.
            if (std::string_view(timing.edit) == "RzSpinEditEx3") lbl55->setText(QString::number(value));
        });
        // The special idle query's own heading has the count below it.
        if (t.heading != nullptr && std::string_view(t.edit) == "RzSpinEditEx6") {
            lbl55 = new QLabel(QString::number(kDefaultIdlePollCount), body);
            lbl55->setObjectName(QStringLiteral("lbl55"));
            // With the heading at position 4, the label is at 5 and the edit at 6, so inserting at
            // 5 puts the count between heading and label.
            column->insertWidget(column->indexOf(edit) - 1, lbl55);
        }
    }
    auto* switches = new QHBoxLayout;
    Button3 = new QPushButton(QString::fromStdString(win::_("True")), body);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4 = new QPushButton(QString::fromStdString(win::_("False")), body);
    Button4->setObjectName(QStringLiteral("Button4"));
    switches->addWidget(Button3);
    switches->addWidget(Button4);
    column->addLayout(switches);
    connect(Button3, &QPushButton::clicked, this, [this] {
        if (env_.enableFeatures) env_.enableFeatures(true);
    });
    connect(Button4, &QPushButton::clicked, this, [this] {
        if (env_.enableFeatures) env_.enableFeatures(false);
    });
    drain_ = new QTimer(this);
    drain_->setInterval(kDrainMs);
    connect(drain_, &QTimer::timeout, this, [this] { TakeLog(); });
    drain_->start();
    ShowTrafficButton();
}

link::TrafficSink TQIVDebugPanel::TrafficSink(const win::Clock& clock) const {
    return log_.Sink(env_.shared.QIVTrafficLogOn, clock);
}

void TQIVDebugPanel::Reset() {
    // Logging goes off before the log is emptied; in the other order, a row logged between the two
    // steps would turn up later in the cleared list.
    env_.shared.QIVTrafficLogOn = false;
    log_.Take();
    lst_Traffic->clear();
    ShowTrafficButton();
}

void TQIVDebugPanel::TakeLog() {
    const std::vector<std::string> lines = log_.Take();
    // Without new rows the list is left alone, so a user who has scrolled up is not pulled back to
    // the bottom on each tick.
    if (lines.empty()) return;
    for (const std::string& line : lines)
        lst_Traffic->addItem(QString::fromStdString(line));
    // Drops the oldest rows beyond the limit. Taking an item out hands its ownership to the
    // caller, hence the delete.
    while (lst_Traffic->count() > kQIVTrafficLogLines)
        delete lst_Traffic->takeItem(0);
    lst_Traffic->scrollToBottom();
}

void TQIVDebugPanel::ShowTrafficButton() {
    // The caption names what a click will do, not the present state.
    btn_TrafficLog->setText(QString::fromStdString(win::_(env_.shared.QIVTrafficLogOn ? "Stop" : "Start")));
}

}  // namespace kav::vp

#pragma once
// The console's debug panel (pnl1), for a technician: the link timing settings of the video-processor
// tasks, the traffic log of the processor link with its "Start"/"Stop" button, and the buttons "True"
// and "False" that switch the console's features on and off. Hidden until the console shows it.
#include <QWidget>
#include <array>
#include <atomic>
#include <functional>

#include "config/link/videoproc/protocol/state/qiv_state.h"
#include "config/videoproc/ui/debugpanel/link_timing.h"
#include "config/videoproc/ui/debugpanel/traffic_log.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace kav::vp {

class TRzSpinEditEx;

struct TQIVDebugPanelEnvironment {
    TQIVSharedState& shared;
    // The repeat timers take the live-set interval (the console's SetRepeatTimerIntervals).
    std::function<void()> setRepeatTimerIntervals;
    // "True" and "False": the console's features on or off.
    std::function<void(bool on)> enableFeatures;
};

// The most lines the traffic list keeps; older ones go.
inline constexpr int kQIVTrafficLogLines = 5000;

class TQIVDebugPanel : public QWidget {
  public:
    TQIVDebugPanel(TQIVDebugPanelEnvironment env, QWidget* parent = nullptr);

    // What the link guard is given while the console is open.
    link::TrafficSink TrafficSink(const win::Clock& clock) const;
    // The console is shown: the log is off and the list empty (the settings keep their values).
    void Reset();
    // Takes what was logged into the list.
    void TakeLog();

    std::array<TRzSpinEditEx*, kQIVLinkTimingCount> edits{};  // in QIVLinkTimings() order
    QLabel* lbl55 = nullptr;                                  // the idle query count, again
    QPushButton* btn_TrafficLog = nullptr;                    // "Start" / "Stop"
    QListWidget* lst_Traffic = nullptr;
    QPushButton* Button3 = nullptr;  // "True"
    QPushButton* Button4 = nullptr;  // "False"

  private:
    void ShowTrafficButton();

    // User-interface thread (the log's lines come from the worker thread through the log).
    TQIVDebugPanelEnvironment env_;
    TQIVTrafficLog log_;
    QTimer* drain_ = nullptr;  // takes the log's lines while the panel is shown
};

}  // namespace kav::vp

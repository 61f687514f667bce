#pragma once
// The raw-command console "FPGA Debug": one raw command to a controller, and every frame on the link
// in hexadecimal while it is open. It is on no menu; Shift+Alt+D in a scan-mode list opens it
// (InstallDebugConsoleShortcut), modally and at most one at a time.
#include <functional>
#include <memory>

#include <QDialog>

#include "config/windows/debugconsole/debug_console_presenter.h"
#include "platform/win/messages.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTextEdit;
class QTimer;

namespace kav::cfgwin {

// What the console works with; owned by the library, alive while the console is open.
struct TDebugConsoleContext {
    link::TLinkGuard& guard;
    link::TCommunication& link;
    link::TCommunicateThread& worker;
};

class Tfm_TV_Debug : public QDialog {
  public:
    explicit Tfm_TV_Debug(const TDebugConsoleContext& context, QWidget* parent = nullptr);
    ~Tfm_TV_Debug() override;

    // The window's controls, named as in the form.
    QSpinBox* spedt_DstAddr = nullptr;
    QComboBox* cbb_ControlClass = nullptr;
    QComboBox* cbb_Cmd = nullptr;
    QLabel* lbl_Data = nullptr;
    QLineEdit* edt_Data = nullptr;
    QComboBox* cbb_Port = nullptr;
    QComboBox* cbb_CommType = nullptr;
    QPushButton* btn_Send = nullptr;
    QTextEdit* redt_Log = nullptr;
    QStatusBar* stat_Status = nullptr;

    TDebugConsolePresenter& presenter() { return presenter_; }
    // Moves the traffic lines logged so far into the log (a timer does it while the window shows).
    void FlushLog();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void btn_SendClick();
    void cbb_CmdChange();
    void OnStatus(win::LParam id);

    const TDebugConsoleContext context_;
    TDebugConsolePresenter presenter_;
    win::MessageWindow window_;  // receives message 1124 of the requests it queues
    QTimer* logTimer_ = nullptr;
};

// True while a console exists (at most one at a time).
bool DebugConsoleOpen();
// Opens the console modally unless one is open.
void OpenDebugConsole(const TDebugConsoleContext& context, QWidget* parent);
// Shift+Alt+D on `list` opens the console.
void InstallDebugConsoleShortcut(QWidget* list, std::function<TDebugConsoleContext()> context);

}  // namespace kav::cfgwin

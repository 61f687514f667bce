#pragma once
// The link to the screen's controllers as the main window shows it: the link text of status panel 0,
// the colour of panel 1, the one-shot link check, the library's connection reports and USB serial
// adapters plugged in or pulled out. No widgets: the window shows what it is given.
#include <cstdint>
#include <functional>
#include <string>

#include "player/foundation/binding/host_state.h"
#include "player/foundation/binding/operator_operations.h"
#include "player/mainwindow/linkstatus/usb_uevent.h"

namespace kav::mainwindow {

class LinkStatusView {
  public:
    virtual ~LinkStatusView() = default;
    virtual void SetPanelText(int32_t panel, const std::string& text) = 0;
    // Shows `text()` and, where the window can, asks for it again after a language switch.
    virtual void ShowPanelText(int32_t panel, const kav::foundation::LocalText& text) {
        SetPanelText(panel, text());
    }
};

// Panel 1's text colour as 0xRRGGBB: blue-green $FF9933 while the last operation succeeded, else red.
uint32_t StatusTextColour(bool linkGood);

struct LinkStatusDeps {
    kav::foundation::HostState* host = nullptr;
    kav::foundation::OperatorOperations* operations = nullptr;
    LinkStatusView* view = nullptr;
    // Device path of the first present adapter with the hardware id ("USB\VID_067B&PID_2303"), or empty.
    std::function<std::string(const std::string& hardwareId)> findUsbSerialPort;
    // Posts message 2033 (link check finished) to the main window.
    std::function<void()> postLinkChecked;
    // The gigabit sender's run flag (connection report in GigE mode).
    std::function<void(bool)> setGigabitRun;
    // Runs the card search to its end (it may take seconds, every port being tried in turn) while the
    // windows keep painting; when empty the search runs in place.
    std::function<void(const std::function<void()>&)> runLong;
};

class LinkStatus {
  public:
    explicit LinkStatus(LinkStatusDeps deps);

    // "Sending card mode CONNECTED" and the like, from the link type and the connected flag.
    std::string LinkText() const;
    // The link check of the deferred start-up: searches the card, shows the search text in panel 1,
    // posts 2033 and shows the link text in panel 0. Called on the main thread; the start-up waits for
    // it, the search itself going through `runLong`.
    void CheckLink();
    // Message 2063: lParam 0 connected, 1 not connected.
    void WMLinkStateChanged(int64_t lParam);
    // USB arrival and removal (main thread).
    void insertusbcom(const UsbSerialEvent& event);
    void removeusbcom(const UsbSerialEvent& event);
    void OnUsbEvent(const UsbSerialEvent& event);
    uint32_t PanelColour() const { return StatusTextColour(host_.success); }

  private:
    void ShowLinkText();

    kav::foundation::HostState& host_;
    kav::foundation::OperatorOperations* operations_;
    LinkStatusView& view_;
    std::function<std::string(const std::string&)> findUsbSerialPort_;
    std::function<void()> postLinkChecked_;
    std::function<void(bool)> setGigabitRun_;
    std::function<void(const std::function<void()>&)> runLong_;
};

}  // namespace kav::mainwindow

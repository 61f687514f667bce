/*
 * Keeps the status panels in step with the link to the sending card or gigabit sender. Link
 * checks, connection messages and USB events each end in a new text for panel 0, built from the
 * link mode and a connected state. USB events change the shared HostState flag and count only
 * outside gigabit mode.
 */
#include "player/mainwindow/linkstatus/link_status.h"

#include "platform/win/gettext.h"
#include "player/foundation/usbserial/usb_serial_ports.h"

namespace kav::mainwindow {

using kav::win::_;

uint32_t StatusTextColour(bool linkGood) {
    // $FF9933 is blue-green-red order: red 0x33, green 0x99, blue 0xFF.
    return linkGood ? 0x3399FFu : 0xFF0000u;
}

// host and view are dereferenced here, so both must be set and outlive this object. operations and
// the functions may be empty; each is tested before use.
LinkStatus::LinkStatus(LinkStatusDeps deps)
    : host_(*deps.host),
      operations_(deps.operations),
      view_(*deps.view),
      findUsbSerialPort_(std::move(deps.findUsbSerialPort)),
      postLinkChecked_(std::move(deps.postLinkChecked)),
      setGigabitRun_(std::move(deps.setGigabitRun)),
      runLong_(std::move(deps.runLong)) {}

std::string LinkStatus::LinkText() const {
    const std::string mode = host_.gigabitMode ? _("GigE mode") : _("Sending card mode");
    return mode + " " + (host_.connected ? _("CONNECTED") : _("UNCONNECTED"));
}

void LinkStatus::ShowLinkText() {
    view_.SetPanelText(0, LinkText());
}

void LinkStatus::CheckLink() {
    // Remains the text of panel 1 when there is no operations object to search with.
    kav::foundation::LocalText text = kav::foundation::LibraryMissingText;
    if (operations_ != nullptr) {
        // Writes to the local text by reference, so runLong must not return before the search has
        // ended.
        const auto search = [&] {
            text = host_.gigabitMode ? operations_->SearchReceiveCard(1) : operations_->SearchSendCard(1);
        };
        if (runLong_) {
            runLong_(search);
        } else {
            search();
        }
    }
    view_.ShowPanelText(1, text);
    if (postLinkChecked_) postLinkChecked_();
    ShowLinkText();
}

void LinkStatus::WMLinkStateChanged(int64_t lParam) {
    const bool connected = lParam == 0;
    const std::string mode = host_.gigabitMode ? _("GigE mode") : _("Sending card mode");
    // The state comes from lParam; host_.connected is neither read nor changed here.
    view_.SetPanelText(0, mode + " " + (connected ? _("CONNECTED") : _("UNCONNECTED")));
    if (host_.gigabitMode && setGigabitRun_) setGigabitRun_(connected);
}

void LinkStatus::insertusbcom(const UsbSerialEvent& event) {
    if (host_.gigabitMode) return;
    const std::string port = host_.serialPort();
    // The adapter type is worked out once, by finding the kind whose present device sits on the
    // configured port. A type already set is kept.
    if (host_.usbAdapterTypeText().empty() && findUsbSerialPort_ && !port.empty()) {
        for (const kav::foundation::UsbSerialAdapterKind& kind : kav::foundation::kUsbSerialAdapters) {
            if (findUsbSerialPort_(std::string(kind.hardwareId)) == port) {
                host_.setUsbAdapterTypeText(std::string(kind.typeText));
                break;
            }
        }
    }
    const std::string chip = host_.usbAdapterTypeText();
    const std::string arrived = AdapterTypeOf(event);
    if (chip == "PL2303" && arrived == "PL2303" && !event.devicePath.empty()) {
        // Assigns both ways: with the port at ttyUSB0, a PL2303 arriving on ttyUSB1 clears the
        // flag. A CP210X arrival can only set it.
        host_.connected = event.devicePath == port;
    } else if (chip == "CP210X" && arrived == "CP210X" && !event.devicePath.empty() &&
               event.devicePath == port) {
        host_.connected = true;
    }
    ShowLinkText();
}

void LinkStatus::removeusbcom(const UsbSerialEvent& event) {
    if (host_.gigabitMode) return;
    const std::string chip = host_.usbAdapterTypeText();
    const std::string removed = AdapterTypeOf(event);
    if (chip == "PL2303" || chip == "CP210X") {
        // With a known chip, only the same adapter type on the configured port ends the link.
        if (removed == chip && event.devicePath == host_.serialPort()) host_.connected = false;
    } else {
        // With any other type text the removed device can't be matched to the link, so every
        // removal counts as a disconnect.
        host_.connected = false;
    }
    ShowLinkText();
}

void LinkStatus::OnUsbEvent(const UsbSerialEvent& event) {
    if (event.added) {
        insertusbcom(event);
    } else {
        removeusbcom(event);
    }
}

}  // namespace kav::mainwindow

#pragma once
// What the host knows of the controller link, for the whole run. The configuration library's callbacks
// write it from the library's threads; the main window, the renderers and the gigabit sender read it.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace kav::foundation {

class HostState {
  public:
    // The current sending device is a network adapter (receiving cards behind a gigabit adapter).
    std::atomic<bool> gigabitMode{false};
    // A controller was found and the link works.
    std::atomic<bool> connected{false};
    // The last operator operation succeeded.
    std::atomic<bool> success{false};
    // The last send-card search in mode 1 reported VSM support.
    std::atomic<bool> vsm{false};
    // The sending card's DVI frame value, as the library last reported it.
    std::atomic<std::int32_t> dviFrameValue{0};

    std::string gigabitAdapterName() const;
    void setGigabitAdapterName(std::string name);
    std::string linkModeText() const;
    void setLinkModeText(std::string text);
    // "PL2303", "CP210X" or empty.
    std::string usbAdapterTypeText() const;
    void setUsbAdapterTypeText(std::string text);
    // The serial port of the link as a device path.
    std::string serialPort() const;
    void setSerialPort(std::string port);

  private:
    mutable std::mutex mutex_;
    std::string gigabitAdapterName_;
    std::string linkModeText_;
    std::string usbAdapterTypeText_;
    std::string serialPort_;
};

}  // namespace kav::foundation

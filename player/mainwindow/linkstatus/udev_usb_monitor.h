#pragma once
// Watches USB devices and serial ports coming and going through a libudev monitor on its own thread,
// and hands each event, as its uevent properties, to the callback (on the monitor thread).
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>

struct udev;
struct udev_monitor;

namespace kav::mainwindow {

class UdevUsbMonitor {
  public:
    // Receives the event's properties as "KEY=VALUE\n" lines.
    using Callback = std::function<void(const std::string& uevent)>;

    explicit UdevUsbMonitor(Callback callback);
    // Stops and joins the thread.
    ~UdevUsbMonitor();
    UdevUsbMonitor(const UdevUsbMonitor&) = delete;
    UdevUsbMonitor& operator=(const UdevUsbMonitor&) = delete;

    // False when udev is not available (no events then).
    bool Running() const { return thread_.joinable(); }

  private:
    void Run(std::stop_token stop);

    Callback callback_;
    // Created in the constructor, used by the monitor thread only, freed after the join.
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    std::jthread thread_;
};

}  // namespace kav::mainwindow

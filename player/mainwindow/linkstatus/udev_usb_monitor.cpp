/*
 * Turns udev hotplug events into KEY=VALUE text for a callback. The constructor builds the udev
 * context, the monitor and its filters in turn, and starts the thread only when receiving could be
 * enabled. Run then waits for events on that thread until the destructor asks it to stop. The
 * handles are released after the join, because Run uses the monitor up to its last pass.
 */
#include "player/mainwindow/linkstatus/udev_usb_monitor.h"

#include <libudev.h>
#include <poll.h>

namespace kav::mainwindow {

// Each early return leaves thread_ unstarted, so Running() reports false. Handles made before the
// failure stay in the members for the destructor to release.
UdevUsbMonitor::UdevUsbMonitor(Callback callback) : callback_(std::move(callback)) {
    udev_ = udev_new();
    if (udev_ == nullptr) return;
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (monitor_ == nullptr) return;
    // The two matches are alternatives: a tty of any device type passes, and so does a whole USB
    // device, but not its interfaces. They are added before receiving is enabled, which is when
    // the filter is installed.
    udev_monitor_filter_add_match_subsystem_devtype(monitor_, "tty", nullptr);
    udev_monitor_filter_add_match_subsystem_devtype(monitor_, "usb", "usb_device");
    if (udev_monitor_enable_receiving(monitor_) < 0) return;
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

UdevUsbMonitor::~UdevUsbMonitor() {
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
    if (monitor_ != nullptr) udev_monitor_unref(monitor_);
    if (udev_ != nullptr) udev_unref(udev_);
}

void UdevUsbMonitor::Run(std::stop_token stop) {
    pollfd fd{udev_monitor_get_fd(monitor_), POLLIN, 0};
    while (!stop.stop_requested()) {
        // A short poll so that a stop request is seen promptly; udev events are rare.
        if (::poll(&fd, 1, 200) <= 0) continue;
        udev_device* device = udev_monitor_receive_device(monitor_);
        if (device == nullptr) continue;
        std::string text;
        for (udev_list_entry* entry = udev_device_get_properties_list_entry(device); entry != nullptr;
             entry = udev_list_entry_get_next(entry)) {
            text += udev_list_entry_get_name(entry);
            text += '=';
            if (const char* value = udev_list_entry_get_value(entry)) text += value;
            text += '\n';
        }
        // A serial port added before udev's rules named its USB parent: take the ids from the parent.
        if (text.find("ID_VENDOR_ID=") == std::string::npos) {
            // The parent belongs to the child device and gets no unref of its own. Its ids are
            // copied into text before the child is released below.
            if (udev_device* parent =
                    udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device")) {
                const char* vendor = udev_device_get_sysattr_value(parent, "idVendor");
                const char* product = udev_device_get_sysattr_value(parent, "idProduct");
                if (vendor != nullptr && product != nullptr)
                    text += std::string("ID_VENDOR_ID=") + vendor + "\nID_MODEL_ID=" + product + "\n";
            }
        }
        // The callback gets a plain string, so the device can go first and a slow callback holds
        // no udev object.
        udev_device_unref(device);
        if (callback_) callback_(text);
    }
}

}  // namespace kav::mainwindow

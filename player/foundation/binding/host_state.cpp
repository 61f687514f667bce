/*
 * Guards four link texts with one mutex. Getters copy the string while holding the lock, so a
 * reader keeps a whole value even when a library callback replaces it a moment later. Two getters
 * called in a row may see different updates, because the lock covers one call at a time.
 */
#include "player/foundation/binding/host_state.h"

namespace kav::foundation {

std::string HostState::gigabitAdapterName() const {
    std::lock_guard lock(mutex_);
    return gigabitAdapterName_;
}

void HostState::setGigabitAdapterName(std::string name) {
    std::lock_guard lock(mutex_);
    gigabitAdapterName_ = std::move(name);
}

std::string HostState::linkModeText() const {
    std::lock_guard lock(mutex_);
    return linkModeText_;
}

void HostState::setLinkModeText(std::string text) {
    std::lock_guard lock(mutex_);
    linkModeText_ = std::move(text);
}

std::string HostState::usbAdapterTypeText() const {
    std::lock_guard lock(mutex_);
    return usbAdapterTypeText_;
}

void HostState::setUsbAdapterTypeText(std::string text) {
    std::lock_guard lock(mutex_);
    usbAdapterTypeText_ = std::move(text);
}

std::string HostState::serialPort() const {
    std::lock_guard lock(mutex_);
    return serialPort_;
}

void HostState::setSerialPort(std::string port) {
    std::lock_guard lock(mutex_);
    serialPort_ = std::move(port);
}

}  // namespace kav::foundation

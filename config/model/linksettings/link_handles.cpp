/*
 * Closes descriptors and capture handles, skipping empty ones; the descriptor is reset so a second
 * Close does nothing.
 */
#include "config/model/linksettings/link_handles.h"

#include <pcap/pcap.h>
#include <unistd.h>

namespace kav::link {

void UniqueFd::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void PcapCloser::operator()(pcap* handle) const {
    if (handle != nullptr) pcap_close(handle);
}

}  // namespace kav::link

#include "common/pcap/link_watch.h"

#include <sys/ioctl.h>

#include <cstring>

namespace kav::common {

LinkWatch::LinkWatch(unsigned interfaceIndex) {
    if (interfaceIndex == 0 || ::if_indextoname(interfaceIndex, name_.data()) == nullptr) name_.fill('\0');
}

bool LinkWatch::Up(int fd) const {
    if (name_[0] == '\0' || fd < 0) return true;
    ifreq request{};
    std::memcpy(request.ifr_name, name_.data(), name_.size());
    // An interface that cannot be asked is taken as up: its sends then tell.
    if (::ioctl(fd, SIOCGIFFLAGS, &request) != 0) return true;
    // Running: up, with its carrier (the kernel's operational state is up).
    return (request.ifr_flags & IFF_UP) != 0 && (request.ifr_flags & IFF_RUNNING) != 0;
}

}  // namespace kav::common

#pragma once
// Whether an interface has its link: a cable plugged in with a partner at its other end (a veth whose
// peer is up). Without it every frame handed to the interface is dropped, so a sender asks first and
// hands over nothing. One ioctl a question. Linux only.
#include <net/if.h>

#include <array>

namespace kav::common {

class LinkWatch {
  public:
    LinkWatch() = default;
    // The interface of that index; a watch of no interface (index 0 or unknown) always answers up.
    explicit LinkWatch(unsigned interfaceIndex);

    // Whether the interface is up and has its carrier, asked through the socket `fd`.
    bool Up(int fd) const;

  private:
    std::array<char, IF_NAMESIZE> name_{};  // empty: no interface
};

}  // namespace kav::common

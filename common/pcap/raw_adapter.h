#pragma once
// An adapter opened for raw Ethernet output, closed when its owner goes.
#include <pcap/pcap.h>

#include <string>

#include "common/pcap/pcap_api.h"

namespace kav::common {

class RawAdapter {
  public:
    RawAdapter() = default;
    RawAdapter(const PcapApi& api, pcap_t* handle) : api_(&api), handle_(handle) {}
    ~RawAdapter() { Close(); }
    RawAdapter(RawAdapter&& other) noexcept;
    RawAdapter& operator=(RawAdapter&& other) noexcept;
    RawAdapter(const RawAdapter&) = delete;
    RawAdapter& operator=(const RawAdapter&) = delete;

    pcap_t* handle() const { return handle_; }
    const PcapApi* api() const { return api_; }
    bool isOpen() const { return handle_ != nullptr; }
    void Close();

  private:
    const PcapApi* api_ = nullptr;
    pcap_t* handle_ = nullptr;
};

// Kernel buffer given to every raw adapter, in bytes.
inline constexpr int kRawAdapterBufferBytes = 3145728;

// Opens the named adapter (a Linux interface name) with
// snapshot length 65536, promiscuous mode and a read time-out of 1 ms, with a kernel buffer of
// kRawAdapterBufferBytes. A closed adapter when the library is not bound or the open fails.
RawAdapter OpenRawAdapter(const PcapApi& api, const std::string& deviceName);

}  // namespace kav::common

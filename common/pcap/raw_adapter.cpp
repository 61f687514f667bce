/*
 * Opens a capture handle on a device and pairs it with a packet socket that sends batches. The
 * handle decides whether the adapter is usable; the socket may have failed to open, and sending
 * then goes through the handle. Both are moved and closed together.
 */
#include "common/pcap/raw_adapter.h"

#include <linux/if_packet.h>
#include <sys/socket.h>

#include <utility>

namespace kav::common {

RawAdapter::RawAdapter(RawAdapter&& other) noexcept
    : api_(std::exchange(other.api_, nullptr)),
      handle_(std::exchange(other.handle_, nullptr)),
      batchSocket_(std::move(other.batchSocket_)) {}

RawAdapter& RawAdapter::operator=(RawAdapter&& other) noexcept {
    if (this != &other) {
        // Releases this adapter's own handle while api_ is still the library it was opened with.
        Close();
        api_ = std::exchange(other.api_, nullptr);
        handle_ = std::exchange(other.handle_, nullptr);
        batchSocket_ = std::move(other.batchSocket_);
    }
    return *this;
}

void RawAdapter::Close() {
    if (handle_ != nullptr && api_ != nullptr && api_->pcap_close != nullptr) api_->pcap_close(handle_);
    // Nulling the handle makes a second Close, or the destruction of a moved-from adapter, skip
    // pcap_close.
    handle_ = nullptr;
    batchSocket_.Close();
}

std::size_t RawAdapter::Transmit(const SendQueue& queue) const {
    if (handle_ == nullptr || api_ == nullptr) return 0;
    // The socket's count is final: after a short send the remaining frames are not tried through
    // the handle.
    if (batchSocket_.isOpen()) return batchSocket_.Send(queue);
    return TransmitSendQueue(*api_, handle_, queue);
}

std::optional<std::size_t> RawAdapter::TransmitBuilt(std::size_t largestPacket,
                                                     const std::function<void(PacketSink&)>& build) const {
    // Gives the same answer as a socket without a ring: `build` has not run, and the caller has to
    // send another way.
    if (handle_ == nullptr || api_ == nullptr) return std::nullopt;
    return batchSocket_.BuildAndSend(largestPacket, build);
}

namespace {

constexpr int kSnapshotLength = 65536;
constexpr int kReadTimeoutMs = 1;

// Linux sizes the kernel buffer between creating and activating the handle.
pcap_t* OpenStepwise(const PcapApi& api, const std::string& deviceName, char* error) {
    pcap_t* handle = api.pcap_create(deviceName.c_str(), error);
    if (handle == nullptr) return nullptr;
    // These settings must come before pcap_activate; the library refuses them on an active handle.
    api.pcap_set_snaplen(handle, kSnapshotLength);
    api.pcap_set_promisc(handle, 1);
    api.pcap_set_timeout(handle, kReadTimeoutMs);
    api.pcap_set_buffer_size(handle, kRawAdapterBufferBytes);
    // Only negative results are errors; positive ones are warnings and leave the handle active. A
    // failed activation does not free the handle, so it is closed here.
    if (api.pcap_activate(handle) < 0) {
        api.pcap_close(handle);
        return nullptr;
    }
    return handle;
}

// The adapter's handle only writes; nobody reads what it captures. Left as it is, the kernel would
// copy every frame the adapter sends into the handle's capture buffer, a clone and a copy per packet.
// Kernels without the option keep copying; nothing else changes.
void IgnoreOwnFrames(const PcapApi& api, pcap_t* handle) {
    if (api.pcap_fileno == nullptr) return;
    const int fd = api.pcap_fileno(handle);
    if (fd < 0) return;
    const int on = 1;
    ::setsockopt(fd, SOL_PACKET, PACKET_IGNORE_OUTGOING, &on, sizeof on);
}

RawAdapter Opened(const PcapApi& api, pcap_t* handle, const std::string& deviceName,
                  const PacketSocketOptions& batchOptions) {
    IgnoreOwnFrames(api, handle);
    // The socket is not checked: if it did not open, Transmit falls back to the handle.
    return RawAdapter(api, handle, PacketSocket::Open(deviceName, batchOptions));
}

}  // namespace

RawAdapter OpenRawAdapter(const PcapApi& api, const std::string& deviceName,
                          const PacketSocketOptions& batchOptions) {
    char error[PCAP_ERRBUF_SIZE] = {};
    // Without pcap_close an opened handle could never be released, so nothing is opened.
    if (api.pcap_close == nullptr || deviceName.empty()) return {};
    // One missing function among these six is enough to choose pcap_open_live below. Once the
    // stepwise way is chosen, its failure is final and pcap_open_live is not tried.
    if (api.pcap_create && api.pcap_set_snaplen && api.pcap_set_promisc && api.pcap_set_timeout &&
        api.pcap_set_buffer_size && api.pcap_activate) {
        pcap_t* handle = OpenStepwise(api, deviceName, error);
        if (handle == nullptr) return {};
        return Opened(api, handle, deviceName, batchOptions);
    }
    if (api.pcap_open_live == nullptr) return {};
    pcap_t* handle = api.pcap_open_live(deviceName.c_str(), kSnapshotLength, 1, kReadTimeoutMs, error);
    // On this path the buffer can only be sized once the handle exists, and only where the library
    // has pcap_setbuff; otherwise it keeps its default size.
    if (handle != nullptr && api.pcap_setbuff != nullptr) api.pcap_setbuff(handle, kRawAdapterBufferBytes);
    if (handle == nullptr) return {};
    return Opened(api, handle, deviceName, batchOptions);
}

}  // namespace kav::common

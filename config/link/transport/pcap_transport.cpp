/*
 * Runs request-reply exchanges over raw Ethernet frames with libpcap. A link must be opened first,
 * which stores a configured, non-blocking capture handle in the settings; an exchange borrows that
 * handle, packs and sends the request, then polls for the reply and hands it to the shared judging
 * code. The settings own the handle, so closing or reopening the link invalidates the raw pointer
 * an exchange is using.
 */
#include "config/link/transport/pcap_transport.h"

#include <pcap/pcap.h>

#include <chrono>
#include <system_error>

#include "config/link/frame/raw_ethernet_framing.h"
#include "config/link/transport/reply_judge.h"

namespace kav::link {

int OpenPcapLink(TPcap& settings) {
    // Any earlier handle goes first, so a failed open leaves the link closed rather than on the
    // old adapter.
    settings.Pcap.reset();
    char error[PCAP_ERRBUF_SIZE] = {};
    PcapHandle handle(pcap_create(settings.AdapterID.c_str(), error));
    if (!handle) return 0;
    // libpcap accepts these options only before activation, so they must stay ahead of
    // pcap_activate.
    if (pcap_set_snaplen(handle.get(), kPcapSnapLength) != 0 || pcap_set_promisc(handle.get(), 1) != 0 ||
        pcap_set_timeout(handle.get(), kPcapReadTimeoutMs) != 0 ||
        pcap_set_buffer_size(handle.get(), kPcapBufferSize) != 0) {
        return 0;
    }
    // Positive results are warnings, and the open carries on with them.
    if (pcap_activate(handle.get()) < 0) return 0;
    // Replies are collected by polling on the injected clock, never by blocking in the library.
    if (pcap_setnonblock(handle.get(), 1, error) != 0) return 0;
    bpf_program program{};
    if (pcap_compile(handle.get(), &program, kPcapFilter, 1, kPcapFilterNetmask) != 0) return 0;
    const int set = pcap_setfilter(handle.get(), &program);
    // Freed before the result is checked, so both outcomes release the compiled program.
    pcap_freecode(&program);
    if (set != 0) return 0;
    settings.Pcap = std::move(handle);
    return 1;
}

bool ClosePcapLink(TPcap& settings) {
    settings.Pcap.reset();
    return true;
}

bool SendPcapFrame(pcap* handle, std::span<const uint8_t> frame) {
    return handle != nullptr && pcap_sendpacket(handle, frame.data(), static_cast<int>(frame.size())) == 0;
}

std::vector<uint8_t> ReadPcapReply(pcap* handle, uint32_t timeoutMs, uint32_t pollMs, uint16_t address,
                                   const ExchangeContext& ctx) {
    if (ctx.InterruptRaised()) return {};
    // Integer division: 105 ms with a 10 ms poll gives 10 rounds, and a time-out shorter than the
    // poll gives none.
    const uint32_t rounds = pollMs == 0 ? 0 : timeoutMs / pollMs;
    for (uint32_t round = 0; round < rounds; ++round) {
        if (ctx.InterruptRaised()) return {};
        // Take every packet captured so far before waiting again.
        while (true) {
            pcap_pkthdr* header = nullptr;
            const u_char* bytes = nullptr;
            const int got = pcap_next_ex(handle, &header, &bytes);
            if (got < 0) throw std::system_error(EIO, std::generic_category(), pcap_geterr(handle));
            if (got == 0) break;
            const std::span<const uint8_t> captured(bytes, header->caplen);
            if (IsPcapReplyFor(captured, header->len, kRawEtherTypeLow, address)) {
                // The captured bytes belong to libpcap and last only until the next read, so they
                // are copied out.
                return {captured.begin(), captured.end()};
            }
        }
        ctx.clock.SleepFor(std::chrono::milliseconds(pollMs));
    }
    return {};
}

cfg::TSendResult PcapExchange(TCommunication& link, TPhy1Packet& packet, std::span<const uint8_t> data,
                              TPhy1Packet& reply, uint16_t expectedSrc, bool checkSrc, uint8_t& status,
                              bool staleRetry, const ExchangeContext& ctx) {
    if (ctx.InterruptRaised()) return cfg::seSendError;
    pcap* handle = link.tagPcap.Pcap.get();
    if (handle == nullptr) return cfg::seNoneSerialProt;
    try {
        if (PackPhy1Frame(packet, data) == 0) return cfg::seSendError;
        LogRequestToConsole(ctx, packet);
        if (!SendPcapFrame(handle, WrapPcapFrame(packet.Frame()))) {
            throw std::system_error(EIO, std::generic_category(), pcap_geterr(handle));
        }
        const uint16_t address = packet.Src_addr();
        const ReplyReader read = [&](TPhy1Packet& into) {
            return UnwrapPcapFrame(ReadPcapReply(handle, link.nReadWaitTimeOut, kPcapPollMs, address, ctx),
                                   into);
        };
        // With staleRetry a stale reply adds a pause and a second read, each as long as the
        // time-out: at 300 ms the exchange can take about 900 ms.
        const auto result = ReadAndJudgeReply(read, packet, reply, expectedSrc, checkSrc, staleRetry,
                                              link.nReadWaitTimeOut, ctx.clock, status);
        LogReplyToConsole(ctx, reply);
        return result;
    } catch (const std::exception&) {
        // Failures thrown while sending or capturing end here, so they reach the caller as a
        // result code.
        return cfg::seOpenCommError;
    }
}

}  // namespace kav::link

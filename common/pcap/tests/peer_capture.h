#pragma once
// A capture of the gigabit frames (EtherTypes FE12, FE13, FE14) arriving on an interface inside a
// network namespace, for tests that check what went over a veth.
#include <pcap/pcap.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "testing/veth_namespaces.h"

namespace kav::common::testing_support {

using kav::testing::HaveIpTool;
using kav::testing::InNamespace;
using kav::testing::NamespacePair;

class PeerCapture {
  public:
    // Opens the capture on `link` inside `netns`; check ok() afterwards.
    PeerCapture(const std::string& netns, const std::string& link) {
        InNamespace(netns, [&] {
            char error[PCAP_ERRBUF_SIZE] = {};
            pcap_t* handle = pcap_create(link.c_str(), error);
            if (handle == nullptr) return;
            handle_.reset(handle);
            pcap_set_snaplen(handle, 2048);  // small slots, so that the ring holds a whole picture
            pcap_set_immediate_mode(handle, 1);
            pcap_set_buffer_size(handle, 64 << 20);
            if (pcap_activate(handle) < 0) {
                handle_.reset();
                return;
            }
            bpf_program filter{};
            if (pcap_compile(handle, &filter,
                             "ether proto 0xfe12 or ether proto 0xfe13 or ether proto 0xfe14", 1,
                             PCAP_NETMASK_UNKNOWN) != 0 ||
                pcap_setfilter(handle, &filter) != 0) {
                handle_.reset();
            }
            pcap_freecode(&filter);
        });
    }

    bool ok() const { return handle_ != nullptr; }

    // The frames that have arrived, up to `limit`, without waiting: a veth delivers while its other end
    // sends, so once the sender has returned everything that will arrive is there.
    std::vector<std::vector<std::uint8_t>> Drain(std::size_t limit) {
        std::vector<std::vector<std::uint8_t>> frames;
        char error[PCAP_ERRBUF_SIZE] = {};
        if (!ok() || pcap_setnonblock(handle_.get(), 1, error) != 0) return frames;
        while (frames.size() < limit) {
            pcap_pkthdr* header = nullptr;
            const u_char* data = nullptr;
            if (pcap_next_ex(handle_.get(), &header, &data) != 1) break;
            frames.emplace_back(data, data + header->caplen);
        }
        return frames;
    }

    // Frames the kernel dropped because the capture could not keep up.
    unsigned Drops() {
        pcap_stat stats{};
        return ok() && pcap_stats(handle_.get(), &stats) == 0 ? stats.ps_drop : ~0u;
    }

  private:
    struct Close {
        void operator()(pcap_t* handle) const { pcap_close(handle); }
    };
    std::unique_ptr<pcap_t, Close> handle_;
};

}  // namespace kav::common::testing_support

#pragma once
// The packet-capture library, bound at run time. Every entry point is null until bound, and stays null
// when the library lacks it: callers test a pointer before calling it. The functions that only the
// Windows form of the library has (kernel buffer, send queues, remote open) are never present on Linux;
// SendQueue (send_queue.h) replaces the send queues and OpenRawAdapter the kernel buffer call.
#include <pcap/pcap.h>

#include <span>
#include <string_view>
#include <vector>

namespace kav::common {

// Opaque queue of the Windows form of the library; only its pointer type is used.
struct PcapSendQueueHandle;

struct PcapApi {
    void* library = nullptr;  // dlopen handle; null until bound

    decltype(&::pcap_findalldevs) pcap_findalldevs = nullptr;
    decltype(&::pcap_findalldevs_ex) pcap_findalldevs_ex = nullptr;
    decltype(&::pcap_freealldevs) pcap_freealldevs = nullptr;
    decltype(&::pcap_open_live) pcap_open_live = nullptr;
    decltype(&::pcap_open) pcap_open = nullptr;
    int (*pcap_setbuff)(pcap_t*, int) = nullptr;
    int (*pcap_setuserbuffer)(pcap_t*, int) = nullptr;
    decltype(&::pcap_set_buffer_size) pcap_set_buffer_size = nullptr;
    decltype(&::pcap_close) pcap_close = nullptr;
    decltype(&::pcap_loop) pcap_loop = nullptr;
    decltype(&::pcap_next_ex) pcap_next_ex = nullptr;
    decltype(&::pcap_lookupnet) pcap_lookupnet = nullptr;
    decltype(&::pcap_compile) pcap_compile = nullptr;
    decltype(&::pcap_setfilter) pcap_setfilter = nullptr;
    decltype(&::pcap_geterr) pcap_geterr = nullptr;
    decltype(&::pcap_dump_open) pcap_dump_open = nullptr;
    decltype(&::pcap_dump) pcap_dump = nullptr;
    decltype(&::pcap_dump_close) pcap_dump_close = nullptr;
    decltype(&::pcap_sendpacket) pcap_sendpacket = nullptr;
    int (*pcap_setmode)(pcap_t*, int) = nullptr;
    decltype(&::pcap_datalink) pcap_datalink = nullptr;
    PcapSendQueueHandle* (*pcap_sendqueue_alloc)(unsigned) = nullptr;
    void (*pcap_sendqueue_destroy)(PcapSendQueueHandle*) = nullptr;
    int (*pcap_sendqueue_queue)(PcapSendQueueHandle*, const pcap_pkthdr*, const unsigned char*) = nullptr;
    unsigned (*pcap_sendqueue_transmit)(pcap_t*, PcapSendQueueHandle*, int) = nullptr;

    // What Linux uses in place of the Windows-only calls: a handle opened in steps so that its kernel
    // buffer can be sized before activation, and one packet written at a time.
    decltype(&::pcap_create) pcap_create = nullptr;
    decltype(&::pcap_set_snaplen) pcap_set_snaplen = nullptr;
    decltype(&::pcap_set_promisc) pcap_set_promisc = nullptr;
    decltype(&::pcap_set_timeout) pcap_set_timeout = nullptr;
    decltype(&::pcap_activate) pcap_activate = nullptr;
    decltype(&::pcap_inject) pcap_inject = nullptr;
    // The handle's socket, for the socket options the library does not offer.
    decltype(&::pcap_fileno) pcap_fileno = nullptr;

    // The bound address of an entry point by its exported name; null when unbound or unknown.
    const void* Find(std::string_view name) const;
};

// Names of every entry point PcapApi binds, in binding order.
std::vector<std::string_view> PcapEntryPointNames();

// Loads the first of `libraryNames` that loads and binds every entry point it has. True at once when
// `api` is already bound; false (everything left null) when no name loads.
bool LoadPcapLibrary(PcapApi& api, std::span<const std::string_view> libraryNames);

// Unbinds every entry point and releases the library.
void UnloadPcapLibrary(PcapApi& api);

// The file names of the system's capture library that LoadWinPcap tries, in order.
std::span<const std::string_view> SystemPcapLibraryNames();

// The process's binding of the system's capture library, made once; released when the process ends.
bool LoadWinPcap();
const PcapApi& BoundPcap();

}  // namespace kav::common

/*
 * Binds the capture library at run time and hands out its entry points. A single walk over name
 * and slot pairs, ForEachEntryPoint, serves loading, lookup and listing, so all three agree on
 * names and order. Loading fills a caller's table, or the one process-wide table that LoadWinPcap
 * fills under a mutex. BoundPcap returns that table without locking, so a load has to finish
 * before other threads read it.
 */
#include "common/pcap/pcap_api.h"

#include <dlfcn.h>

#include <array>
#include <mutex>
#include <string>

namespace kav::common {
namespace {

// Calls f(name, slot) for every entry point, in binding order.
template <class Api, class F>
void ForEachEntryPoint(Api& api, F&& f) {
    // Each name must stand beside its own field: loading casts whatever dlsym finds to the field's
    // type, so the compiler cannot catch a wrong pair. A field of PcapApi without a line here
    // stays null after loading.
    f("pcap_findalldevs", api.pcap_findalldevs);
    f("pcap_findalldevs_ex", api.pcap_findalldevs_ex);
    f("pcap_freealldevs", api.pcap_freealldevs);
    f("pcap_open_live", api.pcap_open_live);
    f("pcap_open", api.pcap_open);
    f("pcap_setbuff", api.pcap_setbuff);
    f("pcap_setuserbuffer", api.pcap_setuserbuffer);
    f("pcap_set_buffer_size", api.pcap_set_buffer_size);
    f("pcap_close", api.pcap_close);
    f("pcap_loop", api.pcap_loop);
    f("pcap_next_ex", api.pcap_next_ex);
    f("pcap_lookupnet", api.pcap_lookupnet);
    f("pcap_compile", api.pcap_compile);
    f("pcap_setfilter", api.pcap_setfilter);
    f("pcap_geterr", api.pcap_geterr);
    f("pcap_dump_open", api.pcap_dump_open);
    f("pcap_dump", api.pcap_dump);
    f("pcap_dump_close", api.pcap_dump_close);
    f("pcap_sendpacket", api.pcap_sendpacket);
    f("pcap_setmode", api.pcap_setmode);
    f("pcap_datalink", api.pcap_datalink);
    f("pcap_sendqueue_alloc", api.pcap_sendqueue_alloc);
    f("pcap_sendqueue_destroy", api.pcap_sendqueue_destroy);
    f("pcap_sendqueue_queue", api.pcap_sendqueue_queue);
    f("pcap_sendqueue_transmit", api.pcap_sendqueue_transmit);
    f("pcap_create", api.pcap_create);
    f("pcap_set_snaplen", api.pcap_set_snaplen);
    f("pcap_set_promisc", api.pcap_set_promisc);
    f("pcap_set_timeout", api.pcap_set_timeout);
    f("pcap_activate", api.pcap_activate);
    f("pcap_inject", api.pcap_inject);
    f("pcap_fileno", api.pcap_fileno);
}

constexpr std::array<std::string_view, 2> kSystemLibraryNames = {"libpcap.so.0.8", "libpcap.so.1"};

struct ProcessBinding {
    std::mutex mutex;
    PcapApi api;
    // Runs before the members are destroyed, so the table is still valid here.
    ~ProcessBinding() { UnloadPcapLibrary(api); }
};

ProcessBinding& Process() {
    static ProcessBinding binding;
    return binding;
}

}  // namespace

const void* PcapApi::Find(std::string_view name) const {
    const void* found = nullptr;
    ForEachEntryPoint(*this, [&](std::string_view entry, auto slot) {
        if (entry == name) found = reinterpret_cast<const void*>(slot);
    });
    return found;
}

std::vector<std::string_view> PcapEntryPointNames() {
    std::vector<std::string_view> names;
    // An unbound table will do, as only the names are read; they view string literals and outlive
    // it.
    PcapApi probe;
    ForEachEntryPoint(probe, [&](std::string_view entry, auto&) { names.push_back(entry); });
    return names;
}

bool LoadPcapLibrary(PcapApi& api, std::span<const std::string_view> libraryNames) {
    if (api.library != nullptr) return true;
    for (std::string_view name : libraryNames) {
        // RTLD_NOW makes a library with unresolved functions fail here, so the next name is tried,
        // instead of failing at a later call.
        void* library = ::dlopen(std::string(name).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) continue;
        api.library = library;
        ForEachEntryPoint(api, [&](std::string_view entry, auto& slot) {
            using Pointer = std::remove_reference_t<decltype(slot)>;
            // A symbol the library lacks leaves its slot null and does not fail the load.
            slot = reinterpret_cast<Pointer>(::dlsym(library, std::string(entry).c_str()));
        });
        return true;
    }
    return false;
}

void UnloadPcapLibrary(PcapApi& api) {
    if (api.library == nullptr) return;
    void* library = api.library;
    // Cleared before the library is closed, so the table never points into unloaded code.
    api = PcapApi{};
    ::dlclose(library);
}

std::span<const std::string_view> SystemPcapLibraryNames() {
    return kSystemLibraryNames;
}

bool LoadWinPcap() {
    ProcessBinding& process = Process();
    // A second caller waits here, then finds the table bound. After a failed load the table is
    // still unbound, so a later call tries again.
    std::lock_guard lock(process.mutex);
    return LoadPcapLibrary(process.api, kSystemLibraryNames);
}

const PcapApi& BoundPcap() {
    return Process().api;
}

}  // namespace kav::common

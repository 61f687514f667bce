/*
 * Checks how the capture library is bound at run time: which function names are looked up, and
 * what a binding holds after a load, a failed load, a repeated load and an unload. Most tests fill
 * a PcapApi of their own through LoadPcapLibrary, which takes a list of library names, and read it
 * back by name with Find. The last test goes through LoadWinPcap and BoundPcap instead, whose
 * binding outlives a single call. The system's libpcap must be installed, since only the
 * missing-library test and the name-list test do without it.
 */
#include "common/pcap/pcap_api.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

namespace kav::common {
namespace {

constexpr std::array<std::string_view, 1> kSystemLibrary = {"libpcap.so.0.8"};

TEST(PcapApiTest, BindsTheListedEntryPointsInOrder) {
    // The whole vector is compared, so a name added, removed or moved in the binding's list fails
    // until this list changes with it. Names that the Linux library lacks, such as pcap_setbuff,
    // belong here too: being listed does not mean being found.
    const std::vector<std::string_view> expected = {"pcap_findalldevs",
                                                    "pcap_findalldevs_ex",
                                                    "pcap_freealldevs",
                                                    "pcap_open_live",
                                                    "pcap_open",
                                                    "pcap_setbuff",
                                                    "pcap_setuserbuffer",
                                                    "pcap_set_buffer_size",
                                                    "pcap_close",
                                                    "pcap_loop",
                                                    "pcap_next_ex",
                                                    "pcap_lookupnet",
                                                    "pcap_compile",
                                                    "pcap_setfilter",
                                                    "pcap_geterr",
                                                    "pcap_dump_open",
                                                    "pcap_dump",
                                                    "pcap_dump_close",
                                                    "pcap_sendpacket",
                                                    "pcap_setmode",
                                                    "pcap_datalink",
                                                    "pcap_sendqueue_alloc",
                                                    "pcap_sendqueue_destroy",
                                                    "pcap_sendqueue_queue",
                                                    "pcap_sendqueue_transmit",
                                                    "pcap_create",
                                                    "pcap_set_snaplen",
                                                    "pcap_set_promisc",
                                                    "pcap_set_timeout",
                                                    "pcap_activate",
                                                    "pcap_inject",
                                                    "pcap_fileno"};
    EXPECT_EQ(PcapEntryPointNames(), expected);
}

struct EntryPointCase {
    const char* name;
    // Whether dlsym is expected to find the name in the system's library.
    bool presentOnLinux;
};

class PcapEntryPointTest : public ::testing::TestWithParam<EntryPointCase> {};

// Each bound pointer is the library's own function; the Windows-only ones stay null without failing
// the binding.
TEST_P(PcapEntryPointTest, BoundPointerIsTheLibrarysExport) {
    PcapApi api;
    ASSERT_TRUE(LoadPcapLibrary(api, kSystemLibrary));
    // Looked up through the binding's own handle, so it has to come before the unload. For
    // pcap_setmode this gives null, and Find must then give null as well.
    const void* own = ::dlsym(api.library, GetParam().name);
    EXPECT_EQ(api.Find(GetParam().name), own);
    // Without this check, a null on both sides would pass for a function that Linux does have.
    EXPECT_EQ(own != nullptr, GetParam().presentOnLinux);
    UnloadPcapLibrary(api);
    // A pointer kept past the unload could lead into code that is no longer mapped.
    EXPECT_EQ(api.Find(GetParam().name), nullptr);
}

// pcap_open and pcap_findalldevs_ex have no case, as their presence in a Linux libpcap depends on
// its version and build.
INSTANTIATE_TEST_SUITE_P(
    All, PcapEntryPointTest,
    ::testing::Values(EntryPointCase{"pcap_open_live", true}, EntryPointCase{"pcap_close", true},
                      EntryPointCase{"pcap_findalldevs", true}, EntryPointCase{"pcap_set_buffer_size", true},
                      EntryPointCase{"pcap_sendpacket", true}, EntryPointCase{"pcap_inject", true},
                      EntryPointCase{"pcap_create", true}, EntryPointCase{"pcap_activate", true},
                      EntryPointCase{"pcap_setbuff", false}, EntryPointCase{"pcap_setmode", false},
                      EntryPointCase{"pcap_setuserbuffer", false},
                      EntryPointCase{"pcap_sendqueue_alloc", false},
                      EntryPointCase{"pcap_sendqueue_queue", false},
                      EntryPointCase{"pcap_sendqueue_transmit", false},
                      EntryPointCase{"pcap_sendqueue_destroy", false}));

TEST(PcapApiTest, MissingLibraryLeavesEveryEntryPointNull) {
    PcapApi api;
    constexpr std::array<std::string_view, 2> missing = {"libkav-no-such-capture.so", "libkav-absent.so.1"};
    EXPECT_FALSE(LoadPcapLibrary(api, missing));
    EXPECT_EQ(api.library, nullptr);
    // Walks the binding's own name list, so an entry point added later is covered without a change
    // here.
    for (std::string_view name : PcapEntryPointNames())
        EXPECT_EQ(api.Find(name), nullptr) << name;
}

TEST(PcapApiTest, FallsBackToTheNextNameAndAnswersAtOnceWhenBound) {
    PcapApi api;
    constexpr std::array<std::string_view, 2> names = {"libkav-no-such-capture.so", "libpcap.so.0.8"};
    ASSERT_TRUE(LoadPcapLibrary(api, names));
    void* first = api.library;
    ASSERT_NE(api.pcap_open_live, nullptr);
    constexpr std::array<std::string_view, 1> missing = {"libkav-no-such-capture.so"};
    // The only name offered now cannot be loaded, so success can come only from the binding
    // already in place, which must also keep its handle.
    EXPECT_TRUE(LoadPcapLibrary(api, missing));
    EXPECT_EQ(api.library, first);
    UnloadPcapLibrary(api);
}

// Nothing is unloaded at the end, so the shared binding stays in place for tests that run later in
// the same process.
TEST(PcapApiTest, ProcessBindingLoadsTheSystemLibraryOnce) {
    ASSERT_TRUE(LoadWinPcap());
    const void* first = BoundPcap().library;
    EXPECT_NE(BoundPcap().pcap_open_live, nullptr);
    EXPECT_TRUE(LoadWinPcap());
    EXPECT_EQ(BoundPcap().library, first);
}

}  // namespace
}  // namespace kav::common

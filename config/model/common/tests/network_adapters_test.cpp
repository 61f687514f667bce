/*
 * Builds a folder that looks like the system's list of network interfaces and checks how
 * ListNetworkAdapters sorts its entries into wired and wireless. IsWirelessAdapter, which decides
 * from an adapter's facts, is tested on its own without any files.
 */
#include <gtest/gtest.h>

#include "config/model/common/network_adapters.h"
#include "testing/temp_program_folder.h"

namespace kav::cfg {
namespace {

namespace fs = std::filesystem;

// A sysfs network-class folder with one entry per interface.
void AddInterface(const fs::path& root, const std::string& name, const std::string& type, bool wirelessDir,
                  const std::string& uevent = "") {
    fs::create_directories(root / name);
    kav::testing::WriteFileText(root / name / "type", type + "\n");
    // One of two ways to mark an interface as wireless; the other is DEVTYPE=wlan in its uevent
    // file.
    if (wirelessDir) fs::create_directories(root / name / "wireless");
    if (!uevent.empty()) kav::testing::WriteFileText(root / name / "uevent", uevent);
}

TEST(NetworkAdaptersTest, WiredAndWirelessLists) {
    kav::testing::TempDir sys;
    AddInterface(sys.path(), "lo", "772", false);
    // Created before eth0 on purpose: the list must come out in name order, not in order of
    // creation.
    AddInterface(sys.path(), "eth1", "1", false);
    AddInterface(sys.path(), "eth0", "1", false);
    AddInterface(sys.path(), "wlan0", "1", true);
    AddInterface(sys.path(), "wlp2s0", "1", false, "DEVTYPE=wlan\nINTERFACE=wlp2s0\n");
    // Like lo, this entry has a type other than 1 and must appear in neither list.
    AddInterface(sys.path(), "tun0", "65534", false);

    // The old entry must be gone afterwards, so the function replaces the list and does not
    // append.
    Ttag_adapterInfos wired = {{"stale", "stale"}};
    ListNetworkAdapters(wired, false, sys.path());
    ASSERT_EQ(wired.size(), 2u);
    EXPECT_EQ(wired[0].AdapterID, "eth0");
    EXPECT_EQ(wired[1].AdapterID, "eth1");

    Ttag_adapterInfos wireless;
    ListNetworkAdapters(wireless, true, sys.path());
    ASSERT_EQ(wireless.size(), 2u);
    EXPECT_EQ(wireless[0].AdapterID, "wlan0");
    EXPECT_EQ(wireless[1].AdapterID, "wlp2s0");
}

TEST(NetworkAdaptersTest, DescriptionMarksWireless) {
    struct Case {
        std::string description;
        bool device;
        bool wireless;
    };
    // The description or the device flag is enough on its own. The last row has a plain
    // description and is wireless through the flag alone.
    const Case cases[] = {{"Intel 802.11ac", false, true},
                          {"无线网卡", false, true},
                          {"Wireless LAN", false, true},
                          {"Realtek PCIe GbE", false, false},
                          {"eth0", true, true}};
    for (const auto& c : cases) {
        TAdapterFacts facts{"x", c.description, true, false, c.device};
        EXPECT_EQ(IsWirelessAdapter(facts), c.wireless) << c.description;
    }
}

// A folder that cannot be read still empties the list, so a caller does not go on showing old
// adapters.
TEST(NetworkAdaptersTest, MissingFolderGivesEmptyList) {
    Ttag_adapterInfos list = {{"stale", "stale"}};
    ListNetworkAdapters(list, false, "/nonexistent/sys/class/net");
    EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace kav::cfg

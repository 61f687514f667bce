// The wired adapters from the system's interface list.
#include "capture-sender/core/adapter_list.h"

#include <gtest/gtest.h>

#include "testing/temp_program_folder.h"

namespace kav::fencel {
namespace {

// Builds one interface as a folder under `root`: a "type" file, a "wireless" folder as the mark of
// a wireless card, and a "device/label" file only when a label is given.
void AddInterface(const std::filesystem::path& root, const std::string& name, int type, bool wireless,
                  const std::string& label = {}) {
    std::filesystem::create_directories(root / name);
    kav::testing::WriteFileText(root / name / "type", std::to_string(type) + "\n");
    if (wireless) std::filesystem::create_directories(root / name / "wireless");
    if (!label.empty()) {
        std::filesystem::create_directories(root / name / "device");
        kav::testing::WriteFileText(root / name / "device" / "label", label + "\n");
    }
}

TEST(AdapterListTest, KeepsWiredEthernetInterfacesOnly) {
    kav::testing::TempDir dir;
    AddInterface(dir.path(), "lo", 772, false);
    AddInterface(dir.path(), "eth1", 1, false, "Onboard LAN");
    AddInterface(dir.path(), "eth0", 1, false);
    AddInterface(dir.path(), "wlan0", 1, true);
    // This card and the next have no "wireless" folder, so only their labels can rule them out.
    AddInterface(dir.path(), "eth2", 1, false, "Wireless LAN Card");
    AddInterface(dir.path(), "eth3", 1, false, "IEEE 802.11ac");

    const std::vector<TAdapterInfo> adapters = ListNetAdapters(dir.path());
    // The first list still holds all six interfaces; the filtering happens in ListWiredAdapters.
    ASSERT_EQ(adapters.size(), 6u);
    // eth1 was created before eth0, so this checks sorting by name, and the index counts from 1.
    EXPECT_EQ(adapters[0].AdapterName, "eth0");
    EXPECT_EQ(adapters[0].Index, 1);
    const AdapterLists lists = ListWiredAdapters(adapters);
    EXPECT_EQ(lists.deviceNames, (std::vector<std::string>{"eth0", "eth1"}));
    EXPECT_EQ(lists.displayNames, (std::vector<std::string>{"eth0", "eth1 (Onboard LAN)"}));
}

TEST(AdapterListTest, MissingFolderGivesNoAdapters) {
    // A folder that cannot be read gives an empty list, not an exception.
    EXPECT_TRUE(ListNetAdapters("/nonexistent/class/net").empty());
}

}  // namespace
}  // namespace kav::fencel

/*
 * Checks how network interfaces are read from a sysfs tree, using a temporary folder in place of
 * the real one. MakeInterface writes the attribute files of one interface, and the tests then pass
 * the folder's path to the code under test, so the machine's own interfaces play no part. The name
 * test needs no folder.
 */
#include <gtest/gtest.h>

#include "config/link/transport/network_adapters.h"
#include "testing/temp_program_folder.h"

namespace kav::link {
namespace {

namespace fs = std::filesystem;

// The values end in a newline, as in the real sysfs. An empty `speed` leaves that file out, which
// stands for an interface that reports none.
void MakeInterface(const fs::path& root, const std::string& name, const std::string& type,
                   const std::string& state, const std::string& speed) {
    fs::create_directories(root / name);
    kav::testing::WriteFileText(root / name / "type", type + "\n");
    kav::testing::WriteFileText(root / name / "operstate", state + "\n");
    if (!speed.empty()) kav::testing::WriteFileText(root / name / "speed", speed + "\n");
}

TEST(AdaptersTest, InterfaceTableFromSysfs) {
    kav::testing::TempDir sys;
    MakeInterface(sys.path(), "eth0", "1", "up", "1000");
    MakeInterface(sys.path(), "eth1", "1", "down", "-1");
    MakeInterface(sys.path(), "lo", "772", "unknown", "");
    const auto rows = ReadInterfaceTable(sys.path());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Name, "eth0");
    EXPECT_EQ(rows[0].Type, 1u);
    EXPECT_EQ(rows[0].OperState, kOperStatusOperational);
    // The file gives megabits per second and the table bits per second: 1000 becomes 1000000000.
    // The -1 of eth1 becomes 0 instead of wrapping to a huge unsigned value.
    EXPECT_EQ(rows[0].Speed, 1000000000u);
    EXPECT_EQ(rows[1].OperState, kOperStatusNonOperational);
    EXPECT_EQ(rows[1].Speed, 0u);
    EXPECT_EQ(rows[2].Type, 772u);
    // The state "unknown" counts as not operational, just like "down".
    EXPECT_EQ(rows[2].OperState, kOperStatusNonOperational);
}

struct LinkStateCase {
    const char* description;
    uint32_t state;
    uint64_t speed;
};

TEST(AdaptersTest, LinkStateByDescription) {
    kav::testing::TempDir sys;
    MakeInterface(sys.path(), "eth0", "1", "up", "100");
    MakeInterface(sys.path(), "eth1", "1", "lowerlayerdown", "");
    const LinkStateCase cases[] = {{"eth0", kOperStatusOperational, 100000000u},
                                   {"eth1", kOperStatusNonOperational, 0u},
                                   {"eth9", 77u, 88u}};  // no match: outputs unchanged
    for (const auto& c : cases) {
        // The start values 77 and 88 differ from what the two real interfaces give, so the eth9
        // case can show that nothing was written.
        uint32_t state = 77;
        uint64_t speed = 88;
        GetAdapterLinkState(c.description, state, speed, sys.path());
        EXPECT_EQ(state, c.state) << c.description;
        EXPECT_EQ(speed, c.speed) << c.description;
    }
}

TEST(AdaptersTest, OldDeviceNamesLoseTheirPrefix) {
    EXPECT_EQ(AdapterNameFromDevice("\\Decive\\NPF_eth0"), "eth0");
    // A name without the prefix, and an empty one, come back as they are.
    EXPECT_EQ(AdapterNameFromDevice("eth0"), "eth0");
    EXPECT_EQ(AdapterNameFromDevice(""), "");
}

}  // namespace
}  // namespace kav::link

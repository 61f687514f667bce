// The debug sender against the simulator: raw commands, list dumps and the memory dump.
#include "config/link/debugsend/debug_sender.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "config/link/search/tests/link_op_rig.h"
#include "platform/win/prompt.h"
#include "testing/temp_program_folder.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::LinkOpRig;

// A file that cannot be opened gives an empty text, just as an empty file does.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Port 0 with single addressing makes the destination equal to the field, 1. The requests are
// cleared after the rig has opened, so the count of one covers the command alone.
TEST(DebugSenderTest, DataTextGoesOutAsBytes) {
    LinkOpRig rig;
    ASSERT_TRUE(rig.opened);
    TDebugConsoleFields fields;
    fields.controllerClass = 1;
    fields.destination = 1;
    fields.command = 0xA1;
    fields.data = "01 A0 ff";
    rig.controller().ClearRequests();
    auto call = rig.Call();
    kav::testing::TempDir dir;
    EXPECT_TRUE(SendDebugCommands(call, "Debug", fields, dir.path()));
    const auto requests = rig.controller().Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].command, 0xA1);
    EXPECT_EQ(requests[0].dst, 1);
    EXPECT_EQ(requests[0].data, (Bytes{0x01, 0xA0, 0xFF}));
    EXPECT_EQ(rig.status.szMessagestr, "Debug complete!");
}

TEST(DebugSenderTest, EmptyDataShowsTheBoxAndSendsNothing) {
    win::ScriptedPrompter prompter;
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(4, 2), &prompter);
    ASSERT_TRUE(rig.opened);
    rig.controller().ClearRequests();
    TDebugConsoleFields fields;
    // `data` keeps its empty default, which is what makes the sender refuse; the destination
    // fields play no part here.
    fields.command = 0x61;
    // What the request before left in the status record.
    rig.status.bMessageExist = false;
    // With an old success text and a cleared flag in place, the checks at the end pass only if the
    // refusal itself writes both status fields.
    rig.status.szMessagestr = "Debug complete!";
    auto call = rig.Call();
    kav::testing::TempDir dir;
    EXPECT_FALSE(SendDebugCommands(call, "Debug", fields, dir.path()));
    EXPECT_EQ(rig.controller().RequestCount(), 0u);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].text, kEmptyDebugDataText);
    EXPECT_TRUE(rig.status.bMessageExist);
    EXPECT_EQ(rig.status.szMessagestr, kEmptyDebugDataText) << "the status says why nothing was sent";
}

// The length is hexadecimal, so "1000,2" asks for two bytes. "2000" has no length, so the list
// parser drops it and no file may appear for it, yet the command still succeeds. List dumps hold
// bytes as two digits and a blank, unlike the unit lines of DumpMemoryToFile.
TEST(DebugSenderTest, ReadRamListDumpsEachCompleteEntry) {
    LinkOpRig rig;
    ASSERT_TRUE(rig.opened);
    rig.controller().Locked([&] {
        rig.controller().ReceivingCard(0, 0, 0)->memory.Write(0x1000, Bytes{0xAB, 0xCD});
    });
    TDebugConsoleFields fields;
    fields.controllerClass = 1;
    fields.destination = 0;
    fields.command = DebugReadRamList;
    fields.data = "1000,2;2000";
    auto call = rig.Call();
    kav::testing::TempDir dir;
    ASSERT_TRUE(SendDebugCommands(call, "Debug", fields, dir.path()));
    EXPECT_EQ(ReadText(dir.path() / "1000_Hex"), "AB CD ");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "2000_Hex"));
}

TEST(DebugSenderTest, MemoryDumpOfTwoKilobytesWritesAThousandLines) {
    LinkOpRig rig;
    ASSERT_TRUE(rig.opened);
    Bytes memory(2048);
    // The first two bytes are 0x00 and 0x07, which read low byte first make the unit 0x0700, the
    // "0700" expected below.
    for (std::size_t i = 0; i < memory.size(); ++i)
        memory[i] = static_cast<uint8_t>(i * 7);
    rig.controller().Locked(
        [&] { rig.controller().ReceivingCard(0, 0, 0)->memory.Write(0x7000000, memory); });
    // DumpMemoryToFile takes no console fields, so the card it reads must already be set in the
    // packet.
    rig.packet.SetController_Class(1);
    rig.packet.SetDst_addr(0);
    auto call = rig.Call();
    kav::testing::TempDir dir;
    // The test does not create the "Silan" folder, so the dump has to.
    const auto file = dir.path() / "Silan" / "dump.txt";
    ASSERT_TRUE(DumpMemoryToFile(call, file, 2, 0x7000000, 2048));
    const std::string text = ReadText(file);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1024);
    EXPECT_EQ(text.substr(0, 6), "0700,\n");

    // The file still holds the 1024 lines of the first dump, so an empty text now shows that a
    // failed read does not leave old content behind.
    rig.controller().SetStandingFault(sim::SimFault::Drop);
    auto again = rig.Call();
    EXPECT_FALSE(DumpMemoryToFile(again, file, 2, 0x7000000, 2048));
    EXPECT_EQ(ReadText(file), "") << "a failed read leaves the file empty";
}

}  // namespace
}  // namespace kav::link

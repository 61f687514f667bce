// The building blocks against the simulated video processor on a serial line.
#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/commands/control_blocks.h"
#include "config/link/videoproc/protocol/commands/device_blocks.h"
#include "config/link/videoproc/protocol/commands/flash_blocks.h"
#include "config/link/videoproc/protocol/commands/parameter_blocks.h"
#include "config/link/videoproc/protocol/commands/schedule_data.h"
#include "config/link/videoproc/protocol/commands/txc_firmware_blocks.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"

namespace kav::vp {
namespace {

using testing::QIVSerialSimRig;

constexpr std::uint16_t kDevice1 = 0xF101;

// A fresh simulator and a call already addressed to device 1, which the tests then inspect as
// d[0].
struct Rig {
    Rig() : call(sim.Call()) { call.AddressDevice(1); }
    // Copies the logged requests that carry this command, in log order. The log is not cleared
    // here, so the counts cover the whole test so far.
    std::vector<sim::SimQIVRequest> Sent(std::uint8_t command) const {
        std::vector<sim::SimQIVRequest> out;
        for (const auto& r : sim.system.Requests())
            if (r.command == command) out.push_back(r);
        return out;
    }
    // Must stay declared before call: members are initialized in declaration order, and call is
    // built from sim.
    QIVSerialSimRig sim;
    TQIVCall call;
};

TEST(QIVBlocks, QueryParametersGivesThePairs) {
    Rig rig;
    ASSERT_TRUE(rig.sim.opened);
    // Two neighbouring indexes get different values, so a shifted start or swapped bytes would
    // show in the pairs.
    rig.sim.system.WithDevices([](auto& d) {
        d[0].params[6] = 55;
        d[0].params[7] = 0x1234;
    });
    cfg::tag_QIVParameters out;
    ASSERT_TRUE(QueryQIVParameters(rig.call, kDevice1, 6, 2, out));
    EXPECT_EQ(out.Paranum, 2);
    EXPECT_EQ(out.Para, (std::vector<cfg::tag_QIVonePara>{{6, 55}, {7, 0x1234}}));
    EXPECT_EQ(rig.sim.status.szMessagestr, "Query video processor parameters, please wait ...");
}

TEST(QIVBlocks, ListWriteStoresTheTriples) {
    Rig rig;
    // Starts as a value the device does not answer here, so the 0 checked below has to come from
    // the call.
    std::uint8_t status = 0xEE;
    cfg::tag_QIVParameters answer;
    // Each triple is an index and a value with the low byte first: 6 gets 80 and 14 gets 9.
    const QIVBytes list{6, 80, 0, 14, 9, 0};
    ASSERT_TRUE(
        WriteQIVParameterList(rig.call, kDevice1, "Write", 0x31, 0, true, list, status, answer, true));
    EXPECT_EQ(status, 0);
    rig.sim.system.WithDevices([](auto& d) {
        EXPECT_EQ(d[0].params[6], 80);
        EXPECT_EQ(d[0].params[14], 9);
    });
}

TEST(QIVBlocks, ReadyWaitCountsItsStepsAndReportsABusyDevice) {
    Rig rig;
    // The wait may use 5 of these 10 steps. It succeeds on its first query, yet done() reaches 5,
    // so progress does not depend on how soon the device is ready.
    TQIVSteps steps(rig.call, 10);
    EXPECT_TRUE(WaitQIVStatusBit(rig.call, "Wait", 1, kQIVStatusBitReady, 0, 5, steps));
    EXPECT_EQ(steps.done(), 5u);  // the first answer counts every query not made
    EXPECT_EQ(rig.Sent(0xA1).size(), 1u);

    // From here on 0xA1 is answered with status value 0x08, which does not satisfy the wait for
    // the ready bit, so all four tries are used up.
    rig.sim.system.AddHandler(0xA1, -1, [](sim::SimQIVDevice&, const sim::SimQIVRequest&) {
        return std::optional<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0, 0x08});
    });
    TQIVSteps busy(rig.call, 10);
    EXPECT_FALSE(WaitQIVStatusBit(rig.call, "Wait", 1, kQIVStatusBitReady, 0, 4, busy));
    EXPECT_EQ(busy.done(), 4u);
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seqivBusyErr);
    EXPECT_EQ(rig.sim.status.szMessagestr, "The video processor is busy, please try again later!");
    // Waiting for the finished bit: no busy text.
    rig.sim.status.szMessagestr.clear();
    // The handler is still in place: the same 0x08 that failed the ready wait satisfies the wait
    // for the finished bit.
    TQIVSteps finish(rig.call, 10);
    EXPECT_TRUE(WaitQIVStatusBit(rig.call, "Wait", 1, kQIVStatusBitFinished, 0, 4, finish));
}

TEST(QIVBlocks, CheckedControlTellsBusyOnlyForItsKinds) {
    Rig rig;
    // Both calls meet four dropped exchanges and differ only in their last argument: 3 must not
    // leave the busy text, while 4 must set the busy result.
    rig.sim.system.QueueFault(sim::SimQIVFault::Drop, 4);
    EXPECT_FALSE(SendQIVControlChecked(rig.call, 1, 9, 4, 0, 3));
    EXPECT_NE(rig.sim.status.szMessagestr, "The video processor is busy, please try again later!");
    rig.sim.system.QueueFault(sim::SimQIVFault::Drop, 4);
    EXPECT_FALSE(SendQIVControlChecked(rig.call, 1, 9, 4, 0, 4));
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seqivBusyErr);
}

TEST(QIVBlocks, EraseUsesAlignedSteps) {
    Rig rig;
    // Twenty sectors of 4 KBytes make the 80.0 KBytes in the progress text. The text stays after
    // the erase, but the percent display is switched off again.
    ASSERT_TRUE(EraseQIVFlashRange(rig.call, kDevice1, "Erase", 0x79000, 20, true));
    EXPECT_EQ(rig.sim.status.szPercentstr, "80.0 KBytes/80.0 KBytes");
    const auto erases = rig.Sent(0x70);
    // Sector 121 is not a multiple of 8, so the plan is seven single erases, one of eight sectors
    // at 128 and five single ones: 13 requests. The eighth starts with address 0x00080000, low
    // byte first, which is sector 128.
    ASSERT_EQ(erases.size(), 13u);
    EXPECT_EQ(erases[7].data, (std::vector<std::uint8_t>{0x00, 0x00, 0x08, 0x00, 0x02, 0x00, 0x00, 0x00}));
    EXPECT_FALSE(rig.sim.status.bPercentEnable);
}

TEST(QIVBlocks, FlashWriteAndReadBackInChunks) {
    Rig rig;
    QIVBytes image(1200);
    // The pattern repeats only after 256 bytes, as 7 is odd, so data shifted by less than that
    // would not match.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_TRUE(WriteQIVFlashArea(rig.call, kDevice1, true, 1, image, 0x40000, 512, "Write", "Erase"));
    // 1200 bytes in chunks of 512 are sent as 512, 512 and 176.
    EXPECT_EQ(rig.Sent(0x71).size(), 3u);
    QIVBytes back;
    ASSERT_TRUE(ReadQIVFlashRange(rig.call, kDevice1, back, 1200, 0x40000, false, 512));
    EXPECT_EQ(back, image);
}

TEST(QIVBlocks, EdidFlashNeedsItsMark) {
    Rig rig;
    cfg::tag_QIVEDIDParas edid;
    rig.sim.system.WithDevices([](auto& d) { d[0].flash.clear(); });
    EXPECT_FALSE(QueryQIVEdidFlash(rig.call, edid, 26, 0xAA000, kDevice1));  // erased flash
    // The mark AA AA takes the first 16-bit word and 80 07 is 0x0780, or 1920. Of the 26 words
    // asked for, 25 remain as parameters, numbered from 1.
    rig.sim.system.WithDevices([](auto& d) { d[0].WriteFlash(0xAA000, {0xAA, 0xAA, 0x80, 0x07}); });
    ASSERT_TRUE(QueryQIVEdidFlash(rig.call, edid, 26, 0xAA000, kDevice1));
    EXPECT_EQ(edid.Paranum, 25);
    EXPECT_EQ(edid.Para[0], (cfg::tag_QIVonePara{1, 1920}));
}

TEST(QIVBlocks, ClockIsThePcsLocalTimeInBcd) {
    Rig rig;
    // Taken from the simulated clock, not the real one, so the expected bytes match what the call
    // reads.
    const QIVDateTime now = LocalDateTime(rig.sim.clock.Now());
    ASSERT_TRUE(SetQIVClock(rig.call, kDevice1, "Clock"));
    const auto sent = rig.Sent(0x87);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].data.size(), 8u);
    // BCD puts one decimal digit in each half byte: a century of 20 is sent as 0x20.
    EXPECT_EQ(sent[0].data[1], ToBcd(now.year / 100));
    EXPECT_EQ(sent[0].data[2], ToBcd(now.month));
    EXPECT_EQ(sent[0].data[7], ToBcd(now.dayOfWeek));
}

TEST(QIVBlocks, SendingCardFirmwareGoesWhereTheCatalogSays) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<QIV Package_Data_Len="256"><QIV_TX_List Controller_Class="0">
        <QIV_TXC Controller_Type="2567" PARA1_Addr="8192" APP1_Addr="16384" APP1_Sector="2"/>
      </QIV_TX_List></QIV>)"));
    // A pugi node is only a handle into doc, so doc has to outlive each use of model.
    const pugi::xml_node model = doc.child("QIV");
    // The catalog lists type 2567 only; an unlisted type gives no layout rather than a default
    // one.
    EXPECT_FALSE(QIVTxcFlashLayoutOf(model, 2566));
    const auto layout = QIVTxcFlashLayoutOf(model, 2567);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->chunk, 256u);
    EXPECT_EQ(layout->appAddress[0], 0x80000u);  // defaults for what the entry lacks

    Rig rig;
    QIVBytes image(600, 0x5A);
    ASSERT_TRUE(WriteQIVTxcFirmware(rig.call, kDevice1, image, 1, 2567, model, "Write", "Erase"));
    rig.sim.system.WithDevices([&](auto& d) {
        // Image 1 lands at APP1_Addr and the byte naming it at PARA1_Addr, both taken from the
        // entry. The 600 bytes go as 256, 256 and 88.
        EXPECT_EQ(d[0].ReadFlash(16384, 600), image);
        EXPECT_EQ(d[0].ReadFlash(8192, 1), std::vector<std::uint8_t>{1});  // the card starts image 1
    });
    EXPECT_EQ(rig.Sent(0x71).size(), 3u + 1u);  // three chunks of at most 256 bytes, then the name byte
    // An empty node has no entry to give the addresses, so the write fails.
    EXPECT_FALSE(WriteQIVTxcFirmware(rig.call, kDevice1, image, 1, 2567, pugi::xml_node(), "Write", "Erase"));
}

TEST(QIVBlocks, ScheduleWrittenIsReadBack) {
    Rig rig;
    cfg::TQIV_TaskList list;
    // Numbers 0 and 3 differ from the list positions 0 and 1, so the check below tells a task's
    // number from its place. The date 44001.25 is 06:00 on 2020-06-19.
    list.AddQIV_Task(std::make_unique<cfg::TQIV_OneTask>(0, 1, 44000.5));
    list.AddQIV_Task(std::make_unique<cfg::TQIV_OneTask>(3, 0, 44001.25));
    ASSERT_TRUE(WriteQIVSchedule(rig.call, kDevice1, "Write", list, 0x88));
    cfg::tag_QIVSchedule read;
    ASSERT_TRUE(ReadQIVSchedule(rig.call, kDevice1, "Read", read, 0x89));
    ASSERT_EQ(read.Task_Count, 2);
    EXPECT_EQ(read.Task_Data[1].Number, 3);
    // Encoding the same task again gives the expected bytes, so this checks the transport and the
    // directory offsets, not the encoding itself.
    const auto expected = EncodeTaskData(list.GetQIV_Task(1));
    EXPECT_EQ(read.Task_Data[1].Data, std::vector<std::uint8_t>(expected.begin(), expected.end()));
}

}  // namespace
}  // namespace kav::vp

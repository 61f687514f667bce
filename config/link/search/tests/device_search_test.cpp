// The device search and the controller detection against the simulator on a pseudo-terminal.
#include "config/link/search/device_search.h"

#include <gtest/gtest.h>

#include "config/link/search/controller_detection.h"
#include "config/link/search/search_records.h"
#include "config/link/search/tests/link_op_rig.h"
#include "config/model/common/shared_data.h"

namespace kav::link {
namespace {

using testing::Cascade;
using testing::LinkOpRig;

// The rig's default configuration puts 4 receiving and 2 multi-function cards on the device, which
// is where the counts expected for port 0 come from.
TEST(DeviceSearchTest, OneSendingCardWithoutCascade) {
    LinkOpRig rig;
    ASSERT_TRUE(rig.opened);
    auto call = rig.Call();
    TDeviceSearch search;
    // The shared list lives outside the rig, so entries from an earlier test must go before its
    // size can show what this search added.
    cfg::SharedData().SearchedTxcInfos.clear();
    ASSERT_TRUE(SearchSendDevices(call, rig.catalog, false, false, true, search));
    EXPECT_TRUE(search.Found);
    EXPECT_FALSE(search.CascadeFound);
    ASSERT_EQ(search.Devices.size(), 1u);
    const auto& device = search.Devices[0];
    EXPECT_EQ(device.Addr, 0xF000);
    EXPECT_EQ(device.Control_Type, sim::kSimSendCardType);
    EXPECT_EQ(device.DVI_W_Input, 1920u);
    ASSERT_EQ(device.ary_tagPortCardInfo.size(), 4u);
    EXPECT_EQ(device.ary_tagPortCardInfo[0].RxcCount, 4);
    EXPECT_EQ(device.ary_tagPortCardInfo[0].MfcCount, 2);
    EXPECT_TRUE(device.FindedRxc);
    EXPECT_TRUE(device.FindedMfc);
    EXPECT_EQ(rig.sim.guard.ControllerSearchState, 1);
    EXPECT_EQ(cfg::SharedData().SearchedTxcInfos.size(), 1u);
}

// Three cascaded devices must come back in chain order, with addresses counting up from 0xF000 and
// the port records numbered to match their place in Devices.
TEST(DeviceSearchTest, CascadeOfThreeGivesContinuousRecords) {
    LinkOpRig rig(Cascade(3, 2));
    auto call = rig.Call();
    TDeviceSearch search;
    EXPECT_TRUE(SearchSendDevices(call, rig.catalog, false, false, true, search));
    EXPECT_TRUE(search.CascadeFound);
    ASSERT_EQ(search.Devices.size(), 3u);
    for (uint16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(search.Devices[i].Addr, 0xF000 + i);
        // TxcOrd is the device's index in the cascade, not its address: the device at 0xF002
        // carries 2.
        EXPECT_EQ(search.Devices[i].ary_tagPortCardInfo[0].TxcOrd, i);
        EXPECT_EQ(search.Devices[i].ary_tagPortCardInfo[0].RxcCount, 2);
    }
    EXPECT_EQ(rig.sim.guard.ControllerSearchState, 1);
}

// A device missing from the middle of the chain does not discard the others: both remaining
// devices are still reported, but the search returns false and asks the user once.
TEST(DeviceSearchTest, GapInTheCascadeWarnsAndFails) {
    // Declared before the rig, which is given its address, so that it is destroyed after the rig.
    win::ScriptedPrompter prompter;
    LinkOpRig rig(Cascade(3, 2), &prompter);
    // The device at index 1 answers its version read but not the read of its information block.
    rig.controller().SendDevice(1)->muted.insert(0x61);
    auto call = rig.Call();
    TDeviceSearch search;
    EXPECT_FALSE(SearchSendDevices(call, rig.catalog, false, false, true, search));
    ASSERT_EQ(search.Devices.size(), 2u);
    EXPECT_EQ(search.Devices[0].Addr, 0xF000);
    // The record at index 1 holds address 0xF002, since 0xF001 was left out; the jump from 0xF000
    // is the gap that the prompt reports.
    EXPECT_EQ(search.Devices[1].Addr, 0xF002);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].caption, "Prompt");
    EXPECT_NE(prompter.asked()[0].text.find("send card address is not continuous"), std::string::npos);
    // State 2 marks the failed search; the searches that succeed in the tests above end in state
    // 1.
    EXPECT_EQ(rig.sim.guard.ControllerSearchState, 2);
}

// Runs the same configuration twice, first with the two flags after the catalog true and then with
// both false, to show that the counts come from probing the chain and not from the information
// block.
TEST(DeviceSearchTest, ProbingCountsTheAnsweringChainAndReleasesTheRoute) {
    sim::SimConfig config;
    // Three receiving cards sit on port 0 and one multi-function card on port 2. The second search
    // below finds a count of 0 for port 0, so the 3 expected here can only come from the cards'
    // own answers.
    config.sendDevices[0].ports[0] = sim::SimPortConfig{3, 0, false};
    config.sendDevices[0].ports[2] = sim::SimPortConfig{0, 1, false};
    LinkOpRig rig(config);
    auto call = rig.Call();
    TDeviceSearch search;
    ASSERT_TRUE(SearchSendDevices(call, rig.catalog, true, true, true, search));
    const auto& ports = search.Devices.at(0).ary_tagPortCardInfo;
    EXPECT_EQ(ports[0].RxcCount, 3);
    EXPECT_EQ(ports[0].MfcCount, 0);
    EXPECT_EQ(ports[2].RxcCount, 0);
    EXPECT_EQ(ports[2].MfcCount, 1);
    EXPECT_TRUE(search.Devices[0].FindedRxc);
    EXPECT_TRUE(search.Devices[0].FindedMfc);
    EXPECT_EQ(rig.controller().SendDevice(0)->registers[0] & 0x08, 0) << "route bit cleared after probing";

    // Without probing the flagged ports keep their zero counts and the search says so.
    TDeviceSearch plain;
    // Reset so that the seNoRxc expected at the end must have been set by the second search and is
    // not left over from the first.
    rig.sim.link.SendResult = cfg::seOK;
    // Finding no receiving card is not a failure of the search: it still returns true, and only
    // FindedRxc and SendResult tell the caller.
    ASSERT_TRUE(SearchSendDevices(call, rig.catalog, false, false, true, plain));
    EXPECT_EQ(plain.Devices.at(0).ary_tagPortCardInfo[0].RxcCount, 0);
    EXPECT_FALSE(plain.Devices[0].FindedRxc);
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seNoRxc);
}

TEST(DeviceSearchTest, RouteBitLeftSetIsClearedBeforeTheInformationRead) {
    LinkOpRig rig;
    // Sets the route bit by hand, as if an earlier operation had ended without releasing the
    // route.
    rig.controller().SendDevice(0)->registers[0] = 0x08;
    auto call = rig.Call();
    TDeviceSearch search;
    const auto before = rig.sim.clock.slept();
    ASSERT_TRUE(SearchSendDevices(call, rig.catalog, false, false, true, search));
    EXPECT_EQ(rig.controller().SendDevice(0)->registers[0] & 0x08, 0);
    // A lower bound, because sleeps elsewhere in the search may add to the settling time; less
    // than kRouteReleaseSettleMs would mean that the wait after clearing the bit was skipped.
    EXPECT_GE(rig.sim.clock.slept() - before, std::chrono::milliseconds(kRouteReleaseSettleMs));
}

TEST(DeviceSearchTest, NoAnswerFailsWithinTheAttempts) {
    LinkOpRig rig;
    rig.controller().SetStandingFault(sim::SimFault::Drop);
    auto call = rig.Call();
    TDeviceSearch search;
    // Taken after the rig has opened the link, so the difference holds only the sleeping done by
    // the search itself.
    const auto before = rig.sim.clock.slept();
    EXPECT_FALSE(SearchSendDevices(call, rig.catalog, false, false, true, search));
    EXPECT_FALSE(search.Found);
    // Running out of attempts also ends in state 2, so the guard is not left in a state that looks
    // like a search still going on.
    EXPECT_EQ(rig.sim.guard.ControllerSearchState, 2);
    // Three attempts of 800 ms with two 1 s intervals.
    EXPECT_EQ(rig.sim.clock.slept() - before, std::chrono::milliseconds(3 * 800 + 2 * 1000));
}

// Replies that arrive but cannot be used must count as no device at all. The loop covers faults of
// the exchange; the part after it covers a sound exchange whose content is too short.
TEST(DeviceSearchTest, CorruptOrShortVersionRepliesAreNeverTaken) {
    const struct {
        const char* name;
        sim::SimFault fault;
    } cases[] = {{"corrupted", sim::SimFault::Corrupt},
                 {"no data", sim::SimFault::NoData},
                 {"refused", sim::SimFault::Refuse},
                 {"wrong source", sim::SimFault::WrongSource}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own rig, so the standing fault and the link state of one case cannot
        // reach the next.
        LinkOpRig rig;
        rig.controller().SetStandingFault(c.fault);
        auto call = rig.Call();
        TDeviceSearch search;
        EXPECT_FALSE(SearchSendDevices(call, rig.catalog, false, false, true, search));
        EXPECT_FALSE(search.Found);
    }
    // A reply that is well formed but too short to hold a version record.
    LinkOpRig rig;
    // Five version bytes leave the reply below the 12 that DecodeVersionReply requires, so the
    // decoder refuses it although the exchange itself went well.
    rig.controller().SendDevice(0)->version.resize(5);
    auto call = rig.Call();
    // ReadCardVersion is called directly here, so the test addresses the packet itself, using the
    // same 0xF000 that it passes as the argument.
    rig.packet.SetDst_addr(0xF000);
    cfg::tag_ReadVersion version;
    EXPECT_FALSE(ReadCardVersion(call, rig.catalog, 0xF000, true, true, 3, version, "Read"));
    // The short record has to surface as an answer error, not as a plain false with the result
    // still reading as success.
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seAnswerError);
}

TEST(DeviceSearchTest, VersionOfADeviceWithTheOnBoardControllerReadsItsClock) {
    sim::SimConfig config;
    config.sendDevices[0].controllerType = sim::kSimSendCardMcuType;
    LinkOpRig rig(config);
    // The block has the full 64 bytes, since ApplyClockBlock refuses another size. Bytes 20 to 22
    // stay 0 and decode as midnight, so the expected day count has no fraction.
    std::vector<uint8_t> block(kClockBlockSize, 0);
    block[16] = 0x24;
    block[17] = 0x20;
    block[18] = 0x02;
    block[19] = 0x29;
    // The version digits are the four half bytes of 25 and then 24: 0x31 followed by 0x02 reads
    // 3.1.0.2.
    block[24] = 0x02;
    block[25] = 0x31;
    rig.controller().SendDevice(0)->memory.Write(kClockBlockAddress, block);
    auto call = rig.Call();
    rig.packet.SetDst_addr(0xF000);
    cfg::tag_ReadVersion version;
    ASSERT_TRUE(ReadCardVersion(call, rig.catalog, 0xF000, true, true, 3, version, "Read"));
    EXPECT_EQ(version.VSM_Support, 1);
    EXPECT_EQ(version.MCU_Version, "3.1.0.2");
    EXPECT_EQ(version.Controller_Class, 0);
    EXPECT_EQ(version.Address, 0xF001);
    // 2024-02-29 (a leap day) is day 45351.
    EXPECT_DOUBLE_EQ(version.cur_DateTime, 45351.0);
}

// Three reads of one card differ in the flag for reading the ROM and in the second signature byte.
// The read succeeds in all of them; without a valid record the ROM fields just stay empty or 0.
TEST(DeviceSearchTest, CardWithARomRecordTakesItsValuesFromIt) {
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(2, 0));
    sim::SimCard& card = *rig.controller().ReceivingCard(0, 0, 0);
    card.version = sim::MakeSimVersion(1, 2579);  // a catalog entry with SupportROM 1
    std::vector<uint8_t> rom(128, 0);
    rom[0] = 0xAA;
    rom[1] = 0x55;
    rom[9] = 0x34;
    rom[10] = 0x12;
    rom[11] = 0x78;
    rom[12] = 0x56;
    rom[13] = 2;
    rom[14] = 9;
    card.memory.Write(0xF0000000, rom);
    rig.packet.SetDst_addr(0);
    rig.packet.SetController_Class(1);
    auto call = rig.Call();
    struct Case {
        const char* name;
        bool readRom;
        uint8_t signature;
        std::string mcuVersion;
        uint16_t functionCode;
        uint8_t routeSeq;
    };
    for (const Case& c :
         {Case{"ROM read", true, 0x55, "1.2.3.4", 0x5678, 2}, Case{"ROM read off", false, 0x55, "", 0, 0},
          Case{"ROM area without its signature", true, 0x56, "", 0, 0}}) {
        // Only byte 1 of the record changes, so with 0x56 there the remaining values are still
        // present in memory and must be ignored because of the signature alone. Writing it for
        // each case also undoes the case before.
        card.memory.Write(0xF0000001, std::vector<uint8_t>{c.signature});
        // A fresh record per case, because values kept from the first read would hide a field that
        // a later read left alone.
        cfg::tag_ReadVersion version;
        ASSERT_TRUE(ReadCardVersion(call, rig.catalog, 0, c.readRom, true, 3, version, "Read")) << c.name;
        // SupportROM comes from the catalog entry, so it is 1 even when the ROM area is not read
        // or not valid.
        EXPECT_EQ(version.SupportROM, 1) << c.name;
        EXPECT_EQ(version.MCU_Version, c.mcuVersion) << c.name;
        EXPECT_EQ(version.Function_Code, c.functionCode) << c.name;
        EXPECT_EQ(version.RouteSeq, c.routeSeq) << c.name;
        EXPECT_EQ(version.MCU_VersionOrd, c.readRom && c.signature == 0x55 ? 234u : 0u) << c.name;
    }
}

// Detection needs both an accepted class and a catalog entry: classes 1 and 3 are turned down
// although their types are simulated cards, and class 0 is turned down when its type is 0x1234.
TEST(DetectionTest, FirstControllerByClassAndCatalog) {
    const struct {
        const char* name;
        uint8_t cls;
        uint16_t type;
        bool detected;
    } cases[] = {
        {"sending card", 0, sim::kSimSendCardType, true},
        {"video processor", 8, sim::kSimVideoProcessorType, true},
        {"receiving card answering the broadcast", 1, sim::kSimReceivingCardType, false},
        {"multi-function card", 3, sim::kSimMultiFunctionType, false},
        {"type missing from the catalog", 0, 0x1234, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::testing::SerialSimRig sim;
        sim.controller.SendDevice(0)->version = sim::MakeSimVersion(c.cls, c.type);
        auto catalogs = cfg::LoadControllerList();
        std::mutex mutex;
        TControllerLookup catalog(catalogs.list, mutex);
        bool qivEnable = true;
        // Starts at 9 so that the 0 expected in every case, detected or not, proves that the call
        // writes it.
        int32_t vsm = 9;
        EXPECT_EQ(DetectFirstController(sim.guard, sim.link, 0, catalog, qivEnable, vsm), c.detected);
        EXPECT_FALSE(sim.link.bOpen) << "the probe closes the link";
        EXPECT_EQ(vsm, 0);
        if (c.detected) {
            EXPECT_EQ(sim.link.SendResult, cfg::seOK);
        }
    }
}

// Uses a small catalog of its own so that class and QIV_Enable vary separately.
// DetectQIVController accepts only type 300, which has both class 8 and the mark; type 100 has the
// mark but class 0, and type 200 has class 8 without it.
TEST(DetectionTest, QivEnableOfTheCatalogEntry) {
    // A sending card marked for the video-processor console and a video processor that is not.
    const auto catalogs = cfg::LoadCatalogText(
        R"(<Root_Controller><Class_List>
             <Controller_Class_List Controller_Class="0"><Controller_List>
               <Controller Controller_Type="100" Controller_Name="A" QIV_Enable="1" VSM="1"/>
             </Controller_List></Controller_Class_List>
             <Controller_Class_List Controller_Class="8"><Controller_List>
               <Controller Controller_Type="200" Controller_Name="B" QIV_Enable="0"/>
               <Controller Controller_Type="300" Controller_Name="C" QIV_Enable="1"/>
             </Controller_List></Controller_Class_List>
           </Class_List></Root_Controller>)",
        "Root_Controller", "Class_List");
    std::mutex mutex;
    TControllerLookup catalog(catalogs.list, mutex);
    const struct {
        uint8_t cls;
        uint16_t type;
        bool first;
        bool qivEnable;
        int32_t vsm;
        bool qiv;
    } cases[] = {
        {0, 100, true, true, 1, false}, {8, 200, true, false, 0, false}, {8, 300, true, true, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        sim::testing::SerialSimRig sim;
        sim.controller.SendDevice(0)->version = sim::MakeSimVersion(c.cls, c.type);
        // Both start at values opposite to those expected for type 100, so a call that left them
        // alone would fail that case.
        bool qivEnable = false;
        int32_t vsm = 0;
        EXPECT_EQ(DetectFirstController(sim.guard, sim.link, 0, catalog, qivEnable, vsm), c.first);
        EXPECT_EQ(qivEnable, c.qivEnable);
        EXPECT_EQ(vsm, c.vsm);
        // Runs on the link that the first probe has closed again, so it has to open and close the
        // link by itself.
        EXPECT_EQ(DetectQIVController(sim.guard, sim.link, 0, catalog, vsm), c.qiv);
        EXPECT_FALSE(sim.link.bOpen);
    }
}

// A port that cannot be opened must be told apart from a silent controller: both return false, but
// SendResult is seOpenCommError here.
TEST(DetectionTest, LinkThatCannotOpen) {
    sim::testing::SerialSimRig sim;
    // Replaces the simulator's port name after the rig is built, so the simulator still runs but
    // the link points elsewhere.
    sim.link.tagSerialPort.szComPort = "/dev/ttyNOPE";
    auto catalogs = cfg::LoadControllerList();
    std::mutex mutex;
    TControllerLookup catalog(catalogs.list, mutex);
    bool qivEnable = false;
    int32_t vsm = 0;
    EXPECT_FALSE(DetectFirstController(sim.guard, sim.link, 0, catalog, qivEnable, vsm));
    EXPECT_EQ(sim.link.SendResult, cfg::seOpenCommError);
}

}  // namespace
}  // namespace kav::link

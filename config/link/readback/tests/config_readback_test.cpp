// The configuration readback against the simulator: a configuration whose blocks and parameter areas
// sit in the controllers' flash is read back into an equal screen configuration file.
#include "config/link/readback/config_readback.h"

#include <gtest/gtest.h>

#include "config/link/cardblocks/block_addresses.h"
#include "config/link/cardblocks/dpara_bytes.h"
#include "config/link/readback/backup_readers.h"
#include "config/link/readback/param_areas.h"
#include "config/link/screencheck/screen_validation.h"
#include "config/link/search/tests/link_op_rig.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/common/text_convert.h"
#include "config/model/qiv/qiv.h"
#include "config/model/scan/scan_options.h"
#include "config/model/screenfile/screen_list_file.h"
#include "platform/win/clock.h"
#include "platform/win/prompt.h"
#include "testing/temp_program_folder.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::LinkOpRig;

// Answers each controller type with default limits, so the validation in these tests does not
// depend on which controller a configuration names.
TLoadLimitsLookup AnyController() {
    return [](uint16_t) { return std::optional<TLoadLimits>(TLoadLimits{}); };
}

TReadBackEnv Env() {
    return TReadBackEnv{AnyController(), {}, {}};
}

// Overwrites in place: the bytes have to fit between `at` and the end of the area, since the copy
// does not enlarge it.
void Put(Bytes& area, std::size_t at, std::span<const uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), area.begin() + static_cast<long>(at));
}

// The receiving card's parameter area as the parameter writers lay it out in memory.
Bytes RxcParamArea(const cfg::TScreen& s, bool highRefresh) {
    Bytes a(kRxcParamAreaSize, 0);
    const cfg::TRxc_DPARA& d = s.DPara();
    a[0] = static_cast<uint8_t>(s.Chip_ID & 0x7F);
    a[1] = static_cast<uint8_t>(s.Chip_ID_Sub);
    // The scan takes the low seven bits and bit 7 marks Scan_Mode 0: scan 16 in that mode gives
    // 0x10 | 0x80 = 0x90.
    a[2] = static_cast<uint8_t>((s.Scan & 0x7F) | (s.Scan_Mode == 0 ? 0x80 : 0));
    a[3] = s.OE;
    a[4] = s.DA;
    a[5] = static_cast<uint8_t>(s.Decode);
    a[6] = static_cast<uint8_t>(s.RouteSeq);
    a[15] = static_cast<uint8_t>(s.Chip_ID_Ord);
    // Two bits per colour: red 0, green 1 and blue 2 give 0 | 4 | 32 = 0x24. A value above 3 would
    // run into the next colour's bits.
    a[16] = static_cast<uint8_t>(s.Red_MUX | (s.Green_MUX << 2) | (s.Blue_MUX << 4));
    a[41] = static_cast<uint8_t>(s.Conf_Num);
    // These blocks come from the functions that build the parameter bytes for the cards, so the
    // readback is checked against the writers' layout and not against a second description of it.
    Put(a, kAddrDpara0, Dpara0Bytes(d));
    Put(a, kAddrDpara1, Dpara1Bytes(d, highRefresh));
    Put(a, kAddrDpara2, TimingBytes(d, highRefresh));
    Put(a, kAddrDpara3, Dpara3Bytes(d, highRefresh));
    Put(a, kAddrDpara4, AfterglowBytes(d, 60));
    Put(a, kAddrHighRefresh0, HighRefreshPara0(d));
    a[kAddrNoSignal] = NoSignalByte(d, highRefresh ? TRefreshKind::HighRefresh : TRefreshKind::Normal);
    return a;
}

// The counterpart of ApplyTxcParamArea: only the first sending card is stored, and two-byte values
// go low byte first, so a width of 1280 becomes 0x00, 0x05 at bytes 87 and 88.
Bytes TxcParamArea(const cfg::TTx& tx) {
    Bytes a(kTxcParamAreaSize, 0);
    const cfg::TTxc& t = tx.GetTxc(0);
    a[6] = static_cast<uint8_t>(t.Pix_inc);
    a[7] = static_cast<uint8_t>(t.Pix_inc >> 8);
    a[81] = tx.FPS_Half_Flag;
    a[87] = static_cast<uint8_t>(t.Resolution_W);
    a[88] = static_cast<uint8_t>(t.Resolution_W >> 8);
    a[89] = static_cast<uint8_t>(t.Resolution_H);
    a[90] = static_cast<uint8_t>(t.Resolution_H >> 8);
    a[91] = static_cast<uint8_t>(t.DVI_Frame);
    return a;
}

// Gives a configuration as the text of its saved file, so that two can be compared over all the
// fields the file carries. The manual clock keeps the time of day out of the comparison.
std::string ScreenListText(const cfg::TTx& tx, const TCommunication& link,
                           const std::filesystem::path& file) {
    win::ManualClock clock;
    cfg::TScreenListEnv env;
    env.clock = &clock;
    cfg::Tqiv qiv;
    EXPECT_TRUE(cfg::SaveScreenListFile(file, tx, qiv, link, env));
    return kav::testing::ReadFileText(file);
}

class ReadBackTest : public ::testing::Test {
  protected:
    ReadBackTest() : rig_(sim::testing::SerialSimRig::OneDeviceWithCards(2, 0), &prompter_) {
        // With this byte at 0 the readback goes on to the screens; a test that sets it to 1 gets
        // the sending device alone.
        rig_.controller().Locked([&] { rig_.controller().SendDevice(0)->version[0] = 0x00; });  // location 0
        device_ = rig_.catalog.CopyEntry(sim::kSimSendCardType, owner_);
        card_ = rig_.catalog.CopyEntry(sim::kSimReceivingCardType, owner_);
    }

    // A configuration of one screen with two cards on port 1, as the PC holds it after validation.
    std::unique_ptr<cfg::TTx> Original() {
        auto tx = std::make_unique<cfg::TTx>();
        tx->Rxc_HighRefresh = 0;
        // The port number is taken from the rig's link, because the configuration read back is
        // compared with this one as file text and has to name the same port.
        tx->SerialPort = static_cast<uint32_t>(cfg::DigitsToInt(rig_.sim.link.tagSerialPort.szComPort));
        tx->GetTxc(0).Control_Type = sim::kSimSendCardType;
        auto screen = std::make_unique<cfg::TScreen>();
        screen->ColCount = 2;
        screen->RowCount = 1;
        screen->X = 32;
        screen->Cleardef_Rxc_Door();
        // Gray_Scale must differ from its default: the tests use it to tell whether the parameter
        // area was read, as the backup blocks alone leave it at the default.
        screen->DPara().Gray_Scale = 14;
        screen->DPara().WhiteBlance_G = 80;
        screen->DPara().Blanking = 30;
        for (uint32_t n = 1; n <= 2; ++n) {
            auto card = std::make_unique<cfg::TRxc>();
            card->Width = 128;
            card->Height = 64;
            card->SetOrd = n;
            card->Seted = true;
            card->ClearRxc_Door();
            screen->AddRxc(std::move(card));
        }
        tx->AddScreen(std::move(screen));
        std::string message;
        EXPECT_TRUE(ValidateScreenConfiguration(*tx, message, nullptr, AnyController())) << message;
        return tx;
    }

    // Places four blocks in flash: the backup and parameter area of the sending device, and those
    // of the first receiving card. The second card gets nothing, so all screen data has to come
    // from the first. It runs under the simulator's lock because the simulated cards are shared
    // with the link side.
    void Store(const cfg::TTx& tx) {
        const auto attr = [](pugi::xml_node n, const char* name) {
            return static_cast<uint32_t>(cfg::ReadControllerAttr(n, name));
        };
        rig_.controller().Locked([&] {
            sim::SimCard* device = rig_.controller().SendDevice(0);
            device->flash.Write(attr(device_, "BackupPC_Addr"), BuildTxcBackupBlock(tx));
            // The parameter area starts one byte after RAMParas_Addr, while the backup block
            // starts right at its own address.
            device->flash.Write(attr(device_, "RAMParas_Addr") + 1, TxcParamArea(tx));
            sim::SimCard* first = rig_.controller().ReceivingCard(0, 0, 0);
            first->flash.Write(attr(card_, "BackupPC_Addr"), BuildScreenBackupBlock(tx));
            // `false` selects the normal refresh layout, in keeping with Rxc_HighRefresh = 0 in
            // Original().
            first->flash.Write(attr(card_, "RAMParas_Addr") + 1, RxcParamArea(tx.GetScreen(0), false));
        });
    }

    // Declared before rig_, which is given its address on construction; members are destroyed in
    // reverse order, so the prompter outlives the rig.
    win::ScriptedPrompter prompter_;
    LinkOpRig rig_;
    // Holds the copied catalog entries. device_ and card_ are only handles into this document and
    // are valid as long as it lives.
    pugi::xml_document owner_;
    pugi::xml_node device_, card_;
    kav::testing::TempDir dir_;
};

TEST_F(ReadBackTest, ScreenWrittenToTheControllersReadsBackEqual) {
    ASSERT_TRUE(rig_.opened);
    const auto original = Original();
    Store(*original);
    std::unique_ptr<cfg::TTx> back;
    auto call = rig_.Call();
    ASSERT_TRUE(ReadBackConfiguration(call, rig_.catalog, Env(), "Readback", back))
        << rig_.status.szMessagestr;
    ASSERT_TRUE(back);
    ASSERT_EQ(back->ScreenCount(), 1);
    back->GetScreen(0).Guid = original->GetScreen(0).Guid;  // a new screen has a new id
    EXPECT_EQ(ScreenListText(*back, rig_.sim.link, dir_ / "back.sc"),
              ScreenListText(*original, rig_.sim.link, dir_ / "original.sc"));
    // Shows that the parameter area was applied after the backup, since this value does not come
    // from the backup.
    EXPECT_EQ(back->GetScreen(0).DPara().Gray_Scale, 14);
    EXPECT_EQ(rig_.status.szMessagestr, "Readback Send card parameters successfully!");
}

TEST_F(ReadBackTest, MissingBackupFailsWithItsMessageAndNoConfiguration) {
    ASSERT_TRUE(rig_.opened);
    // Starts with a configuration in place, so the test shows that a failed readback also clears
    // what the caller held.
    std::unique_ptr<cfg::TTx> back = std::make_unique<cfg::TTx>();
    auto call = rig_.Call();
    EXPECT_FALSE(ReadBackConfiguration(call, rig_.catalog, Env(), "Readback", back));
    EXPECT_FALSE(back);
    EXPECT_EQ(rig_.status.szMessagestr, "Send card did not find the backup data information!");
}

TEST_F(ReadBackTest, BrandWithoutItsFlagReadsOnlyTheSendDevice) {
    ASSERT_TRUE(rig_.opened);
    const auto original = Original();
    Store(*original);
    // Changed after Store(), so all the screen data is there to be read and only this byte keeps
    // the readback from taking it.
    rig_.controller().Locked([&] { rig_.controller().SendDevice(0)->version[0] = 0x01; });  // location 1
    std::unique_ptr<cfg::TTx> back;
    auto call = rig_.Call();
    ASSERT_TRUE(ReadBackConfiguration(call, rig_.catalog, Env(), "Readback", back));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ScreenCount(), 0);
    EXPECT_EQ(back->RxcModeIndex, 1);
    EXPECT_EQ(back->GetTxc(0).Control_Type, sim::kSimSendCardType);
}

// A configuration read back that the validation refuses is still handed over, as it was read: the
// operator has seen the check's box, the screens' parameter areas are not read and no success is
// claimed.
TEST_F(ReadBackTest, ConfigurationTheCheckRefusesIsStillHandedOver) {
    ASSERT_TRUE(rig_.opened);
    const auto original = Original();
    // Made after Original() has passed its own validation, so the duplicate number is first met
    // when the stored blocks are read back.
    original->GetScreen(0).GetRxc(1).SetOrd = 1;  // two cards with the same number
    Store(*original);
    // Leaves only the requests of the readback itself for the search at the end of the test.
    rig_.controller().ClearRequests();
    std::unique_ptr<cfg::TTx> back;
    auto call = rig_.Call();
    ASSERT_TRUE(ReadBackConfiguration(call, rig_.catalog, Env(), "Readback", back));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->ScreenCount(), 1);
    EXPECT_EQ(back->GetScreen(0).RxcCount(), 2);
    EXPECT_EQ(back->GetScreen(0).X, 32);
    const auto asked = prompter_.asked();
    // Exactly one box is expected, and its text has to remain as the status message instead of a
    // success message.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Prompt");
    EXPECT_EQ(rig_.status.szMessagestr, asked[0].text);
    // No flash read at the first card's parameter area.
    const uint32_t params = static_cast<uint32_t>(cfg::ReadControllerAttr(card_, "RAMParas_Addr")) + 1;
    for (const auto& r : rig_.controller().Requests()) {
        // Only flash reads sent to receiving cards matter here; a request with less than four data
        // bytes carries no address to compare.
        if (r.command != 0x72 || r.controllerClass != 1 || r.data.size() < 4) continue;
        // The address is stored low byte first: 0x00, 0x10, 0x02, 0x00 is 0x00021000. The last
        // byte is widened first because shifting it by 24 as an int could reach the sign bit.
        const uint32_t at = r.data[0] | (r.data[1] << 8) | (r.data[2] << 16) | (uint32_t{r.data[3]} << 24);
        EXPECT_NE(at, params);
    }
    EXPECT_EQ(back->GetScreen(0).DPara().Gray_Scale, cfg::TRxc_DPARA{}.Gray_Scale)
        << "parameter area not read";
}

// A serial link whose first device turns out to be a video processor continues as a video-processor
// link, and the readback says so.
TEST(ReadBackVideoProcessorTest, SerialLinkToAVideoProcessorBecomesAVideoProcessorLink) {
    sim::SimConfig config;
    config.sendDevices[0].controllerType = sim::kSimVideoProcessorType;
    config.sendDevices[0].ports[0] = sim::SimPortConfig{1, 0};
    LinkOpRig rig(config);
    ASSERT_TRUE(rig.opened);
    // Confirms the starting point: the link opens as an ordinary serial link, and only the
    // readback changes its mode.
    ASSERT_EQ(rig.sim.link.Tx_Mode, cfg::Sync_Mode);
    cfg::TTx original;
    original.GetTxc(0).Control_Type = sim::kSimVideoProcessorType;
    original.GetTxc(0).Resolution_W = 1280;
    original.GetTxc(0).Resolution_H = 720;
    original.GetTxc(0).DVI_Frame = 50;
    pugi::xml_document owner;
    const pugi::xml_node device = rig.catalog.CopyEntry(sim::kSimVideoProcessorType, owner);
    ASSERT_TRUE(device);
    rig.controller().Locked([&] {
        sim::SimCard* card = rig.controller().SendDevice(0);
        card->version[0] = 0x01;  // receiving cards of a brand whose screens are not read back
        // Only the device's two blocks are stored. With the version byte at 1 no screen data is
        // needed for the readback to succeed.
        card->flash.Write(static_cast<uint32_t>(cfg::ReadControllerAttr(device, "BackupPC_Addr")),
                          BuildTxcBackupBlock(original));
        card->flash.Write(static_cast<uint32_t>(cfg::ReadControllerAttr(device, "RAMParas_Addr")) + 1,
                          TxcParamArea(original));
    });
    std::unique_ptr<cfg::TTx> back;
    auto call = rig.Call();
    ASSERT_TRUE(ReadBackConfiguration(call, rig.catalog, Env(), "Readback", back)) << rig.status.szMessagestr;
    ASSERT_TRUE(back);
    // The new mode has to reach both the open link and the configuration handed back.
    EXPECT_EQ(rig.sim.link.Tx_Mode, cfg::QIV_Mode);
    EXPECT_EQ(back->Tx_Mode, cfg::QIV_Mode);
    EXPECT_EQ(back->GetTxc(0).Resolution_W, 1280);
    EXPECT_EQ(back->GetTxc(0).DVI_Frame, 50u);
    EXPECT_EQ(rig.status.szMessagestr, "Readback video processor parameters successfully!");
    // The link goes on over the port it opened, now as the video processor's serial port.
    EXPECT_EQ(rig.sim.link.QIV_Comm_Mode, cfg::Serial_connect);
    EXPECT_TRUE(static_cast<bool>(rig.sim.link.tagQIVPort.ComPort));
    EXPECT_EQ(rig.sim.link.tagQIVPort.szComPort, rig.sim.link.tagSerialPort.szComPort);
    // Closing the link must leave neither of the two port records with an open port, although the
    // port moved from one to the other.
    rig.sim.guard.CloseLink(rig.sim.link, true);
    EXPECT_FALSE(static_cast<bool>(rig.sim.link.tagQIVPort.ComPort)) << "closed with the link";
    EXPECT_FALSE(static_cast<bool>(rig.sim.link.tagSerialPort.ComPort));
}

}  // namespace
}  // namespace kav::link

// The card writes against the simulated controller: what lands in the card's memory, block by block,
// the progress steps, the saves, and what a failure leaves.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <vector>

#include "config/link/cardblocks/block_addresses.h"
#include "config/link/cardblocks/card_writers.h"
#include "config/link/cardblocks/chip_dpara.h"
#include "config/link/cardblocks/dpara_bytes.h"
#include "config/link/cardblocks/module_bytes.h"
#include "config/link/cardblocks/module_writers.h"
#include "config/link/cardblocks/silan_writers.h"
#include "config/link/cardblocks/table_bytes.h"
#include "config/link/cardblocks/tests/gamma_reference.h"
#include "config/link/guard/link_messages.h"
#include "config/link/worker/tests/worker_rig.h"
#include "config/model/registers/pwm_model_factory.h"
#include "config/model/registers/tests/register_fixture.h"
#include "sim/controller/testing/serial_sim_rig.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies the fixed-size results of the byte builders into a vector, because Memory returns a
// vector and EXPECT_EQ needs the same type on both sides.
template <typename C>
Bytes B(const C& c) {
    return Bytes(c.begin(), c.end());
}

constexpr uint16_t kCardAddress = 0x0001;  // second card of port 1

// Drives the card writers over a link to a simulated controller and reads the result straight from
// the card's memory. Progress arrives as window messages, so the reports a test sees depend on the
// event loop having run; Percentages takes care of that. SetUp gives the expected bytes their
// inputs, so changing a value there changes the literals in the tests.
class CardWriteTest : public cfg::test::RegisterFixture {
  protected:
    CardWriteTest()
        : rig_(sim::testing::SerialSimRig::OneDeviceWithCards(2, 0)),
          call_{rig_.guard, rig_.link, packet_, status_, window_.handle()} {
        packet_.SetSrc_addr(kPcAddress);
        packet_.SetDst_addr(kCardAddress);
        packet_.SetController_Class(1);
        // The message carries only an id; the report itself is fetched from the guard and kept in
        // arrival order, which the tests rely on when they look at the first, the last or the
        // eleventh percentage.
        window_.Bind(WM_SEND_STATUS, [this](win::WParam, win::LParam id) {
            if (auto report = rig_.guard.TakeReport(id)) reports_.push_back(*report);
            return 0;
        });
    }

    void SetUp() override {
        RegisterFixture::SetUp();
        cfg::InstallPwmModelFactory();
        ASSERT_TRUE(rig_.guard.OpenLink(rig_.link));
        scan_ = cfg::test::MakeScan(16, 0, 1, 32);
        screen().Chip_ID = 0x23;
        screen().Scan_Mode = 0;
        tx.Rxc_HighRefresh = 0;
        card_.X = 200;
        card_.Y = 100;
        card_.Width = 256;
        card_.Height = 96;
        card_.RealOrd = 3;
        card_.Rxc_ChMux().ChMux(0) = 5;
        // Comes back in the first door block as 12 x 8 = 96.
        card_.Data_Offset[1] = 12;
        card_.DoorNum = 2;
        // Two doors of 128 add up to the card's width of 256. Their output ordinals are 0 and 6.
        for (int i = 0; i < 2; ++i) {
            auto door = std::make_unique<cfg::TRxc_Door>();
            door->DoorWidth = 128;
            door->SOutput_Ord = static_cast<uint8_t>(6 * i);
            card_.AddRxc_Door(std::move(door));
        }
        // Marks in the card's memory where blocks of zeros are expected.
        Card().memory.Write(kAddrPwm, Bytes(64, 0xEE));
    }
    void TearDown() override {
        rig_.guard.CloseLink(rig_.link, true);
        RegisterFixture::TearDown();
    }

    sim::SimCard& Card() { return *rig_.controller.ReceivingCard(0, 0, 1); }
    Bytes Memory(uint32_t address, std::size_t length) { return Card().memory.Read(address, length); }
    // Takes save before show, while the aggregate has show before save. Both are bool, so a
    // swapped pair would compile without a word.
    TModuleWriteArgs Args(bool save, bool show = true) {
        return {tx, 0, 1, false, scan_, show, save, written_, folder.path() / "Config"};
    }
    // Runs the pending window messages first, since reports_ is filled by the handler. It does not
    // clear reports_, so a test with two writes must do that between them.
    std::vector<uint32_t> Percentages() {
        QCoreApplication::processEvents();
        std::vector<uint32_t> out;
        for (const auto& r : reports_)
            out.push_back(r.Status.nPercentValue);
        return out;
    }

    sim::testing::SerialSimRig rig_;
    TPhy1Packet packet_;
    cfg::tag_SendStatus status_;
    win::MessageWindow window_;
    // Holds references to rig_, packet_ and status_ and takes the handle of window_ when it is
    // built, so it has to stay declared after these four.
    TCommandCall call_;
    std::vector<TStatusReport> reports_;
    cfg::ScanJson scan_;
    cfg::TRxc card_;
    TBlockWritten written_;
};

TEST_F(CardWriteTest, FullWriteOfADefaultCardLandsBlockByBlock) {
    dpara().WhiteBlance_G = 90;
    dpara().WhiteBlance_B = 80;
    // The counter starts at 5 as if earlier steps had been done. The write adds 20 block steps and
    // 11 saves, 5 + 31 = 36, which is also the total passed in.
    uint32_t done = 5;
    ASSERT_TRUE(
        WriteAllRxcParameters(call_, kCardAddress, Args(true), {card_, 100, 40, 1, 2, true, 200}, done, 36));
    EXPECT_EQ(done, 36u);

    const cfg::TRxc_DPARA& d = dpara();
    // Block 0: identity piece without the scan-mode bit, byte 14 zero; Write_Once sets bit 7.
    EXPECT_EQ(Memory(0, 17), (Bytes{0xA3, 0, 16, 0, 1, 1, 1, 1, 32, 0, 16, 0, 0, 0, 0, 0, 0x24}));
    EXPECT_EQ(Memory(41, 2), (Bytes{0, 0}));
    // The channel table is stored in two places: 24 low bytes here and 8 high bytes at
    // kAddrChMux24. Both are checked because a writer could fill one and miss the other.
    EXPECT_EQ(Memory(kAddrChMux, 24), B(ChMuxLowBytes(card_.Rxc_ChMux())));
    EXPECT_EQ(Memory(kAddrChMux, 1), (Bytes{5}));
    EXPECT_EQ(Memory(kAddrChMux24, 8), B(ChMuxHighBytes(card_.Rxc_ChMux())));
    EXPECT_EQ(Memory(kAddrDoors1, 12), (Bytes{1, 2, 128, 0, 0, 0, 128, ((12 * 8) & 0xF8), 0, 0, 0, 0}))
        << "two doors of 128 cover the 256-wide card";
    // Display parameters: DPARA_1 overwrote the mode bytes with the white balance.
    EXPECT_EQ(Memory(kAddrDpara0, 1), (Bytes{d.DataGroup}));
    EXPECT_EQ(Memory(kAddrDpara1, 5), B(Dpara1Bytes(d, false)));
    EXPECT_EQ(Memory(kAddrDpara2, 9), B(TimingBytes(d, false)));
    EXPECT_EQ(Memory(kAddrDpara3, 1), B(Dpara3Bytes(d, false)));
    EXPECT_EQ(Memory(kAddrDpara4, 12), B(AfterglowBytes(d, 60)));
    // Literal bytes, so that a change inside AfterglowBytes is noticed; the line above would
    // follow such a change and still pass.
    EXPECT_EQ(Memory(kAddrDpara4 + 9, 3), (Bytes{0x05, 0xCA, 0x1F}));
    EXPECT_EQ(Memory(kAddrHighRefresh0, 2), B(HighRefreshPara0(d)));
    EXPECT_EQ(Memory(kAddrHighRefresh1, 5), B(HighRefreshPara1(d)));
    EXPECT_EQ(Memory(kAddrBright, 2), (Bytes{200, 0}));
    EXPECT_EQ(Memory(kAddrNoSignal, 1), (Bytes{d.NoSignal}));
    // Position block: offsets from the sending area's origin, screen width along route 1.
    EXPECT_EQ(Memory(kAddrSpara, 16),
              B(SparaBytes({1, 2, 0, 3, 100, 60, 256, 96, static_cast<uint16_t>(screen().GetMaxWidth())})));
    EXPECT_EQ(Memory(kAddrSparaWordC, 1), (Bytes{0}));
    EXPECT_EQ(Memory(kAddrDataOffsets, 5), (Bytes{0, 0, 0, 0xF4, 0x01}));
    // A chip without PWM registers gets 21 zero bytes at 960.
    EXPECT_EQ(Memory(kAddrPwm, 22), [] {
        // Bytes 7 to 11 are written once more by the second high-refresh block, so the zeros
        // expected here also require that block to be all zero for this parameter set.
        Bytes b(21, 0);
        // The 22nd byte still has the mark from SetUp, which shows that the write ends after
        // exactly 21 bytes.
        b.push_back(0xEE);
        return b;
    }());
    // Tables: the gamma 2.8 curve at 100, 90 and 80 % for red, green and blue, 16 bits little-endian.
    const testing::TGammaCurve red = testing::Gamma28Curve();
    const auto curveBytes = [](const testing::TGammaCurve& curve) {
        Bytes out;
        for (const uint16_t v : curve) {
            out.push_back(static_cast<uint8_t>(v & 0xFF));
            out.push_back(static_cast<uint8_t>(v >> 8));
        }
        return out;
    };
    EXPECT_EQ(Memory(kAddrGammaR, 512), curveBytes(red));
    EXPECT_EQ(Memory(kAddrGammaG, 512), curveBytes(testing::ScaledCurve(red, 90)));
    EXPECT_EQ(Memory(kAddrGammaB, 512), curveBytes(testing::ScaledCurve(red, 80)));
    // A fixed value beside the computed curve: entry 55 starts at byte 2 x 55 = 110, and 906 is
    // 0x038A, so the low byte 0x8A comes first.
    EXPECT_EQ(Memory(kAddrGammaR + 2 * 55, 2), (Bytes{0x8A, 0x03})) << "entry 55: 906";
    EXPECT_EQ(Memory(kAddrSTable, 64 * 2), ScanYQTableBytes(scan_, 1, 16, 32, false));
    EXPECT_EQ(Memory(kAddrETable, 1024), Bytes(1024, 0));
    const auto rs = RSTableBytes(d, TRefreshKind::Normal);
    EXPECT_EQ(Memory(kAddrRSTable, rs->bytes.size()), rs->bytes);
    // The length word holds the table's count, low byte first. The zero high byte is right only
    // while the count stays below 256.
    EXPECT_EQ(Memory(kAddrRSTableLen, 2), (Bytes{static_cast<uint8_t>(rs->count), 0}));

    // The order of the save commands, not of the codes: block 9 follows block 2 because the codes
    // are taken in the order of the flags. Blocks 11 to 14 are not part of this write.
    EXPECT_EQ(Card().savedBlocks, (Bytes{0, 1, 2, 9, 3, 4, 5, 6, 7, 8, 10}));
    EXPECT_EQ(written_.Snapshot(),
              (TBlockFlags{true, true, true, true, true, true, true, true, true, true, true}));
    const auto percent = Percentages();
    ASSERT_EQ(percent.size(), 31u);
    // The first report already counts its own step, so it shows 5 + 1 = 6 of 36, which is 16.7 and
    // is rounded to 17.
    EXPECT_EQ(percent.front(), 17u) << "6 of 36";
    EXPECT_EQ(percent.back(), 100u);
}

// Runs with saving and progress both off: the step counter still reaches 20, but no block is saved
// and no report is posted. The _HR fields get values of their own so that the bytes show which
// parameter set was read.
TEST_F(CardWriteTest, HighRefreshDeviceTakesTheHighRefreshSet) {
    tx.Rxc_HighRefresh = 1;
    dpara().NoSignal_HR = 1;
    dpara().Gray_Scale_HR = 14;
    // With this route the last two bytes of the position block hold the screen's height instead of
    // its width, low byte first.
    screen().RouteSeq = 2;
    uint32_t done = 0;
    ASSERT_TRUE(WriteAllRxcParameters(call_, kCardAddress, Args(false, false), {card_, 0, 0, 0, 0, false, 0},
                                      done, 20));
    EXPECT_EQ(done, 20u);
    EXPECT_EQ(Memory(kAddrDpara2, 9), B(TimingBytes(dpara(), true)));
    EXPECT_EQ(Memory(kAddrDpara2, 1), (Bytes{14}));
    EXPECT_EQ(Memory(kAddrNoSignal, 1), (Bytes{1}));
    EXPECT_EQ(Memory(kAddrBright, 2), (Bytes{0, 0})) << "no brightness block";
    EXPECT_EQ(Memory(kAddrSpara + 14, 2), (Bytes{static_cast<uint8_t>(screen().GetMaxHeight()),
                                                 static_cast<uint8_t>(screen().GetMaxHeight() >> 8)}));
    EXPECT_TRUE(Card().savedBlocks.empty());
    EXPECT_TRUE(Percentages().empty());
}

TEST_F(CardWriteTest, EveryPwmModeFamilySendsItsModelsBlock) {
    for (int mode : {1, 3, 7, 8, 11, 12, 14, 19, 17}) {
        // Marked again in every round; otherwise the block of the previous mode would still be
        // there and could hide a write that never happened.
        Card().memory.Write(kAddrPwm, Bytes(64, 0xEE));
        const std::string xml = "<ChipType Pwm_Register=\"1\" Pwm_Mode=\"" + std::to_string(mode) + "\"/>";
        ApplyChipTypeToDpara(Chip(xml.c_str()), dpara(), screen());
        const auto* model = dynamic_cast<const cfg::TPWM_Model*>(dpara().Pwm_HR.get());
        ASSERT_NE(model, nullptr) << mode;
        auto block = model->BuildRegdata(scan_, dpara());
        // The high-refresh block at 967 shares bytes 7-11 of the register block and is written later.
        if (block.size() >= 12) {
            // The model's block is not what finally stands in memory: five of its bytes are
            // replaced by the later block, so the expectation is patched in the same way before
            // comparing.
            const auto para1 = HighRefreshPara1(dpara());
            std::copy(para1.begin(), para1.end(), block.begin() + 7);
        }
        uint32_t done = 0;
        ASSERT_TRUE(WriteAllRxcParameters(call_, kCardAddress, Args(false, false), {card_}, done, 20))
            << mode;
        // For this mode the marks must survive, except for the five bytes of the high-refresh
        // block, which is sent for this chip too.
        if (mode == 17) {
            Bytes untouched(64, 0xEE);
            const auto para1 = HighRefreshPara1(dpara());
            std::copy(para1.begin(), para1.end(), untouched.begin() + 7);
            EXPECT_EQ(Memory(kAddrPwm, 64), untouched) << "the Silan chip has no register block";
        } else {
            // Without this lower bound an empty block from the model would compare equal to an
            // empty read and the mode would pass unchecked.
            ASSERT_GE(block.size(), 45u) << mode;
            EXPECT_EQ(Memory(kAddrPwm, block.size()), block) << mode;
        }
    }
}

TEST_F(CardWriteTest, WritersFollowTheParameterSet) {
    // Looks through the recorded requests for a memory write whose first four data bytes, low byte
    // first, give the address; 967 for example is sent as C7 03 00 00. It shows that a block was
    // sent, not that the card took it.
    auto sentTo = [&](uint32_t address) {
        for (const auto& r : rig_.controller.Requests()) {
            if (r.command == 0x60 && (r.data[0] | (r.data[1] << 8) | (r.data[2] << 16) | (r.data[3] << 24)) ==
                                         static_cast<int>(address))
                return true;
        }
        return false;
    };
    dpara().Display_Mode_HR = cfg::Display_PWM_HR;
    rig_.controller.ClearRequests();
    ASSERT_TRUE(WriteHighRefreshPara(call_, kCardAddress, dpara()));
    EXPECT_TRUE(sentTo(kAddrHighRefresh0));
    EXPECT_FALSE(sentTo(kAddrHighRefresh1)) << "the PWM display mode has no second block";

    rig_.controller.ClearRequests();
    // Set 2 is refused before anything is sent, hence the request count of 0. WriteDparaBlocks
    // below accepts the same set but sends just the one block that does not depend on it.
    EXPECT_FALSE(WriteRSTable(call_, kCardAddress, 2, true, dpara())) << "a set that is neither mode";
    EXPECT_EQ(rig_.controller.RequestCount(), 0u);
    ASSERT_TRUE(WriteDparaBlocks(call_, kCardAddress, 2, 60, dpara()));
    EXPECT_EQ(rig_.controller.RequestCount(), 1u) << "only DPARA_0";

    // The door blocks: a refused first block is reported even though the second is written.
    rig_.controller.ClearRequests();
    rig_.controller.QueueFault(sim::SimFault::Refuse, 3);
    EXPECT_FALSE(WriteDoors(call_, kCardAddress, screen(), 256, card_));
    // Judged by the requests, so it shows that WriteDoors goes on to the second block after the
    // refusal and still returns false at the end.
    EXPECT_TRUE(sentTo(kAddrDoors2));
}

TEST_F(CardWriteTest, ARefusedWriteStopsAndLeavesTheFlags) {
    rig_.controller.SetStandingFault(sim::SimFault::Refuse);
    uint32_t done = 5;
    EXPECT_FALSE(WriteAllRxcParameters(call_, kCardAddress, Args(true), {card_}, done, 36));
    // The step is counted before its result is known, so the refused first write moves the counter
    // from 5 to 6, and no later step follows.
    EXPECT_EQ(done, 6u);
    EXPECT_EQ(written_.Snapshot(), (TBlockFlags{}));
    EXPECT_FALSE(WriteModuleParameters(call_, kCardAddress, Args(true)));
    EXPECT_EQ(written_.Snapshot(), (TBlockFlags{}));
    // Lifted again before TearDown closes the link to the same controller.
    rig_.controller.SetStandingFault(sim::SimFault::None);
}

TEST_F(CardWriteTest, ModuleWriteCountsElevenStepsAndSavesItsSixBlocks) {
    ASSERT_TRUE(WriteModuleParameters(call_, kCardAddress, Args(false)));
    EXPECT_EQ(Percentages().size(), 11u);
    // The third byte is 0x10 in the full write; here bit 7 is added, 0x10 | 0x80 = 0x90.
    EXPECT_EQ(Memory(0, 3), (Bytes{0xA3, 0, 0x90})) << "the scan-mode bit";
    // The module write leaves the gamma mode bytes in place, where the full write puts the white
    // balance over them.
    EXPECT_EQ(Memory(kAddrDpara1, 5), B(GammaModePiece(dpara(), false)));

    // The eleven reports of the first write would otherwise be counted with the next ones, giving
    // 28 instead of 17.
    reports_.clear();
    written_.ClearAll();
    ASSERT_TRUE(WriteModuleParameters(call_, kCardAddress, Args(true)));
    const auto percent = Percentages();
    ASSERT_EQ(percent.size(), 17u);
    EXPECT_EQ(percent.back(), 100u);
    // The last report before the saves: 11 of 17 is 64.7, rounded to 65. The six saves bring the
    // rest.
    EXPECT_EQ(percent[10], 65u) << "11 of 17";
    EXPECT_EQ(Card().savedBlocks, (Bytes{0, 2, 6, 7, 8, 10}));
}

// Adds a Config folder with three small Silan files, the same folder that Args passes to the
// writers. Files that a test does not create stay missing, which is allowed.
class SilanWriteTest : public CardWriteTest {
  protected:
    void SetUp() override {
        CardWriteTest::SetUp();
        std::filesystem::create_directories(config());
        kav::testing::WriteFileText(config() / "pm.dat", "1234,\r\n5678,\r\n");
        kav::testing::WriteFileText(config() / "dm0.txt", "0A0B0C0D\r\n");
        kav::testing::WriteFileText(config() / "bit.txt", "07,02,01,02,03\r\n12\r\n");
        dpara().Silan = 1;
    }
    std::filesystem::path config() { return folder.path() / "Config"; }
};

TEST_F(SilanWriteTest, SilanModuleWriteSendsTheDataBlocksInTwentyFiveSteps) {
    ASSERT_TRUE(WriteModuleParametersSilan(call_, kCardAddress, Args(true)));
    // Ten saves, as listed at the end of the test, and fifteen writes before them.
    const auto percent = Percentages();
    ASSERT_EQ(percent.size(), 25u);
    EXPECT_EQ(percent.back(), 100u);
    EXPECT_EQ(Memory(kAddrSilanPm, 4), (Bytes{0x34, 0x12, 0x78, 0x56}));
    EXPECT_EQ(Memory(kAddrSilanDm0, 4), (Bytes{0x0D, 0x0C, 0x0B, 0x0A}));
    // From the header 07,02,01,02,03: the second field and the three after it come first, and at
    // offset 128 the first field, 7, is repeated as often as the second says, twice.
    EXPECT_EQ(Memory(kAddrRSTable, 4), (Bytes{2, 1, 2, 3}));
    EXPECT_EQ(Memory(kAddrRSTable + 128, 3), (Bytes{7, 7, 0}));
    EXPECT_EQ(Memory(kAddrRSTable + 384, 1), (Bytes{0x12}));
    // 384 fixed bytes and one byte of bit data make 385, which is 0x0181, sent low byte first.
    EXPECT_EQ(Memory(kAddrRSTableLen, 2), (Bytes{0x81, 0x01})) << "385 bytes";
    EXPECT_EQ(Memory(14, 1), (Bytes{0})) << "byte 14 of the identity piece";
    EXPECT_EQ(Card().savedBlocks, (Bytes{0, 2, 6, 7, 8, 10, 11, 12, 13, 14}));
}

TEST_F(SilanWriteTest, ABadSilanFileSendsNothing) {
    kav::testing::WriteFileText(config() / "dm1.txt", "00000001\r\nnot a value\r\n");
    // Cleared after SetUp has opened the link, so that the count of 0 covers the Silan write
    // alone. It holds because all files are parsed before the first block is sent.
    rig_.controller.ClearRequests();
    EXPECT_FALSE(WriteModuleParametersSilan(call_, kCardAddress, Args(true)));
    EXPECT_EQ(rig_.controller.RequestCount(), 0u);
    EXPECT_NE(status_.szMessagestr.find("dm1.txt, line 2"), std::string::npos) << status_.szMessagestr;
    EXPECT_EQ(written_.Snapshot(), (TBlockFlags{}));
}

TEST_F(SilanWriteTest, GammaBlocksFromTheFilesOrTheCustomTable) {
    kav::testing::WriteFileText(config() / "gama_R.dat", "0001\r\n0002\r\n");
    kav::testing::WriteFileText(config() / "gama_G.dat", "00000003\r\n");
    kav::testing::WriteFileText(config() / "gama_B.dat", "0A0B\r\n");
    // Kept from before the write, because the red file has two values of two bytes and everything
    // from the fifth byte on must stay as it was.
    const auto before = Memory(kAddrGammaR + 4, 2);
    auto blocks = LoadSilanBlocksReported(call_, config(), dpara());
    ASSERT_TRUE(blocks);
    ASSERT_TRUE(WriteSilanGamma(call_, kCardAddress, *blocks));
    EXPECT_EQ(Memory(kAddrGammaR, 4), (Bytes{1, 0, 2, 0}));
    EXPECT_EQ(Memory(kAddrGammaR + 4, 2), before) << "only the file's values";
    // The green file has eight digits in its line, so its single value takes four bytes instead of
    // two.
    EXPECT_EQ(Memory(kAddrGammaG, 4), (Bytes{3, 0, 0, 0}));
    EXPECT_EQ(Memory(kAddrGammaB, 2), (Bytes{0x0B, 0x0A}));

    // A screen with another gamma type sends its custom red table for all three colours.
    dpara().Gamma_Type = cfg::GammaType_Advanced;
    for (std::size_t i = 0; i < dpara().Custom_GAMR.size(); ++i)
        dpara().Custom_GAMR[i] = static_cast<uint16_t>(i * 3);
    // Loaded again because the choice between files and custom table is made while loading; the
    // earlier blocks still hold the file values.
    blocks = LoadSilanBlocksReported(call_, config(), dpara());
    ASSERT_TRUE(blocks);
    ASSERT_TRUE(WriteSilanGamma(call_, kCardAddress, *blocks));
    for (const uint32_t address : {kAddrGammaR, kAddrGammaG, kAddrGammaB})
        EXPECT_EQ(Memory(address, 512), GammaTableBytes(dpara().Custom_GAMR)) << std::hex << address;
}

// The full write as an operation of the communication worker, reporting to a window.
TEST(CardWriteWorkerTest, FullWriteRunsThroughTheWorker) {
    cfg::InstallPwmModelFactory();
    testing::WorkerRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(3, 0));
    cfg::TTx tx;
    tx.AddScreen(std::make_unique<cfg::TScreen>());
    tx.Rxc_HighRefresh = 0;
    const cfg::ScanJson scan = cfg::test::MakeScan(16, 0, 1, 32);
    cfg::TRxc card;
    TBlockWritten written;
    // The operation uses the test's locals by reference, so it must have finished before the test
    // returns; WaitFinished below sees to that.
    rig.worker.RegisterOperation(cfg::SendType_Rxc_AloneParas, [&](TWorkerJob& job) {
        // The destination in the packet and the address given to the write have to name the same
        // card, here card 2.
        job.packet.SetDst_addr(2);
        job.packet.SetController_Class(1);
        TCommandCall call = job.Call();
        uint32_t done = 0;
        return WriteAllRxcParameters(call, 2, {tx, 0, 0, false, scan, true, true, written, {}}, {card}, done,
                                     31);
    });
    rig.Send(cfg::SendType_Rxc_AloneParas);
    ASSERT_TRUE(rig.WaitFinished(1));
    EXPECT_EQ(rig.FinalResults(), std::vector<cfg::TSendResult>{cfg::seOK});
    sim::SimCard* target = rig.sim.controller.ReceivingCard(0, 0, 2);
    EXPECT_EQ(target->savedBlocks.size(), 11u);
    EXPECT_EQ(target->memory.Read(kAddrDpara4 + 9, 3), (Bytes{0x05, 0xCA, 0x1F}));
    // A neighbour on the same port must not have saved anything.
    EXPECT_TRUE(rig.sim.controller.ReceivingCard(0, 0, 0)->savedBlocks.empty());
}

}  // namespace
}  // namespace kav::link

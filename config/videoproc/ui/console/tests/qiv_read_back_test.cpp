// Read-back storage and the sending card's resolution on made-up blocks: the fresh record of a
// connection, the rules of each protocol generation, and what the card takes.
#include <gtest/gtest.h>

#include <memory>

#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/link/videoproc/protocol/profile/qiv_profile.h"
#include "config/videoproc/ui/console/qiv_read_back.h"

namespace kav::vp {
namespace {

constexpr std::uint16_t kGeneration1 = 21586;  // QIV-T5: splicing, frame rate fixed at 60
constexpr std::uint16_t kNoSplicing3 = 23890;  // QIV-P2K: generation 3 without splicing
constexpr std::uint16_t kGeneration0 = 20562;  // QIV-M3

tag_QIVRange ProfileOf(std::uint16_t type) {
    tag_QIVRange profile;
    ApplyQIVCatalogProfile(QIVListCatalog().list, type, 0x81, profile);
    return profile;
}

tag_QIVRange Generation(std::uint16_t protocol) {
    tag_QIVRange profile;
    profile.QIV_Protocol = protocol;
    profile.Range_LED_Freq = 60;
    return profile;
}

// One device whose working copy (and device record) is `working`.
struct Devices {
    Devices() {
        qiv.AddQIV_para(std::make_unique<cfg::TQIV_para>());
        qiv.AddQIV_filepara(std::make_unique<cfg::TQIV_para>());
        working().QIV_Type = 4321;
        working().Address_No = 3;
    }
    cfg::TQIV_para& working() { return qiv.GetQIV_filepara(0); }
    cfg::TQIV_para& device() { return qiv.GetQIV_para(0); }
    cfg::Tqiv qiv;
};

cfg::tag_QIVParameters Pairs(std::vector<cfg::tag_QIVonePara> pairs) {
    cfg::tag_QIVParameters block;
    block.Para = std::move(pairs);
    block.Paranum = static_cast<std::uint8_t>(block.Para.size());
    return block;
}

TEST(QIVReadBackTest, AConnectionStartsAFreshRecordWithTheWorkingCopysIdentity) {
    Devices d;
    d.working().Brightness = 77;  // not carried over
    d.working().Win1_Source = 5;
    const tag_QIVRange profile = ProfileOf(kGeneration1);
    // LED 1920 x 1080 at 50 Hz and brightness 40; a later pair for the same index wins.
    ReadQIVParameters(profile, Pairs({{1, 1920}, {2, 1080}, {3, 50}, {6, 30}, {6, 40}}), d.qiv, 0, true);
    const cfg::TQIV_para defaults;
    const cfg::TQIV_para& r = d.device();
    EXPECT_EQ(r.QIV_Type, 4321);
    EXPECT_EQ(r.Address_No, 3);
    EXPECT_EQ(r.LED_W, 1920);
    EXPECT_EQ(r.LED_H, 1080);
    EXPECT_EQ(r.Brightness, 40);
    EXPECT_EQ(r.Win1_Source, defaults.Win1_Source);
    EXPECT_EQ(r.Contrast, defaults.Contrast);
    // The model does not let the rate be set: its own rate replaces the read one.
    EXPECT_EQ(r.LED_Freq, profile.Range_LED_Freq);
    // The working copy is not touched here.
    EXPECT_EQ(d.working().Brightness, 77);
}

TEST(QIVReadBackTest, AReadStartsFromTheWorkingCopyWithTheOverlaySwitchesOff) {
    struct Case {
        std::uint16_t protocol;
        std::uint16_t win1Type, graphicSwitch;  // expected
    };
    for (const Case& c : {Case{0, 1, 1}, Case{3, 256, 0}}) {
        Devices d;
        d.working().DeviceMode = 2;
        d.working().Win1_Type = 256;
        d.working().Graphic_Switch = 1;
        d.working().Brightness = 77;
        tag_QIVRange profile = Generation(c.protocol);
        profile.Range_Splic_Mode = 0;
        ReadQIVParameters(profile, Pairs({}), d.qiv, 0, false);
        const cfg::TQIV_para& r = d.device();
        EXPECT_EQ(r.Brightness, 77) << c.protocol;
        EXPECT_EQ(r.Graphic_Switch, c.graphicSwitch) << c.protocol;
        EXPECT_EQ(r.Win1_Type, c.win1Type) << c.protocol;
        // Generation 0 clears the splicing type itself; generation 3 without splicing too.
        EXPECT_EQ(r.DeviceMode, 0) << c.protocol;
    }
}

TEST(QIVReadBackTest, WithoutSplicingTheOutputsAreCleared) {
    Devices d;
    d.working().DeviceMode = 3;
    d.working().Splic_Status = 1;
    d.working().Out2_W = 500;
    d.working().Out4_Y = 9;
    tag_QIVRange profile = Generation(2);
    profile.Range_Splic_Mode = 0;
    ReadQIVParameters(profile, Pairs({{98, 1000}}), d.qiv, 0, false);  // output 1 read as 1000 wide
    const cfg::TQIV_para& r = d.device();
    EXPECT_EQ(r.DeviceMode, 0);
    EXPECT_EQ(r.Splic_Status, 0);
    EXPECT_EQ(r.Out1_W, 0);
    EXPECT_EQ(r.Out2_W, 0);
    EXPECT_EQ(r.Out4_Y, 0);
    // The catalog model without splicing gives the same.
    Devices p2k;
    p2k.working().Out1_H = 700;
    ReadQIVParameters(ProfileOf(kNoSplicing3), Pairs({}), p2k.qiv, 0, false);
    EXPECT_EQ(p2k.device().Out1_H, 0);
}

TEST(QIVReadBackTest, TheFrameRateIsKeptOnlyWhereTheModelLetsItBeSet) {
    struct Case {
        bool enableOutFreq;
        std::uint16_t read;
        std::uint16_t expected;
    };
    for (const Case& c : {Case{true, 50, 50}, Case{false, 50, 60}, Case{true, 0, 60}}) {
        Devices d;
        tag_QIVRange profile = Generation(3);
        profile.Enable_OutFreq = c.enableOutFreq;
        ReadQIVParameters(profile, Pairs({{107, c.read}}), d.qiv, 0, false);
        EXPECT_EQ(d.device().LED_Freq, c.expected) << c.enableOutFreq << " " << c.read;
    }
    // Generation 0 keeps what it read.
    Devices d;
    ReadQIVParameters(Generation(0), Pairs({{41, 50}}), d.qiv, 0, false);
    EXPECT_EQ(d.device().LED_Freq, 50);
}

TEST(QIVReadBackTest, OnlyTheFirstPairsOfTheCountAreStoredAndUnknownGenerationsChangeNothing) {
    Devices d;
    cfg::tag_QIVParameters block = Pairs({{6, 11}, {7, 12}});
    block.Paranum = 1;
    ReadQIVParameters(Generation(1), block, d.qiv, 0, false);
    EXPECT_EQ(d.device().Brightness, 11);
    EXPECT_NE(d.device().Contrast, 12);
    d.device().Brightness = 99;
    ReadQIVParameters(Generation(4), Pairs({{6, 11}}), d.qiv, 0, true);
    EXPECT_EQ(d.device().Brightness, 99);
}

TEST(QIVReadBackTest, EdidAndCropAreTakenOnGenerationsOneAndTwoOnly) {
    cfg::tag_QIVEDIDParas edid;
    edid.Para = {{10, 1366}, {11, 768}};  // HDMI1 width and height
    edid.Paranum = 2;
    cfg::tag_QIVCropParas crop;
    crop.Crop = {{2, 300, 400, 10, 20}};  // HDMI1
    crop.Cropnum = 1;
    for (std::uint16_t g : {0, 1, 2, 3}) {
        Devices d;
        d.working().Brightness = 55;
        const cfg::TQIV_para before;
        const bool taken = g == 1 || g == 2;
        const cfg::TQIV_para& r = d.device();
        StoreQIVEdidReadBack(Generation(g), edid, d.qiv, 0);
        EXPECT_EQ(r.HDMI1_EDID_W, taken ? 1366 : before.HDMI1_EDID_W) << g;
        EXPECT_EQ(r.HDMI1_EDID_H, taken ? 768 : before.HDMI1_EDID_H) << g;
        // Each block rebuilds the record from the working copy: the EDID above is gone again.
        StoreQIVCropReadBack(Generation(g), crop, d.qiv, 0);
        EXPECT_EQ(r.HDMI1_EDID_W, before.HDMI1_EDID_W) << g;
        EXPECT_EQ(r.HDMI1_Cut_W, taken ? 300 : before.HDMI1_Cut_W) << g;
        EXPECT_EQ(r.HDMI1_Cut_Y, taken ? 20 : before.HDMI1_Cut_Y) << g;
        // The record is rebuilt from the working copy.
        EXPECT_EQ(r.Brightness, taken ? 55 : before.Brightness) << g;
    }
}

TEST(QIVReadBackTest, TheSendingCardTakesTheProcessorsOutputResolution) {
    struct Case {
        const char* name;
        std::uint16_t protocol;
        bool manual;           // ResoOut_Mode
        std::uint16_t preset;  // ResoOut_Ord
        bool custom;           // expected card
        std::uint16_t w, h, rate;
    };
    // The device: LED 1024 x 512 at 50, custom output 1280 x 720 at 30.
    const Case cases[] = {
        {"preset 1920*1080", 0, true, 8, false, 1920, 1080, 60},
        {"DVI falls back", 0, true, 17, false, 1920, 1080, 60},
        {"custom output", 0, true, 1, true, 1280, 720, 30},
        {"no preset keeps the card", 0, true, 0, false, 800, 600, 75},
        {"automatic takes the LED", 0, false, 8, true, 1024, 512, 50},
        {"generation 1 takes the LED", 1, true, 8, true, 1024, 512, 50},
        {"generation 3 takes the LED", 3, false, 1, true, 1024, 512, 50},
        {"unknown generation keeps", 4, false, 1, false, 800, 600, 75},
    };
    for (const Case& c : cases) {
        cfg::TTx tx;
        cfg::TTxc& card = tx.GetTxc(0);
        card.Resolution_Custom = false;
        card.Resolution_W = 800;
        card.Resolution_H = 600;
        card.DVI_Frame = 75;
        card.Port1_W = 1;
        cfg::TQIV_para device;
        device.LED_W = 1024;
        device.LED_H = 512;
        device.LED_Freq = 50;
        device.ResoOut_L = 1280;
        device.ResoOut_V = 720;
        device.ResoOut_Freq = 30;
        device.ResoOut_Mode = c.manual;
        device.ResoOut_Ord = c.preset;
        SetTxcResolution(Generation(c.protocol), device, tx, &card);
        EXPECT_EQ(card.Resolution_Custom, c.custom) << c.name;
        EXPECT_EQ(card.Resolution_W, c.w) << c.name;
        EXPECT_EQ(card.Resolution_H, c.h) << c.name;
        EXPECT_EQ(card.DVI_Frame, c.rate) << c.name;
        // The ports are laid out again over the card's width in every case.
        EXPECT_EQ(card.Port1_W, c.w) << c.name;
    }
    // A device that reports no LED size leaves the card's resolution; the ports are laid out all the same.
    {
        cfg::TTx tx;
        cfg::TTxc& card = tx.GetTxc(0);
        card.Port1_W = 1;
        cfg::TQIV_para device;
        device.LED_W = 0;
        SetTxcResolution(Generation(1), device, tx, &card);
        EXPECT_EQ(card.Resolution_W, cfg::TTxc{}.Resolution_W);
        EXPECT_EQ(card.Port1_W, card.Resolution_W);
    }
    // Without a card nothing happens.
    cfg::TTx tx;
    SetTxcResolution(Generation(1), cfg::TQIV_para{}, tx, nullptr);
    EXPECT_EQ(tx.GetTxc(0).Port1_W, cfg::TTxc{}.Port1_W);
}

TEST(QIVReadBackTest, AProtocolZeroModelOfTheCatalogReadsItsOwnMap) {
    Devices d;
    // Manual output with preset 8 and the LED screen 1024 x 512.
    ReadQIVParameters(ProfileOf(kGeneration0), Pairs({{17, 1}, {4, 8}, {39, 1024}, {40, 512}}), d.qiv, 0,
                      true);
    EXPECT_TRUE(d.device().ResoOut_Mode);
    EXPECT_EQ(d.device().ResoOut_Ord, 8);
    EXPECT_EQ(d.device().LED_W, 1024);
    EXPECT_EQ(d.device().LED_H, 512);
}

}  // namespace
}  // namespace kav::vp

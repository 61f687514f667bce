/*
 * Feeds sparse or unusual JSON to the readers for display parameters, sending cards, schedules,
 * screens and video processors, and checks the fields that result. Most inputs leave members out,
 * so the expected values document the reading defaults as well as clamps and enumeration mappings.
 * The processor tests also follow a status word and a return value, which together tell a matching
 * record from a missing or mismatched one. Several tests write the model back to show what is left
 * out of the file.
 */
#include <gtest/gtest.h>

#include "config/model/screenfile/dpara_json.h"
#include "config/model/screenfile/qiv_json.h"
#include "config/model/screenfile/screens_json.h"
#include "config/model/screenfile/txcs_json.h"

namespace kav::cfg {
namespace {

ConfigJson Array(const char* json) {
    return ConfigJson::parse(json);
}

TEST(DParaJsonTest, ClampsAndEnumerationMappings) {
    struct Case {
        const char* element;
        std::function<bool(const TRxc_DPARA&)> check;
    };
    // Blanking has a floor of 5, AfterglowEnd stays below Blanking and WrapTime stays below
    // AfterglowEnd. Blanking 3 becomes 5, which pulls the default AfterglowEnd of 10 down to 4.
    // With Blanking 20, AfterglowEnd 30 becomes 19 and WrapTime 25 becomes 18, so the limits have
    // to be applied in that order. The enumeration cases show that stored numbers are mapped:
    // Display_Mode_HR 5 reads as the refresh-rate mode, the same as an absent member.
    const Case cases[] = {
        {R"({"Blanking": 3})",
         [](auto& d) { return d.Blanking == 5 && d.AfterglowEnd == 4 && d.WrapTime == 0; }},
        {R"({"Blanking": 20, "AfterglowEnd": 30, "WrapTime": 25})",
         [](auto& d) { return d.AfterglowEnd == 19 && d.WrapTime == 18; }},
        {R"({"AfterglowEnd": 0, "WrapTime": 0})", [](auto& d) { return d.WrapTime == 255; }},
        {R"({"Display_Mode_HR": 5})", [](auto& d) { return d.Display_Mode_HR == Display_RefreshRate_HR; }},
        {R"({"Display_Mode_HR": 4})", [](auto& d) { return d.Display_Mode_HR == Display_PWM_HR; }},
        {R"({"BrightMode_HR": 7})", [](auto& d) { return d.BrightMode_HR == BrightMode_Normal; }},
        {R"({"BrightMode_HR": 0})", [](auto& d) { return d.BrightMode_HR == BrightMode_Low; }},
        {R"({"Display_Mode": 0})", [](auto& d) { return d.Display_Mode == Display_Video; }},
        {R"({"Display_Mode": 2})", [](auto& d) { return d.Display_Mode == Display_Text; }},
        {R"({"OEMin_Mode": 3})", [](auto& d) { return d.OE_Min_Mode == OEMin_Recommended; }},
        {R"({"Gamma_Ad_Type": 5})", [](auto& d) { return d.Gamma_Ad_Type == GammaAd_Custom; }},
        {R"({"Gamma_Mode": 1, "Gamma_Quality": 2})",
         [](auto& d) { return d.Gamma_Mode == Gamma_Balanced && d.Gamma_Quality == Quality_Soft; }},
        {"{}",
         [](auto& d) {
             // Defaults for an element without members. Blanking 20 and AfterglowEnd 10 already
             // satisfy the limits, so clamping leaves them alone.
             return d.Display_Mode_HR == Display_RefreshRate_HR && d.Scan_Rate_HR == 8 &&
                    d.NoSignal_HR == 1 && d.Display_Mode == Display_Recommended && d.H_En == 6 &&
                    d.OE_Min_Auto && d.EnableAfterglow && d.AfterglowEnd == 10 && d.Blanking == 20 &&
                    d.Custom_GrayTable_HR == DefaultCustomGrayTable();
         }},
        {R"({"Gamma_Type": 1, "GammaValue": "1,x,3"})",
         [](auto& d) {
             // An entry that is not a number counts as 0 but keeps its place, so the 3 still lands
             // at index 2, and positions after the end of the text are 0. The next case shows that
             // the text is ignored when Gamma_Type is 0.
             return d.Custom_GAMR[0] == 1 && d.Custom_GAMR[1] == 0 && d.Custom_GAMR[2] == 3 &&
                    d.Custom_GAMR[3] == 0;
         }},
        {R"({"Gamma_Type": 0, "GammaValue": "9,9"})", [](auto& d) { return d.Custom_GAMR[0] == 0; }},
    };
    TScreenListEnv env;
    for (const auto& c : cases) {
        // A new screen for each case keeps values read earlier from satisfying a later check.
        TScreen screen;
        const ConfigJson array = ConfigJson::array({ConfigJson::parse(c.element)});
        ReadDParaJson(array, screen, env);
        EXPECT_TRUE(c.check(screen.DPara())) << c.element;
    }
}

TEST(DParaJsonTest, GammaValueIsWrittenOnlyForAdvancedGamma) {
    TScreenListEnv env;
    TScreen screen;
    ConfigJson array = ConfigJson::array();
    BuildDParaJson(array, screen, env);
    // The member is still present for other gamma types, with empty text instead of a table.
    EXPECT_EQ(array[0]["GammaValue"], "");
    screen.DPara().Gamma_Type = GammaType_Advanced;
    screen.DPara().Custom_GAMR = {};
    // The second build appends to the same array, which is why its element is at index 1.
    BuildDParaJson(array, screen, env);
    const std::string text = array[1]["GammaValue"];
    // 255 commas separate 256 entries, one per table position.
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 255);
    EXPECT_EQ(text.substr(0, 4), "0,0,");
    // The element has a fixed member count, so adding or removing a written member means changing
    // this number.
    EXPECT_EQ(array[1].size(), 51u);
    EXPECT_TRUE(array[1]["Pwm_HR"].empty());
}

TEST(TxcsJsonTest, AbsentMembersAndSchedules) {
    TScreenListEnv env;
    // Starts at -1 so that a callback that never runs cannot pass for a reported rate.
    int reported = -1;
    env.frameRate = [&](std::int32_t rate) { reported = rate; };
    TTx tx;
    tx.Tx_Mode = Nic_Mode;
    // The first card stores a frame rate and no address, the second an address and no frame rate,
    // so each shows the default for what the other one stores.
    ReadTxcsJson(Array(R"([{"DVI_Frame": 30}, {"Addr": 5}])"), tx, env);
    ASSERT_EQ(tx.TxcCount(), 2);
    const TTxc& c = tx.GetTxc(1);
    EXPECT_EQ(c.Addr, 5);
    EXPECT_EQ(c.Control_Type, 0x0A00);
    EXPECT_EQ(c.DVI_Frame, 60);
    EXPECT_EQ(c.Resolution_W, 0);
    EXPECT_EQ(c.Port1_W, 0);
    EXPECT_EQ(c.Version_Sub, 1);
    EXPECT_FALSE(c.Support_3D);
    EXPECT_EQ(tx.GetTxc(0).Addr, 0xF000);
    // The last rate reported is the stored 30 of the first card, not the 60 that the second card
    // falls back to.
    EXPECT_EQ(reported, 30);

    // Reading replaces the cards already in the model, so an empty array removes them.
    ReadTxcsJson(Array("[]"), tx, env);
    EXPECT_EQ(tx.TxcCount(), 0);

    // Three existing entries make it visible that the schedule reader clears the list before
    // adding to it.
    for (int i = 0; i < 3; ++i)
        tx.AddTimerBright(std::make_unique<TTimerBright>());
    ReadTimerBrightsJson(Array("[]"), tx);
    EXPECT_EQ(tx.TimerBrightCount(), 0);
    ReadTimerBrightsJson(Array("[{}]"), tx);
    ASSERT_EQ(tx.TimerBrightCount(), 1);
    EXPECT_EQ(tx.GetTimerBright(0).Hour, 8);
    EXPECT_EQ(tx.GetTimerBright(0).BrightLevel, 255);
    ReadTimerSwitchsJson(Array("[{}]"), tx);
    ASSERT_EQ(tx.TimerSwitchCount(), 1);
    EXPECT_EQ(tx.GetTimerSwitch(0).ON_Hour, 8);
    EXPECT_EQ(tx.GetTimerSwitch(0).OFF_Hour, 20);
}

TEST(ScreensJsonTest, AbsentMembersOfScreensAndCards) {
    TScreenListEnv env;
    TTx tx;
    // Sort 11 and Connect 2 are expected to read as Custom and Standard_Connect. The two cards
    // differ in Data_Offset_None: absent on the first, which reads as false, and -1 on the second,
    // which reads as true.
    ReadScreensJson(
        Array(
            R"([{"Sort": 11, "Connect": 2, "Rxcs": [{"DataOffsetTable": [{"DataOffset": 65535}, {}, {"DataOffset": 3}]},
        {"Data_Offset_None": -1, "DataOffsetTable": [{"DataOffset": 4}]}],
        "TxcInfos": [{"X": 1, "TxcPortInfos": [{"X": 2}, {"Right": 3}]}]}])"),
        tx, env);
    ASSERT_EQ(tx.ScreenCount(), 1);
    const TScreen& s = tx.GetScreen(0);
    EXPECT_TRUE(s.Guid.empty());
    EXPECT_EQ(s.DA, 0);
    EXPECT_EQ(s.Scan, 0u);
    EXPECT_EQ(s.Sort, Custom);
    EXPECT_EQ(s.Connect, Standard_Connect);
    EXPECT_EQ(s.Green_MUX, 1);
    ASSERT_EQ(s.RxcCount(), 2);
    const TRxc& a = s.GetRxc(0);
    EXPECT_FALSE(a.Data_Offset_None);
    EXPECT_EQ(a.Data_Offset[0], 65535);  // the most the field holds; more refuses the file
    // An element without DataOffset still takes up its position, so the following 3 lands at index
    // 2.
    EXPECT_EQ(a.Data_Offset[1], 0);
    EXPECT_EQ(a.Data_Offset[2], 3);
    EXPECT_EQ(a.OutputCount, 16);
    EXPECT_FALSE(a.Rxc_ChMuxGUI);
    EXPECT_EQ(a.Width, 0u);
    EXPECT_EQ(a.Rxc_DoorCount(), 0);
    EXPECT_FALSE(a.Rxc_ChMux().Normal);
    // Data_Offset_None is set on this card, so the stored offset 4 is not taken over.
    EXPECT_EQ(s.GetRxc(1).Data_Offset[0], 0);
    ASSERT_EQ(s.TxcInfoCount(), 1);
    const TTxcInfo& info = s.GetTxcInfo(0);
    EXPECT_EQ(info.X, 1u);
    EXPECT_EQ(info.GetTxcPortInfo(0).X, 2u);
    EXPECT_EQ(info.GetTxcPortInfo(1).Right, 3u);
    // The file lists two ports, yet indexes 2 and 3 can still be read and hold zeros.
    EXPECT_EQ(info.GetTxcPortInfo(2).X, 0u);
    EXPECT_EQ(info.GetTxcPortInfo(3).Right, 0u);
}

TEST(ScreensJsonTest, CardWithoutOffsetsWritesEmptyTableAndCopyCardsAreNotWritten) {
    TScreenListEnv env;
    TTx tx;
    auto screen = std::make_unique<TScreen>();
    // One real card with two copies: the file stores one card, and reading recreates the copies,
    // giving 1 + 2 = 3.
    screen->CopyScreenEnable = true;
    screen->CopyScreenCount = 2;
    auto card = std::make_unique<TRxc>();
    card->Data_Offset[0] = 9;  // Data_Offset_None stays true
    screen->AddRxc(std::move(card));
    tx.AddScreen(std::move(screen));
    ConfigJson array = ConfigJson::array();
    BuildScreensJson(array, tx, env);
    ASSERT_EQ(array[0]["Rxcs"].size(), 1u);
    EXPECT_TRUE(array[0]["Rxcs"][0]["DataOffsetTable"].empty());
    EXPECT_EQ(array[0]["Rxcs"][0]["Rxc_ChMux"][0].size(), 35u);
    TTx back;
    ReadScreensJson(array, back, env);
    EXPECT_EQ(back.GetScreen(0).RxcCount(), 3);
    // The 9 was never written because the card is marked as having no offsets, so it comes back as
    // 0.
    EXPECT_EQ(back.GetScreen(0).GetRxc(0).Data_Offset[0], 0);
}

TEST(QivJsonTest, ConnectedListReading) {
    Tqiv qiv;
    // Starts with all bits set, so the checks prove that the reader assigns the status instead of
    // adding bits to it.
    std::uint16_t status = 0xFFFF;
    // An empty list is not a failure for a connected processor: the read returns true, flags the
    // record as missing and leaves one default record.
    EXPECT_TRUE(ReadQivParasJson(Array("[]"), qiv, false, status));
    EXPECT_EQ(status, kQivStatusMissing);
    ASSERT_EQ(qiv.GetQIV_paraCount(), 1);
    EXPECT_EQ(qiv.GetQIV_para(0), TQIV_para{});

    // The key MCURAM_ReadWirte is spelled this way in the file and fills the field
    // MCURAM_ReadWrite. Changing the spelling would stop existing values from being read.
    EXPECT_TRUE(ReadQivParasJson(Array(R"([{"VGA_X": -5, "MCURAM_ReadWirte": 3, "Out_Switch": 0}, {}])"), qiv,
                                 false, status));
    EXPECT_EQ(status, 0);
    ASSERT_EQ(qiv.GetQIV_paraCount(), 2);
    const TQIV_para& p = qiv.GetQIV_para(0);
    EXPECT_EQ(p.VGA_X, -5);
    EXPECT_EQ(p.MCURAM_ReadWrite, 3);
    EXPECT_FALSE(p.Out_Switch);
    const TQIV_para& d = qiv.GetQIV_para(1);
    // An absent type and address read as the highest 16-bit and 8-bit values, not as 0 or as those
    // of a new record.
    EXPECT_EQ(d.QIV_Type, 65535);
    EXPECT_EQ(d.Address_No, 255);
    EXPECT_EQ(d.DeviceMode, 0);
    EXPECT_EQ(d.Dycontrast, 50);
    EXPECT_TRUE(d.Out_Switch);
    EXPECT_TRUE(d.Audio_Status);
    EXPECT_FALSE(d.ResoOut_Mode);
    EXPECT_FALSE(d.FastCut_Switch);
    EXPECT_EQ(d.DP1_EDID_W, 0);
    EXPECT_EQ(d.DP1_Cut_W, 0);
    EXPECT_EQ(d.Win2_X, 100);
}

TEST(QivJsonTest, FileListMatching) {
    struct Case {
        const char* name;
        const char* array;
        std::uint16_t status;
        bool result;
        std::uint16_t brightness;  // of the record read for the processor (type 7, address 1)
    };
    // An entry must agree in both type and address, wherever it stands in the list. The earlier
    // form names its type qivtype and is matched the same way. When nothing matches, both status
    // flags are set, the read returns false, and the file record carries the processor's own
    // brightness of 40.
    const Case cases[] = {
        {"own entry", R"([{"QIV_Type": 7, "Address_No": 1, "Brightness": 11}])", 0, true, 11},
        {"own entry after another address",
         R"([{"QIV_Type": 7, "Address_No": 2}, {"QIV_Type": 7, "Address_No": 1, "Brightness": 12}])", 0, true,
         12},
        {"another type only", R"([{"QIV_Type": 9, "Address_No": 1, "Brightness": 13}])",
         kQivStatusMismatch | kQivStatusMissing, false, 40},
        {"earlier form", R"([{"Address_No": 1, "qivtype": 7, "Brightness": 14, "LED_L": 800}])", 0, true, 14},
        {"earlier form, address 255", R"([{"Address_No": 255, "qivtype": 7}])",
         kQivStatusMismatch | kQivStatusMissing, false, 40},
    };
    for (const auto& c : cases) {
        Tqiv qiv;
        qiv.GetQIV_para(0).QIV_Type = 7;
        qiv.GetQIV_para(0).Brightness = 40;
        std::uint16_t status = 0;
        EXPECT_EQ(ReadQivParasJson(Array(c.array), qiv, true, status), c.result) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        ASSERT_EQ(qiv.GetQIV_fileparaCount(), 1) << c.name;
        EXPECT_EQ(qiv.GetQIV_filepara(0).Brightness, c.brightness) << c.name;
    }
    Tqiv qiv;
    qiv.GetQIV_para(0).QIV_Type = 7;
    std::uint16_t status = 0;
    // The earlier form uses other names and numbering: LED_L fills LED_W, PIPSource fills
    // Win2_Source, and ResolutionOrd_Out 2 becomes 3 here. Its defaults differ too, as an absent
    // Audio_Status is false here but true in the current form.
    ReadQivParasJson(Array(R"([{"Address_No": 1, "qivtype": 7, "LED_L": 800, "Resolution_Custom": 0,
        "ResolutionOrd_Out": 2, "Reso_InCustom": -1, "PIPSource": 1}])"),
                     qiv, true, status);
    const TQIV_para& legacy = qiv.GetQIV_filepara(0);
    EXPECT_EQ(legacy.LED_W, 800);
    EXPECT_EQ(legacy.LED_H, 768);
    EXPECT_EQ(legacy.ResoOut_Ord, 3);
    EXPECT_EQ(legacy.ResoIn_DVI_Ord, 1);
    EXPECT_EQ(legacy.ResoIn_HDMI_Ord, 2);
    EXPECT_EQ(legacy.Win2_Source, 1);
    EXPECT_FALSE(legacy.Audio_Status);
    EXPECT_EQ(legacy.ColorTemp_R, 1);
    EXPECT_EQ(legacy.Win3_X, 200);  // not named by the earlier form
}

TEST(QivJsonTest, TaskListMatching) {
    // A manual clock stands still between the read and the check, so the default task time can be
    // compared exactly.
    kav::win::ManualClock clock;
    Tqiv qiv;
    qiv.GetQIV_para(0).QIV_Type = 7;
    std::uint16_t status = 0;
    // Neither entry belongs to type 7 at address 1, so the read reports a mismatch. The single
    // list that remains carries the processor's type and address and holds task 4 from the second
    // entry.
    EXPECT_FALSE(ReadQivTaskListsJson(
        Array(R"([{"QIV_Type": 7, "Address_No": 3}, {"QIV_TaskList": [{"Task_Number": 4}]}])"), qiv, status,
        clock));
    EXPECT_EQ(status, kQivStatusMismatch);
    ASSERT_EQ(qiv.GetQIV_TaskListCount(), 1);
    const TQIV_TaskList& list = qiv.GetQIV_TaskList(0);
    EXPECT_EQ(list.QIV_Type, 7);
    EXPECT_EQ(list.Address_No, 1);
    ASSERT_EQ(list.QIV_TaskCount(), 1);
    EXPECT_EQ(list.GetQIV_Task(0).Task_Number, 4);
    // A task stored without a date takes the current time of the clock passed in.
    EXPECT_DOUBLE_EQ(list.GetQIV_Task(0).Task_DateTime, ToDateTime(clock.Now()));

    // An empty array counts as missing rather than mismatched, returns true, and clears task 4
    // while keeping the list itself.
    EXPECT_TRUE(ReadQivTaskListsJson(Array("[]"), qiv, status, clock));
    EXPECT_EQ(status, kQivStatusMissing);
    EXPECT_EQ(qiv.GetQIV_TaskList(0).QIV_TaskCount(), 0);
}

TEST(QivJsonTest, TaskDateText) {
    // Dates are day counts from 1899-12-30 with the time as a fraction, so 45000 is 15 March 2023
    // and .5 is noon.
    EXPECT_EQ(FormatTaskDateTime(45000.5), "2023-03-15 12:00:00");
    EXPECT_DOUBLE_EQ(ParseTaskDateTime("2023-03-15 12:00:00"), 45000.5);
    EXPECT_EQ(FormatTaskDateTime(ParseTaskDateTime("1999-12-31 23:59:59")), "1999-12-31 23:59:59");
    // The text must hold a complete, existing date and time. A missing time, 30 February and hour
    // 24 all throw instead of giving a default.
    for (const char* bad : {"", "2023-02-30 00:00:00", "2023-03-15", "2023-03-15 24:00:00", "x"}) {
        EXPECT_THROW(ParseTaskDateTime(bad), EConvertError) << bad;
    }
}

}  // namespace
}  // namespace kav::cfg

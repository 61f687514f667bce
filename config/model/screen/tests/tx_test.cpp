/*
 * Exercises TTx, the whole configuration, with its sending cards, screens, timers and area
 * records. The default tests pin what a new object contains; the others check Assign at different
 * depths, from a single sending card up to a complete configuration. Source builds a configuration
 * that differs from the defaults, so copied values can be told from untouched ones. Screens are
 * treated differently from the other lists: existing ones are kept and assigned in place, which
 * preserves their Guid.
 */
#include "config/model/screen/tx.h"

#include <gtest/gtest.h>

#include <sstream>

#include "testing/temp_program_folder.h"

namespace kav::cfg {
namespace {

TEST(Tx, NewConfigurationDefaults) {
    TTx tx;
    EXPECT_FALSE(tx.TxcArea_Custom);
    EXPECT_EQ(tx.Tx_Mode, Sync_Mode);
    EXPECT_EQ(tx.Rxc_HighRefresh, 1);
    EXPECT_EQ(tx.AdjustBrightMode, Brightness_Manual);
    EXPECT_EQ(tx.BrightLevel, 255);
    EXPECT_EQ(tx.ScreenCount(), 0);
    EXPECT_EQ(tx.TimerSwitchCount(), 0);
    EXPECT_EQ(tx.TimerBrightCount(), 0);
    // Has to stop the test on failure, because GetTxc(0) is used below.
    ASSERT_EQ(tx.TxcCount(), 1);

    std::vector<long> levels;
    std::stringstream in(tx.BrightLevels);
    // Splits the text at the commas; std::stol throws on an item that does not start with a
    // number, which fails the test.
    for (std::string item; std::getline(in, item, ',');)
        levels.push_back(std::stol(item));
    // Also guards front and back below, which are undefined on an empty vector.
    ASSERT_EQ(levels.size(), 16u);
    EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
    EXPECT_EQ(levels.front(), 10);
    EXPECT_EQ(levels.back(), 40000);

    const TTxc& txc = tx.GetTxc(0);
    EXPECT_EQ(txc.Addr, 0xF000);
    EXPECT_EQ(txc.Control_Type, 0x0A00);
    EXPECT_EQ(txc.Resolution_W, 1920);
    EXPECT_EQ(txc.Resolution_H, 1080);
    EXPECT_EQ(txc.DVI_Frame, 60);
    // Needs a tolerance, since this decimal fraction has no exact representation as a double.
    EXPECT_NEAR(txc.DVI_Clk, 129.94176, 1e-9);
    EXPECT_EQ(txc.Version_Sub, 1);
    EXPECT_EQ(txc.Port_MinWidth, 256);
    EXPECT_EQ(txc.Port_MinHeight, 64);
    EXPECT_EQ(txc.Pix_inc, 466);
    EXPECT_TRUE(txc.Custom_Port);
    // Gathers the separately named port fields into rows, each in the order X, Y, W, H, R, B,
    // RxcCount, so one loop can check the four ports.
    const std::uint16_t ports[4][7] = {
        {txc.Port1_X, txc.Port1_Y, txc.Port1_W, txc.Port1_H, txc.Port1_R, txc.Port1_B, txc.Port1_RxcCount},
        {txc.Port2_X, txc.Port2_Y, txc.Port2_W, txc.Port2_H, txc.Port2_R, txc.Port2_B, txc.Port2_RxcCount},
        {txc.Port3_X, txc.Port3_Y, txc.Port3_W, txc.Port3_H, txc.Port3_R, txc.Port3_B, txc.Port3_RxcCount},
        {txc.Port4_X, txc.Port4_Y, txc.Port4_W, txc.Port4_H, txc.Port4_R, txc.Port4_B, txc.Port4_RxcCount}};
    for (const auto& port : ports) {
        // The reference keeps the row an array of seven, so port and port + 7 delimit it. R and B
        // are 0 although W and H are set: they are stored fields and do not follow from position
        // and size.
        EXPECT_EQ((std::vector<int>(port, port + 7)), (std::vector<int>{0, 0, 1920, 320, 0, 0, 0}));
    }
}

TEST(Tx, ScheduleAndAreaDefaults) {
    TTimerSwitch sw;
    EXPECT_EQ((std::vector<int>{sw.ON_Hour, sw.ON_Minute, sw.OFF_Hour, sw.OFF_Minute}),
              (std::vector<int>{8, 0, 20, 0}));
    TTimerBright br;
    EXPECT_EQ((std::vector<int>{br.Hour, br.Minute, br.BrightLevel}), (std::vector<int>{8, 0, 255}));
    TTxcInfo info;
    EXPECT_EQ(info.TxcPortInfoCount(), 4);
    EXPECT_EQ(info.RealRxcCount(), 0u);
    // Ports 1 and 3 are filled and the others left at 0, so 3 + 4 = 7 shows that the total runs
    // over the whole list, not just its start.
    info.GetTxcPortInfo(1).RealRxcCount = 3;
    info.GetTxcPortInfo(3).RealRxcCount = 4;
    EXPECT_EQ(info.RealRxcCount(), 7u);
}

TEST(Tx, TxcInfoAssignReplacesItsPortsByCopies) {
    TTxcInfo source;
    source.X = 5;
    source.Bottom = 9;
    // Removes the four default ports, so the source ends up with two and the target has to shrink
    // its own list from four.
    source.TxcPortInfoClear();
    for (int i = 0; i < 2; ++i) {
        auto port = std::make_unique<TTxcPortInfo>();
        port->RealRxcCount = static_cast<std::uint32_t>(i + 1);
        port->Right = 100;
        source.AddTxcPortInfo(std::move(port));
    }
    TTxcInfo target;
    target.Assign(source);
    EXPECT_EQ(target.X, 5u);
    EXPECT_EQ(target.Bottom, 9u);
    ASSERT_EQ(target.TxcPortInfoCount(), 2);
    EXPECT_EQ(target.RealRxcCount(), 3u);
    EXPECT_NE(&target.GetTxcPortInfo(0), &source.GetTxcPortInfo(0));
    // Changing the source after the assignment shows that the ports are copies: the target's total
    // stays at 1 + 2 = 3.
    source.GetTxcPortInfo(0).RealRxcCount = 50;
    EXPECT_EQ(target.GetTxcPortInfo(0).Right, 100u);
    EXPECT_EQ(target.RealRxcCount(), 3u);
}

// A source configuration with `screens` screens told apart by their X.
std::unique_ptr<TTx> Source(int screens) {
    auto tx = std::make_unique<TTx>();
    // The values from here on are chosen to differ from those of a new TTx, for example 128 x 32
    // against the default minimum port size of 256 x 64.
    tx->Tx_Mode = Nic_Mode;
    tx->SerialPort = 4;
    tx->Rxc_HighRefresh = 0;
    tx->BrightLevels = "1,2";
    tx->GetTxc(0).Port_MinWidth = 128;
    tx->GetTxc(0).Port_MinHeight = 32;
    auto second = std::make_unique<TTxc>();
    second->Addr = 0xF001;
    // Added behind the card that a new TTx brings along, so the source has two, the second with
    // address 0xF001.
    tx->AddTxc(std::move(second));
    for (int i = 0; i < screens; ++i) {
        auto screen = std::make_unique<TScreen>();
        // Screens get 100, 200, 300 and so on, so a wrong order or a missing copy is visible in X.
        screen->X = static_cast<std::uint32_t>(100 * (i + 1));
        tx->AddScreen(std::move(screen));
    }
    auto sw = std::make_unique<TTimerSwitch>();
    sw->OFF_Hour = 23;
    tx->AddTimerSwitch(std::move(sw));
    tx->AddTimerBright(std::make_unique<TTimerBright>());
    tx->AddTimerBright(std::make_unique<TTimerBright>());
    return tx;
}

TEST(Tx, AssignResizesScreensInPlaceAndCopiesTheRest) {
    struct Case {
        int targetScreens;
        int sourceScreens;
    };
    // Covers shrinking, growing, equal counts, emptying and filling from nothing.
    const Case cases[] = {{3, 1}, {1, 3}, {2, 2}, {2, 0}, {0, 2}};
    for (const auto& c : cases) {
        TTx target;
        // Pointers and Guids are recorded before Assign. Where the source has fewer screens, the
        // surplus pointers lead to deleted objects, so only indexes below both counts are
        // compared.
        std::vector<const TScreen*> before;
        std::vector<std::string> guids;
        for (int i = 0; i < c.targetScreens; ++i) {
            target.AddScreen(std::make_unique<TScreen>());
            before.push_back(&target.GetScreen(i));
            guids.push_back(target.GetScreen(i).Guid);
        }
        // Two switches against the source's single one: unlike the screens, this list just has to
        // end up with the source's content.
        target.AddTimerSwitch(std::make_unique<TTimerSwitch>());
        target.AddTimerSwitch(std::make_unique<TTimerSwitch>());
        const auto source = Source(c.sourceScreens);
        target.Assign(*source);

        ASSERT_EQ(target.ScreenCount(), c.sourceScreens);
        for (int i = 0; i < c.sourceScreens; ++i) {
            EXPECT_EQ(target.GetScreen(i).X, source->GetScreen(i).X);
            EXPECT_NE(&target.GetScreen(i), &source->GetScreen(i));
            if (i < c.targetScreens) {
                EXPECT_EQ(&target.GetScreen(i), before[static_cast<std::size_t>(i)]) << "same object kept";
                // The Guid belongs to the kept screen, and assigning a screen does not overwrite
                // it.
                EXPECT_EQ(target.GetScreen(i).Guid, guids[static_cast<std::size_t>(i)]);
            }
        }
        EXPECT_EQ(target.Tx_Mode, Nic_Mode);
        EXPECT_EQ(target.SerialPort, 4u);
        EXPECT_EQ(target.Rxc_HighRefresh, 0);
        EXPECT_EQ(target.BrightLevels, "1,2");
        ASSERT_EQ(target.TxcCount(), 2);
        EXPECT_EQ(target.GetTxc(1).Addr, 0xF001);
        EXPECT_EQ(target.GetTxc(0).Port_MinWidth, 128);
        EXPECT_EQ(target.GetTxc(0).Port_MinHeight, 32);
        ASSERT_EQ(target.TimerSwitchCount(), 1);
        EXPECT_EQ(target.GetTimerSwitch(0).OFF_Hour, 23);
        EXPECT_EQ(target.TimerBrightCount(), 2);
    }
}

TEST(Tx, AssignedSendingCardsAreIndependentCopies) {
    // No screens are needed, because this test looks only at sending cards and timers.
    const auto source = Source(0);
    TTx target;
    target.Assign(*source);
    EXPECT_NE(&target.GetTxc(0), &source->GetTxc(0));
    target.GetTxc(0).Resolution_W = 640;
    target.GetTimerSwitch(0).ON_Hour = 1;
    // 1920 and 8 are the defaults the source was built with, so changes made to the target did not
    // reach it.
    EXPECT_EQ(source->GetTxc(0).Resolution_W, 1920);
    EXPECT_EQ(source->GetTimerSwitch(0).ON_Hour, 8);
}

TEST(Tx, TxcAssignCopiesEveryProperty) {
    // The numeric fields get the distinct values 1 to 21, so two swapped fields would be noticed,
    // not just a forgotten one. The port fields are sampled with one per port.
    TTxc source;
    source.Addr = 1;
    source.Control_Type = 2;
    source.Resolution_Custom = true;
    source.Resolution_X = 3;
    source.Resolution_Y = 4;
    source.Resolution_W = 5;
    source.Resolution_H = 6;
    source.LCD_W = 7;
    source.LCD_H = 8;
    source.DVI_Frame = 9;
    // The half shows that the clock is not cut to an integer on the way.
    source.DVI_Clk = 10.5;
    // False is the telling value here, because a new card already has Custom_Port set to true.
    source.Custom_Port = false;
    source.Pix_inc = 11;
    source.Port2_Y = 12;
    source.Port3_RxcCount = 13;
    source.Port4_B = 14;
    source.Port1_R = 15;
    source.Port_Frame = 16;
    source.Version_Sub = 17;
    source.Port_MinWidth = 18;
    source.Port_MinHeight = 19;
    source.Support_3D = true;
    source.Enable_3D = true;
    source.Signal_3D = 20;
    source.DelayTime_3D = 21;
    TTxc target;
    target.Assign(source);
    // A list of doubles holds the integer fields and the fractional clock alike. These small
    // values are exact in a double, so plain equality works; the order must match the expected
    // list, not the order of the assignments above.
    EXPECT_EQ(
        (std::vector<double>{double(target.Addr),           double(target.Control_Type),
                             double(target.Resolution_X),   double(target.Resolution_Y),
                             double(target.Resolution_W),   double(target.Resolution_H),
                             double(target.LCD_W),          double(target.LCD_H),
                             double(target.DVI_Frame),      target.DVI_Clk,
                             double(target.Pix_inc),        double(target.Port2_Y),
                             double(target.Port3_RxcCount), double(target.Port4_B),
                             double(target.Port1_R),        double(target.Port_Frame),
                             double(target.Version_Sub),    double(target.Port_MinWidth),
                             double(target.Port_MinHeight), double(target.Signal_3D),
                             double(target.DelayTime_3D)}),
        (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10.5, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
    EXPECT_TRUE(target.Resolution_Custom);
    EXPECT_FALSE(target.Custom_Port);
    EXPECT_TRUE(target.Support_3D);
    EXPECT_TRUE(target.Enable_3D);
}

}  // namespace
}  // namespace kav::cfg

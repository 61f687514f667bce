// The console's pages shaped by the connected model, on the library's tasks against the simulated
// video processor: the effect page without sharpness on a first-generation model and without treble
// and bass on a later one, "Wireless device" only where the model has it and
// its firmware the function the catalog names, "New image" only on a model of several images, "Fast
// mode" and the schedule only on a model that has them.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include "config/videoproc/ui/console/testing/qiv_console_window_rig.h"
#include "config/videoproc/ui/effects/effects_page.h"
#include "config/videoproc/ui/imagelayout/image_layout_page.h"
#include "config/videoproc/ui/otherpage/wireless_screen_panel.h"
#include "config/videoproc/ui/widgets/spin_edit_ex.h"

namespace kav::vp {
namespace {

using V = TQIVRepeatValue;

TEST(QIVConsoleModelPagesTest, TheEffectPageHasTheValuesOfTheModelsGeneration) {
    struct Case {
        const char* name;
        std::uint16_t type;
        std::map<std::uint8_t, std::uint16_t> params;
        bool sharpness, trebleAndBass;
    };
    const Case cases[] = {
        {"QIV-T5, protocol 1", 21586, {{1, 1920}, {2, 1080}, {19, 0x0800}}, true, false},
        {"QIV-P6, protocol 0",
         21330,
         {{0, 1280}, {1, 1024}, {17, 1}, {39, 1280}, {40, 1024}, {41, 60}},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::QIVConsoleWindowRig window(c.type, c.params);
        TFQIV_Main& form = window.OpenConnected();
        QTest::mouseClick(form.funcSetItems[static_cast<std::size_t>(TQIVSettingsPage::Effect)],
                          Qt::LeftButton);
        auto* page = form.findChild<TQIVEffectsPage*>(QStringLiteral("rztbsht_Effect"));
        ASSERT_NE(page, nullptr);
        const auto shown = [page](V v) { return page->spinEdits[static_cast<std::size_t>(v)]->isVisible(); };
        EXPECT_EQ(shown(V::Sharpness), c.sharpness);
        EXPECT_EQ(page->trackBars[static_cast<std::size_t>(V::Sharpness)]->isVisible(), c.sharpness);
        EXPECT_EQ(shown(V::Audio_Volume_H), c.trebleAndBass);
        EXPECT_EQ(shown(V::Audio_Volume_L), c.trebleAndBass);
        EXPECT_EQ(page->trackBars[static_cast<std::size_t>(V::Audio_Volume_L)]->isVisible(), c.trebleAndBass);
        EXPECT_TRUE(shown(V::Bright));
        EXPECT_TRUE(shown(V::Audio_Volume));
        form.close();
    }
}

TEST(QIVConsoleModelPagesTest, WirelessDeviceNeedsTheModelAndItsFirmwareFunction) {
    struct Case {
        const char* name;
        std::uint16_t type;
        std::uint8_t function;
        bool shown;
    };
    // QIV-T8E: FunCode_WiFiScreen 128 (function bit 0); QIV-T5: no wireless screen.
    const Case cases[] = {
        {"T8E with bit 0", 21842, 0x01, true},
        {"T8E without", 21842, 0x02, false},
        {"T5", 21586, 0xFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::QIVConsoleWindowRig window(c.type, {{1, 1920}, {2, 1080}, {19, 0x0800}});
        window.rig.system.WithDevices([&](auto& devices) { devices[0].identity.function = c.function; });
        TFQIV_Main& form = window.OpenConnected();
        // On the "Option" tab.
        form.rzpgcntrl_Mmenu->setCurrentIndex(2);
        auto* panel = form.findChild<TQIVWirelessScreenPanel*>(QStringLiteral("rzpnl_WIFIScreen_Background"));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(kav::testing::PumpUntil([&] { return panel->isVisible(); }));
        EXPECT_EQ(panel->rztb_WIFIScreen->isVisible(), c.shown);
        if (c.shown) {
            // "Change" switches the wireless screen equipment: bit 0 to the model's register.
            EXPECT_TRUE(panel->rztb_WIFIScreen->isEnabled());
            ASSERT_TRUE(window.RunRequest([&] { panel->rztb_WIFIScreen->click(); }));
            EXPECT_EQ(window.Device(168) & 1, 1);
        }
        form.close();
    }
}

TEST(QIVConsoleModelPagesTest, NewImageOnlyOnAModelOfSeveralImages) {
    struct Case {
        const char* name;
        std::uint16_t type;
        std::uint8_t typeWord;  // image 1's type word register
        bool shown;
    };
    const Case cases[] = {{"QIV-P8E, one image", 22354, 20, false}, {"QIV-T5, four images", 21586, 19, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::QIVConsoleWindowRig window(c.type, {{1, 1920}, {2, 1080}, {c.typeWord, 0x0800}});
        TFQIV_Main& form = window.OpenConnected();
        QTest::mouseClick(form.funcSetItems[static_cast<std::size_t>(TQIVSettingsPage::Winlayout)],
                          Qt::LeftButton);
        auto* page = form.findChild<TQIVImageLayoutPage*>(QStringLiteral("rztbsht_Layout"));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->btn_NewImage->isVisible(), c.shown);
        EXPECT_EQ(page->imageGroups[1]->isVisible(), c.shown);
        form.close();
    }
}

TEST(QIVConsoleModelPagesTest, FastModeAndTheScheduleOnlyWhereTheModelHasThem) {
    struct Case {
        const char* name;
        std::uint16_t type;
        std::map<std::uint8_t, std::uint16_t> params;
        bool fastMode, schedule;
        std::uint8_t function = 0x81;  // the firmware's function byte (the simulator's own)
    };
    const std::map<std::uint8_t, std::uint16_t> first = {{0, 1280},  {1, 1024},  {17, 1},
                                                         {39, 1280}, {40, 1024}, {41, 60}};
    const Case cases[] = {
        {"QIV-T5: both", 21586, {{1, 1920}, {2, 1080}, {19, 0x0800}}, true, true},
        {"QIV-P8E: no fast mode", 22354, {{1, 1920}, {2, 1080}, {20, 0x0800}}, false, true},
        // QIV-P4 allows setting parameters with function bit 4 (FunCode_Setup 132).
        {"QIV-P4: neither", 21074, first, false, false, 0x91},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::QIVConsoleWindowRig window(c.type, c.params);
        window.rig.system.WithDevices([&](auto& devices) { devices[0].identity.function = c.function; });
        TFQIV_Main& form = window.OpenConnected();
        form.rzpgcntrl_Mmenu->setCurrentIndex(2);
        EXPECT_EQ(form.rzpnl_Switch_Background->isVisible(), c.fastMode);
        EXPECT_EQ(form.rzpnl_Schedule_Background->isVisible(), c.schedule);
        form.close();
    }
}

}  // namespace
}  // namespace kav::vp

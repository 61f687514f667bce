// The VGA start position on the console's "Input source setting" page, on the library's tasks against
// the simulated video processor, for a later and a first-generation model: a typed start reaches the
// device's register of its protocol one repeat interval after the last change, within the model's
// signed range; a minus sign alone or an unchanged value sends nothing.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "config/videoproc/ui/console/testing/qiv_console_window_rig.h"
#include "config/videoproc/ui/vgapanel/vga_panel.h"

namespace kav::vp {
namespace {

TQIVVgaPanel& OpenInputPage(TFQIV_Main& form) {
    QTest::mouseClick(form.funcSetItems[static_cast<std::size_t>(TQIVSettingsPage::EDID)], Qt::LeftButton);
    auto* panel = form.findChild<TQIVVgaPanel*>(QStringLiteral("rzpnl_VGA"));
    EXPECT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->rzpnl_VGA_Adjust->isVisible());
    return *panel;
}

// Types `text` into the edit and leaves it.
void Type(TFQIV_Main& form, QSpinBox* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    form.rztb_Connect->setFocus();
    kav::testing::PumpPending(std::chrono::milliseconds(10));
}

struct Generation {
    const char* name;
    std::uint16_t type;
    std::map<std::uint8_t, std::uint16_t> params;
    std::uint8_t xRegister, yRegister;
    int min, max;  // of the horizontal start
    int yMax;
};

class QIVVgaStartTest : public ::testing::TestWithParam<Generation> {};

TEST_P(QIVVgaStartTest, ATypedStartReachesTheDeviceWithinTheModelsRange) {
    const Generation& g = GetParam();
    testing::QIVConsoleWindowRig window(g.type, g.params);
    TFQIV_Main& form = window.OpenConnected();
    window.rig.state.QIVRepeatTimerInterval = 50;
    TQIVVgaPanel& panel = OpenInputPage(form);
    QSpinBox* x = panel.RzSpinEdit_VGA_X;
    QSpinBox* y = panel.RzSpinEdit_VGA_Y;
    EXPECT_EQ(x->objectName(), QString("RzSpinEdit_VGA_X"));
    EXPECT_EQ(x->value(), 20);  // read from the device
    EXPECT_TRUE(x->isEnabled());

    // Typed and left: sent once, after the interval, to the register of the model's protocol.
    window.rig.system.ClearRequests();
    Type(form, x, QStringLiteral("-12"));
    EXPECT_EQ(x->value(), -12);
    // Below the model's minimum the start is raised to it when sent.
    const int sent = std::max(-12, g.min);
    ASSERT_TRUE(kav::testing::PumpUntil([&] {
        return window.Device(g.xRegister) == static_cast<std::uint16_t>(sent);
    })) << window.Device(g.xRegister);
    // Read back after the write, the edit shows what the device holds.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return x->value() == sent; })) << x->value();
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return !window.rig.state.QIVRequestRunning.load(); }));
    kav::testing::PumpPending(std::chrono::milliseconds(50));

    // A minus sign alone puts the stored value back; an unchanged value: nothing is sent.
    Type(form, x, QStringLiteral("-"));
    EXPECT_EQ(x->value(), sent);
    EXPECT_FALSE(panel.start().timers().Running(TQIVRepeatValue::VGA_X));
    x->setFocus();
    form.rztb_Connect->setFocus();
    EXPECT_FALSE(panel.start().timers().Running(TQIVRepeatValue::VGA_X));

    // Beyond the maximum: the maximum.
    Type(form, y, QString::number(g.yMax + 50));
    EXPECT_EQ(y->value(), g.yMax);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return window.Device(g.yRegister) == g.yMax; }))
        << window.Device(g.yRegister);
    form.close();
}

INSTANTIATE_TEST_SUITE_P(
    Generations, QIVVgaStartTest,
    ::testing::Values(
        // QIV-T5 (protocol 1): registers 67 and 68, 0 to 300.
        Generation{
            "later", 21586, {{1, 1920}, {2, 1080}, {19, 0x0800}, {67, 20}, {68, 30}}, 67, 68, 0, 300, 300},
        // QIV-P6 (protocol 0): registers 46 and 47, -255 to 255 and -100 to 100.
        // Image 1 on the VGA input (register 53, high byte), which the VGA controls need.
        Generation{"first",
                   21330,
                   {{0, 1280},
                    {1, 1024},
                    {17, 1},
                    {39, 1280},
                    {40, 1024},
                    {41, 60},
                    {53, 0x0200},
                    {46, 20},
                    {47, 30}},
                   46,
                   47,
                   -255,
                   255,
                   100}),
    [](const ::testing::TestParamInfo<Generation>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kav::vp

/*
 * Checks the test-pattern dialogs and presenters against a Recorder that stands in for the pattern
 * library. Its Calls() supplies functions that append their arguments to vectors, and a test
 * compares those vectors after changing a widget or calling a presenter. The number of entries
 * matters as well as their values, since it shows that opening a dialog sends its state once and
 * that changes without effect send nothing.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <string>
#include <tuple>
#include <vector>

#include "player/dialogs/testpattern/test_pattern_forms.h"

namespace kav::dialogs {
namespace {

// Records what the dialogs ask of the test window.
struct Recorder {
    std::vector<ProbixLineRecord> lines;
    std::vector<int32_t> speeds;
    // Each entry is mode, level, red, green, blue; the channels are 0 or 1.
    std::vector<std::tuple<int32_t, int, int, int, int>> colors;
    std::vector<std::pair<int32_t, uint32_t>> gradients;

    // The functions capture `this`, so the recorder must stay in place and outlive the form or
    // presenter that holds them. The tests declare it first, so it is destroyed last.
    PatternCalls Calls() {
        PatternCalls calls;
        calls.showlinemode = [this](const ProbixLineRecord& r) {
            lines.push_back(r);
            return 0;
        };
        calls.showcolorspeed = [this](int32_t speed) {
            speeds.push_back(speed);
            // Answers with the delay that the presenter passes on, so the range test can read the
            // clamped speed from the result.
            return speed * 74;
        };
        calls.showcolormode = [this](int32_t mode, uint8_t value, uint8_t r, uint8_t g, uint8_t b) {
            colors.emplace_back(mode, value, r, g, b);
            return 0;
        };
        calls.showGradientmode = [this](int32_t type, uint32_t kind) { gradients.emplace_back(type, kind); };
        return calls;
    }
};

TEST(GridTestDialog, LineRecordIsClampedToWhatTheWindowDraws) {
    struct Case {
        GridSettings in;
        int32_t colorCount, spacing, delay, families;
    };
    // Holds a value beyond a limit in four fields: 7 colours become 3, spacing -3 becomes 0, the
    // delay drops to its maximum and families 0xFF keep their low four bits.
    GridSettings tooMany;
    tooMany.colorCount = 7;
    tooMany.spacing = -3;
    tooMany.frameDelay = 99999;
    tooMany.families = 0xFF;
    GridSettings none;
    // Zero colours are raised to 1, but zero families stay zero: a grid without lines is allowed.
    none.colorCount = 0;
    none.families = 0;
    const Case cases[] = {
        {GridSettings{}, 1, 15, 100, PROBIX_LINES_VERTICAL | PROBIX_LINES_HORIZONTAL},
        {tooMany, 3, 0, kGridDelayMax, 0x0F},
        {none, 1, 15, 100, 0},
    };
    for (const Case& c : cases) {
        const ProbixLineRecord r = LineRecordOf(c.in);
        EXPECT_EQ(r.colorCount, c.colorCount);
        EXPECT_EQ(r.spacing, c.spacing);
        EXPECT_EQ(r.frameDelay, c.delay);
        EXPECT_EQ(r.families, c.families);
        EXPECT_EQ(r.lineWidth, 1);
    }
}

TEST(GridTestDialog, BackgroundSplitsIntoChannelsRedFirst) {
    GridSettings s;
    s.background = 0x00123456;  // blue 0x12, green 0x34, red 0x56
    const ProbixLineRecord r = LineRecordOf(s);
    EXPECT_EQ(r.backRed, 0x56);
    EXPECT_EQ(r.backGreen, 0x34);
    EXPECT_EQ(r.backBlue, 0x12);
}

TEST(GridTestDialog, FormShowsTheGridAtOnceAndEachChange) {
    Recorder rec;
    TFrm_gridtest form(rec.Calls());
    form.show();
    // Exactly one record shows that filling the widgets in the constructor sent nothing by itself.
    ASSERT_EQ(rec.lines.size(), 1u);
    form.cbColorCount->setCurrentIndex(2);
    EXPECT_EQ(rec.lines.back().colorCount, 3);
    // Vertical and horizontal start on, so clearing one leaves the other alone.
    form.chkVertical->setChecked(false);
    EXPECT_EQ(rec.lines.back().families, PROBIX_LINES_HORIZONTAL);
    form.chkBackOblique->setChecked(true);
    EXPECT_EQ(rec.lines.back().families, PROBIX_LINES_HORIZONTAL | PROBIX_LINES_BACK_OBLIQUE);
    form.seSpacing->setValue(7);
    EXPECT_EQ(rec.lines.back().spacing, 7);
    form.seDelay->setValue(40);
    EXPECT_EQ(rec.lines.back().frameDelay, 40);
    QTest::mouseClick(form.btnClose, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(ColorTestDialog, FormRampsAtOnceThenFollowsTheChoices) {
    Recorder rec;
    TFrm_ColorTest form(rec.Calls());
    form.show();
    ASSERT_EQ(rec.speeds, std::vector<int32_t>{1});
    ASSERT_EQ(rec.colors.size(), 1u);
    EXPECT_EQ(rec.colors.back(), std::make_tuple(0, 0, 0, 0, 0));  // every channel in turn
    form.chkRed->setChecked(true);
    EXPECT_EQ(rec.colors.back(), std::make_tuple(0, 0, 1, 0, 0));
    form.tbLevel->setValue(128);  // the level counts only for a fixed colour
    EXPECT_EQ(rec.colors.size(), 2u);
    // One switch to manual picks up the 128 set earlier, although moving the slider sent nothing
    // at the time.
    form.rbManual->setChecked(true);
    EXPECT_EQ(rec.colors.back(), std::make_tuple(1, 128, 1, 0, 0));
    form.chkBlue->setChecked(true);
    EXPECT_EQ(rec.colors.back(), std::make_tuple(1, 128, 1, 0, 1));
    form.seSpeed->setValue(3);
    EXPECT_EQ(rec.speeds.back(), 3);
    // Choosing the kind adds no entry; only the two clicks below appear in the expected list, and
    // index 3 is sent unchanged.
    form.cbBlendKind->setCurrentIndex(3);
    QTest::mouseClick(form.btnCustomBlend, Qt::LeftButton);
    QTest::mouseClick(form.btnNoise, Qt::LeftButton);
    const std::vector<std::pair<int32_t, uint32_t>> expected{{2, 3}, {1, 0}};
    EXPECT_EQ(rec.gradients, expected);
}

TEST(ColorTestDialog, GradientKindAndSpeedStayInRange) {
    Recorder rec;
    ColorTestPresenter presenter(rec.Calls());
    // A kind given with the static blend is replaced by 0, while the custom blend limits 9 to 5.
    presenter.ShowGradient(GradientType::StaticBlend, 4);
    presenter.ShowGradient(GradientType::CustomBlend, 9);
    const std::vector<std::pair<int32_t, uint32_t>> expected{{0, 0}, {2, 5}};
    EXPECT_EQ(rec.gradients, expected);
    // Speed 0 is raised to 1 and gives 74; 500 is cut to 20 and gives 20 x 74 = 1480.
    EXPECT_EQ(presenter.SetSpeed(0), kColorSpeedMin * 74);
    EXPECT_EQ(presenter.SetSpeed(500), kColorSpeedMax * 74);
}

}  // namespace
}  // namespace kav::dialogs

// The brightness-class dialog: its presenter on a settings record, and the dialog once on the
// offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "config/windows/mfcmonitor/brightness_class_form.h"

namespace kav::cfgwin {
namespace {

// Starts from a record holding the default table, whose first value is 10 and last 40000.
cfg::tag_MfcConfig DefaultSettings() {
    cfg::tag_MfcConfig settings;
    SetBrightThresholds(settings, kDefaultBrightThresholds);
    return settings;
}

// Edits are indexed from 0, so index 8 is edit 9 and must stay below edit 10.
TEST(BrightnessClassTest, ThresholdsMustRiseWhenAnEditIsLeft) {
    TBrightnessClassPresenter p(DefaultSettings());
    p.FormShow();
    p.rzspnedt_AutoLightEnter(8);
    // 5000 lies within 1..65535, so the change alone accepts it; the order of the edits is checked
    // on leaving.
    EXPECT_EQ(p.rzspnedt_AutoLightChange(8, "5000"), "5000") << "typing only clamps";
    p.rzspnedt_AutoLightExit(8);
    EXPECT_EQ(p.Values(), kDefaultBrightThresholds) << "above edit 10: every edit back to the opening values";

    // 1000 fits between its neighbours, so this time the value stays and the chart point follows
    // it.
    p.rzspnedt_AutoLightEnter(8);
    p.rzspnedt_AutoLightChange(8, "1000");
    p.rzspnedt_AutoLightExit(8);
    EXPECT_EQ(p.Value(8), 1000);
    EXPECT_EQ(p.PointsX()[8], 1000) << "point 9 moved";
}

TEST(BrightnessClassTest, TypedTextIsClamped) {
    TBrightnessClassPresenter p(DefaultSettings());
    p.FormShow();
    p.rzspnedt_AutoLightEnter(15);
    struct Case {
        const char* typed;
        const char* shown;
    };
    // Empty text counts as the minimum, and 99999999999 does not fit in 32 bits, so the clamp must
    // also cope with numbers too long for an int.
    for (const Case& c : {Case{"", "1"}, Case{"70000", "65535"}, Case{"0", "1"}, Case{"99999999999", "65535"},
                          Case{"42", "42"}})
        EXPECT_EQ(p.rzspnedt_AutoLightChange(15, c.typed), c.shown) << c.typed;
}

TEST(BrightnessClassTest, DefaultThenCloseStoresTheDefaultTable) {
    cfg::tag_MfcConfig settings;
    // A rising table that differs from the default in its values, so a default seen later can only
    // come from the button.
    SetBrightThresholds(settings, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    TBrightnessClassPresenter p(settings);
    p.FormShow();
    EXPECT_TRUE(p.EditsEnabled());
    p.rdbtn_AutoAdjustClick(true);
    EXPECT_FALSE(p.EditsEnabled());
    EXPECT_EQ(p.Values(), kDefaultBrightThresholds);
    p.rdbtn_AutoAdjustClick(false);
    EXPECT_TRUE(p.EditsEnabled());
    EXPECT_EQ(p.Values(), kDefaultBrightThresholds) << "Custom keeps the values";
    // The values reach the record on this click, so the record is compared only after it.
    p.btn_CancelClick();
    EXPECT_EQ(BrightThresholds(p.tagMfcConfig()), kDefaultBrightThresholds);
    EXPECT_EQ(p.tagMfcConfig().BRI_Value15, 40000);
}

TEST(BrightnessClassFormTest, CloseCopiesBackAndTheCloseBoxKeepsTheValues) {
    cfg::tag_MfcConfig settings;
    SetBrightThresholds(settings, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // The dialog call below blocks in its own event loop, so the steps are queued beforehand and
    // run once that loop is turning.
    QTimer::singleShot(0, [] {
        auto* form = dynamic_cast<Tfm_BrightnessClass*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), "Brightness class configuration");
        EXPECT_EQ(form->rzspnedt_AutoLight[3]->text(), "4");
        form->rdbtn_AutoAdjustDefault->click();
        EXPECT_EQ(form->rzspnedt_AutoLight[15]->text(), "40000");
        EXPECT_FALSE(form->rzspnedt_AutoLight[0]->isEnabled());
        // The chart must follow the edits: its last point equals the last threshold.
        EXPECT_EQ(form->Chart1->Points()[15], 40000);
        form->btn_Cancel->click();
    });
    EXPECT_TRUE(ShowBrightnessClassDialog(settings, nullptr));
    EXPECT_EQ(settings.BRI_Value0, 10);

    // The record now holds the default table; the whole of it is compared after the second dialog.
    cfg::tag_MfcConfig kept = settings;
    QTimer::singleShot(0, [] {
        auto* form = dynamic_cast<Tfm_BrightnessClass*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->rdbtn_AutoAdjustCustom->click();
        // Qt also ends a dialog through reject() when its close box is used, so this stands for
        // that path.
        form->reject();
    });
    EXPECT_FALSE(ShowBrightnessClassDialog(settings, nullptr));
    EXPECT_EQ(settings, kept);
}

}  // namespace
}  // namespace kav::cfgwin

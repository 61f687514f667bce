/*
 * Checks the table of schemes and the way a scheme is applied. The first tests read QIVSchemeRoles
 * directly and compare roles for the ids 0, 1 and 2 and for ids beyond them. The later ones drive
 * ApplyQIVColorScheme, whose outcome depends on the state object passed in, so each test starts
 * with a fresh one and the order of calls inside it matters.
 */
#include "config/videoproc/ui/scheme/color_scheme.h"

#include <gtest/gtest.h>

#include "platform/win/system_colors.h"

namespace kav::vp {
namespace {

cfg::tag_SysParameter Scheme(int32_t id) {
    cfg::tag_SysParameter sys;
    sys.nColorID = id;
    return sys;
}

TEST(ColorSchemeTest, SchemeNumbersOutsideTheThreeAreClassical) {
    // Id 2 is the reference; the inequalities further down make sure the fallback check can't pass
    // merely because the schemes are all alike.
    const TQIVColorRoles classical = QIVSchemeRoles(2);
    for (int32_t id : {3, 255, -1, 1000})
        EXPECT_EQ(QIVSchemeRoles(id), classical) << id;
    EXPECT_NE(QIVSchemeRoles(0), classical);
    EXPECT_NE(QIVSchemeRoles(1), classical);
    EXPECT_NE(QIVSchemeRoles(0), QIVSchemeRoles(1));
}

TEST(ColorSchemeTest, RolesOfEachScheme) {
    struct Case {
        int32_t id;
        TColor text, canvas, line, frame;
        TFrameStyle style;
    };
    const Case cases[] = {
        {0, Rgb(255, 255, 255), Rgb(82, 82, 86), Rgb(200, 200, 200), COLOR_3DDKSHADOW, TFrameStyle::Flat},
        {1, Rgb(0, 0, 0), Rgb(230, 230, 230), Rgb(61, 61, 61), Rgb(164, 175, 196), TFrameStyle::Flat},
        {2, Rgb(0, 0, 0), COLOR_BTNFACE, Rgb(128, 128, 128), Rgb(192, 192, 192), TFrameStyle::Lowered},
    };
    for (const Case& c : cases) {
        const TQIVColorRoles r = QIVSchemeRoles(c.id);
        EXPECT_EQ(r.SchemeTextColor, c.text) << c.id;
        EXPECT_EQ(r.SchemeCanvasColor, c.canvas) << c.id;
        EXPECT_EQ(r.SchemeLineColor, c.line) << c.id;
        EXPECT_EQ(r.SchemeFrameColor, c.frame) << c.id;
        EXPECT_EQ(r.SchemeFrameStyle, c.style) << c.id;
        EXPECT_EQ(r.SchemeFrameHotStyle, c.style) << c.id;
        EXPECT_TRUE(r.SchemeFrameVisible) << c.id;
        // The accent is the same orange everywhere.
        EXPECT_EQ(r.SchemeAccentColor, 0x00149BF0u) << c.id;
    }
    // Red is the low byte.
    EXPECT_EQ(QIVSchemeRoles(2).SchemeAccentColor & 0xFF, 240u);
}

TEST(ColorSchemeTest, SystemColourReferencesResolveToTheirRgbValue) {
    EXPECT_EQ(ResolveColor(COLOR_BTNFACE), win::SystemColorBgr(15));
    EXPECT_EQ(ResolveColor(COLOR_3DDKSHADOW), win::SystemColorBgr(21));
    EXPECT_EQ(ResolveColor(Rgb(1, 2, 3)), Rgb(1, 2, 3));
    // This canvas colour is the COLOR_BTNFACE reference; once resolved, its top byte must be zero,
    // leaving plain colour bytes.
    EXPECT_EQ(ResolveColor(QIVSchemeRoles(2).SchemeCanvasColor) >> 24, 0u);
}

TEST(ColorSchemeTest, FirstCallOnlyKeepsTheFirstSchemeOfTheProcess) {
    TQIVColorSchemeState state;
    EXPECT_TRUE(ApplyQIVColorScheme(Scheme(0), true, state));
    EXPECT_EQ(state.roles, QIVSchemeRoles(0));
    // The second first-call request is refused: it returns false and leaves the roles of scheme 0
    // in place.
    EXPECT_FALSE(ApplyQIVColorScheme(Scheme(1), true, state));
    EXPECT_EQ(state.roles, QIVSchemeRoles(0));
}

TEST(ColorSchemeTest, ThemeChangeAlwaysSetsTheColoursButIsNeverTheFirstCallAgain) {
    TQIVColorSchemeState state;
    EXPECT_TRUE(ApplyQIVColorScheme(Scheme(2), true, state));
    // With the flag false the colours change although the call returns false: the result tells
    // whether this was the first call, not whether colours were set.
    EXPECT_FALSE(ApplyQIVColorScheme(Scheme(1), false, state));
    EXPECT_EQ(state.roles, QIVSchemeRoles(1));
    EXPECT_FALSE(ApplyQIVColorScheme(Scheme(0), false, state));
    EXPECT_EQ(state.roles, QIVSchemeRoles(0));
}

TEST(ColorSchemeTest, AThemeChangeAsFirstCallAlsoCountsAsTheFirst) {
    TQIVColorSchemeState state;
    EXPECT_TRUE(ApplyQIVColorScheme(Scheme(1), false, state));
    EXPECT_EQ(state.roles, QIVSchemeRoles(1));
    EXPECT_FALSE(ApplyQIVColorScheme(Scheme(2), true, state));
    EXPECT_EQ(state.roles, QIVSchemeRoles(1));
}

TEST(ColorSchemeTest, TheFirstCallSetsTheTimingDefaultsAndLaterCallsKeepThePanelsValues) {
    TQIVColorSchemeState state;
    TQIVSharedState shared;
    // Values unlike the defaults, so the checks below prove that the first call overwrites them.
    shared.QIVFrameGap = 7;
    shared.QIVMcuRestartWait = 1;
    ApplyQIVColorScheme(Scheme(2), true, shared, state);
    EXPECT_EQ(shared.QIVFrameGap, 50);
    EXPECT_EQ(shared.QIVMcuRestartWait, 30000);
    EXPECT_EQ(shared.QIVLiveSetInterval, 800);
    shared.QIVFrameGap = 120;  // the debug panel
    ApplyQIVColorScheme(Scheme(0), false, shared, state);
    EXPECT_EQ(state.roles, QIVSchemeRoles(0));
    EXPECT_EQ(shared.QIVFrameGap, 120);
    // A repeated first-call request changes neither the roles nor the frame gap.
    ApplyQIVColorScheme(Scheme(1), true, shared, state);
    EXPECT_EQ(state.roles, QIVSchemeRoles(0));
    EXPECT_EQ(shared.QIVFrameGap, 120);
}

}  // namespace
}  // namespace kav::vp

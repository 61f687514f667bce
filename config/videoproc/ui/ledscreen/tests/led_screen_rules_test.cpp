// The LED-screen page's rules on a hand-made profile: the total-size and output change handlers, the
// validators of leaving an edit and the page's enabling.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "config/videoproc/ui/ledscreen/led_screen_edits.h"
#include "config/videoproc/ui/ledscreen/led_screen_enabling.h"

namespace kav::vp {
namespace {

// A four-output model of protocol 1 with the limits of a loaded splicing node; the clock is large
// enough not to bind unless a test lowers it.
tag_QIVRange Profile(std::uint16_t outputs = 4) {
    tag_QIVRange p;
    p.QIV_Protocol = 1;
    p.Range_Splic_Mode = 7;
    p.Range_LED_OutCount = outputs;
    p.Range_LED_HTotal = 56;
    p.Range_LED_VTotal = 16;
    p.Range_LED_Freq = 60;
    p.Range_LED_W_Min = 120, p.Range_LED_W_Max = 8000, p.Range_LED_W_Increment = 16;
    p.Range_LED_H_Min = 68, p.Range_LED_H_Max = 3840, p.Range_LED_H_Increment = 2;
    p.Range_LED_Area_Max = 8850000;
    p.Range_ResolutionFull = 1000;
    p.Splic_LED_Area_Max = 8850000;
    p.Splic_LED_OutCount = outputs;
    p.Splic_LED_W_Min = 120, p.Splic_LED_W_Max = 8000, p.Splic_LED_H_Min = 68, p.Splic_LED_H_Max = 3840;
    p.Splic_Out_W_Min = 120, p.Splic_Out_W_Max = 4000, p.Splic_Out_H_Min = 68, p.Splic_Out_H_Max = 2000;
    p.Splic_Out_W_Increment = 8, p.Splic_Out_H_Increment = 1;
    p.Splic_Out_ResoFull = 1000;
    return p;
}

struct Reload {
    std::uint16_t mode;
    QIVSpliceDimension dimension;
    std::int64_t value;
};

// The page over a record laid out in equal parts (`mode`, w x h), as the edits show it.
struct Page {
    cfg::TQIV_para rec;
    tag_QIVRange profile;
    TLedScreenEdits edits;
    std::vector<Reload> reloads;
    TLedScreenRules rules{edits, rec, profile, [this](std::uint16_t m, QIVSpliceDimension d, std::int64_t v) {
                              reloads.push_back({m, d, v});
                          }};

    Page(std::uint16_t mode, std::uint16_t w, std::uint16_t h, tag_QIVRange p = Profile()) : profile(p) {
        rec.DeviceMode = mode;
        rec.Splic_Status = 0;
        rec.LED_W = w;
        rec.LED_H = h;
        // Lay the outputs out through the handler itself: from one below the size to the size.
        rec.LED_W = static_cast<std::uint16_t>(w - 1);
        edits = LedScreenEditsOf(rec);
        TotalSizeChanged(rules, TLedAxis::Width, w);
        EXPECT_EQ(rec.LED_W, w);
    }
    void Unequal() { rec.Splic_Status = 1; }
    const TLedOutputEdits& out(int k) const { return edits.out[static_cast<std::size_t>(k - 1)]; }
    // The total is the far corner of output 4 and the record holds what the edits show.
    void ExpectConsistent() const {
        EXPECT_EQ(edits.ledW, out(4).x + out(4).w);
        EXPECT_EQ(edits.ledH, out(4).y + out(4).h);
        EXPECT_EQ(LedScreenEditsOf(rec), edits);
    }
};

TEST(LedScreenTotalSize, CrossSplicingSplitsTheTotalIntoFourEqualOutputs) {
    Page page(1, 1920, 1080);
    TotalSizeChanged(page.rules, TLedAxis::Width, 3840);
    EXPECT_EQ(page.rec.LED_W, 3840);
    EXPECT_EQ(page.rec.LED_H, 1080);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(page.out(k).w, 1920) << k;
        EXPECT_EQ(page.out(k).h, 540) << k;
    }
    EXPECT_EQ(page.out(1).x, 0);
    EXPECT_EQ(page.out(3).x, 0);
    EXPECT_EQ(page.out(2).x, 1920);
    EXPECT_EQ(page.out(4).x, 1920);
    EXPECT_EQ(page.out(3).y, 540);
    page.ExpectConsistent();
}

// 162 MHz at 60 Hz: a typed height of 3000 leaves each output 1500 lines, at which the clock carries
// 1725 columns and the area 8850000 over 3000 allows 2950 in all, so the width becomes 2944 (the
// common step 16). A typed width of 7680 then leaves 1354 lines by the clock and 1152 by the area.
TEST(LedScreenTotalSize, TheOtherTotalIsLoweredToWhatTheClockAndTheAreaLeave) {
    tag_QIVRange p = Profile();
    p.Splic_Out_ResoFull = 162;
    Page page(1, 3840, 1080, p);
    TotalSizeChanged(page.rules, TLedAxis::Height, 3000);
    EXPECT_EQ(page.rec.LED_H, 3000);
    EXPECT_EQ(page.rec.LED_W, 2944);
    EXPECT_EQ(page.out(4).y, 1500);
    EXPECT_EQ(page.out(4).x, 1472);
    TotalSizeChanged(page.rules, TLedAxis::Width, 7680);
    EXPECT_EQ(page.rec.LED_W, 7680);
    EXPECT_EQ(page.rec.LED_H, 1152);
    page.ExpectConsistent();
}

TEST(LedScreenTotalSize, VerticalSplicingWithThreeOutputsLeavesOutputFourEmptyAtTheBottom) {
    Page page(2, 1000, 1200, Profile(3));
    TotalSizeChanged(page.rules, TLedAxis::Height, 1500);
    EXPECT_EQ(page.rec.LED_H, 1500);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(page.out(k).h, 500) << k;
        EXPECT_EQ(page.out(k).w, 1000) << k;
    }
    EXPECT_EQ(page.out(4).h, 0);
    EXPECT_EQ(page.out(4).y, 1500);
    page.ExpectConsistent();
}

TEST(LedScreenTotalSize, PutBackStoredOrIgnored) {
    // Unequal splicing: the total jumps back to the stored one.
    Page unequal(1, 3840, 2160);
    unequal.Unequal();
    TotalSizeChanged(unequal.rules, TLedAxis::Width, 3000);
    EXPECT_EQ(unequal.edits.ledW, 3840);
    EXPECT_EQ(unequal.rec.LED_W, 3840);

    // Cross splicing on a model of two outputs: put back too.
    Page two(1, 3840, 2160);
    two.profile.Range_LED_OutCount = 2;
    TotalSizeChanged(two.rules, TLedAxis::Height, 1000);
    EXPECT_EQ(two.edits.ledH, 2160);

    // The stored value typed again: nothing, not even a new layout.
    Page same(3, 4000, 1000);
    same.edits.out[0].w = 77;
    TotalSizeChanged(same.rules, TLedAxis::Width, 4000);
    EXPECT_EQ(same.edits.out[0].w, 77);

    // No splicing and a mode other than 0: stored as typed.
    tag_QIVRange single = Profile();
    single.Range_Splic_Mode = 0;
    Page none(2, 1920, 1080, single);
    TotalSizeChanged(none.rules, TLedAxis::Width, 7777);
    EXPECT_EQ(none.rec.LED_W, 7777);

    // Another protocol: the edit keeps the value, the record does not take it.
    Page proto(1, 3840, 2160);
    proto.profile.QIV_Protocol = 0;
    TotalSizeChanged(proto.rules, TLedAxis::Width, 2000);
    EXPECT_EQ(proto.edits.ledW, 2000);
    EXPECT_EQ(proto.rec.LED_W, 3840);
}

// Cross splicing: a wider output 1 moves outputs 2 and 4 right and narrows them to what is left of
// the node's width (nothing below the output minimum); output 3 takes output 1's width.
TEST(LedScreenOutputs, CrossOutputOneWidthMovesAndNarrowsTheRightColumn) {
    struct Case {
        std::uint16_t nodeWidthMax;
        std::int64_t typed;
        std::int64_t width4;
    };
    const Case cases[] = {{5000, 3200, 1800}, {5000, 4000, 1000}, {4100, 4000, 0}, {8000, 2400, 1920}};
    for (const Case& c : cases) {
        tag_QIVRange p = Profile();
        p.Splic_LED_W_Max = c.nodeWidthMax;
        Page page(1, 3840, 2160, p);
        page.Unequal();
        OutputSizeChanged(page.rules, 1, TLedAxis::Width, c.typed);
        EXPECT_EQ(page.out(1).w, c.typed);
        EXPECT_EQ(page.out(3).w, c.typed);
        EXPECT_EQ(page.out(2).x, c.typed);
        EXPECT_EQ(page.out(4).x, c.typed);
        EXPECT_EQ(page.out(4).w, c.width4) << c.typed;
        EXPECT_EQ(page.out(2).w, c.width4);
        page.ExpectConsistent();
    }
}

// The area bounds the bottom row by what the new total width leaves.
TEST(LedScreenOutputs, CrossOutputFourHeightFollowsTheAreaOfTheWiderScreen) {
    tag_QIVRange p = Profile();
    p.Splic_LED_W_Max = 5000;
    Page page(1, 3840, 2160, p);
    page.Unequal();
    OutputSizeChanged(page.rules, 1, TLedAxis::Width, 3200);
    EXPECT_EQ(page.out(1).h, 1080);
    EXPECT_EQ(page.out(2).h, 1080);
    EXPECT_EQ(page.out(4).y, 1080);
    EXPECT_EQ(page.out(4).h, 690);  // 8850000 div 5000 = 1770 lines in all
    EXPECT_EQ(page.out(3).h, 690);
    EXPECT_EQ(page.rec.LED_W, 5000);
    EXPECT_EQ(page.rec.LED_H, 1770);
}

TEST(LedScreenOutputs, VerticalWithTwoOutputsKeepsThreeAndFourEmptyWhereTwoEnds) {
    Page page(2, 1000, 1200, Profile(2));
    page.Unequal();
    for (std::int64_t typed : {800, 300}) {
        OutputSizeChanged(page.rules, 1, TLedAxis::Height, typed);
        EXPECT_EQ(page.out(1).h, typed);
        EXPECT_EQ(page.out(2).y, typed);
        EXPECT_EQ(page.out(2).h, 600);
        for (int k : {3, 4}) {
            EXPECT_EQ(page.out(k).h, 0) << k;
            EXPECT_EQ(page.out(k).y, typed + 600) << k;
        }
        page.ExpectConsistent();
    }
}

TEST(LedScreenOutputs, HorizontalOutputTwoIsCutToTheRoomLeftAfterOutputOne) {
    tag_QIVRange p = Profile();
    p.Range_LED_W_Max = 4000;
    Page page(3, 4000, 1000, p);
    page.Unequal();
    OutputSizeChanged(page.rules, 2, TLedAxis::Width, 3500);
    EXPECT_EQ(page.out(2).w, 3000);
    EXPECT_EQ(page.out(3).w, 0);
    EXPECT_EQ(page.out(4).w, 0);
    EXPECT_EQ(page.out(4).x, 4000);
    EXPECT_EQ(page.rec.LED_W, 4000);
    EXPECT_TRUE(page.reloads.empty());
    page.ExpectConsistent();
}

// A row that leaves the node's width range loads the node covering the new total.
TEST(LedScreenOutputs, HorizontalRowLeavingTheNodeLoadsTheNodeOfTheNewWidth) {
    tag_QIVRange p = Profile();
    p.Range_LED_W_Max = 6000;
    p.Splic_LED_W_Max = 4000;
    Page page(3, 4000, 1000, p);
    page.Unequal();
    OutputSizeChanged(page.rules, 2, TLedAxis::Width, 4000);
    EXPECT_EQ(page.out(3).w, 1000);
    EXPECT_EQ(page.out(4).w, 0);
    ASSERT_EQ(page.reloads.size(), 1u);
    EXPECT_EQ(page.reloads[0].mode, 3);
    EXPECT_EQ(page.reloads[0].dimension, QIVSpliceDimension::LedWidth);
    EXPECT_EQ(page.reloads[0].value, 6000);
}

TEST(LedScreenOutputs, AnEditTheModeDoesNotAllowIsPutBack) {
    struct Case {
        std::uint16_t mode;
        int output;
        TLedAxis axis;
    };
    const Case cases[] = {{1, 2, TLedAxis::Width},  {2, 2, TLedAxis::Width},  {2, 4, TLedAxis::Width},
                          {3, 4, TLedAxis::Height}, {3, 3, TLedAxis::Height}, {1, 3, TLedAxis::Height}};
    for (const Case& c : cases) {
        Page page(c.mode, 3840, 2000);
        page.Unequal();
        const TLedScreenEdits before = page.edits;
        OutputSizeChanged(page.rules, c.output, c.axis, 321);
        EXPECT_EQ(page.edits, before) << c.mode << " " << c.output;
    }
    // In equal splicing every output edit is put back.
    Page equal(3, 4000, 1000);
    OutputSizeChanged(equal.rules, 1, TLedAxis::Width, 700);
    EXPECT_EQ(equal.out(1).w, 1000);
}

TEST(LedScreenValidators, CrossTotalWidthIsRoundedToTheCommonStep) {
    tag_QIVRange p = Profile();
    p.Range_LED_W_Increment = 2;
    p.Splic_Out_W_Increment = 1;
    p.Splic_Out_W_Min = 64;
    Page page(1, 1920, 1080, p);
    TotalSizeChanged(page.rules, TLedAxis::Width, 1001);
    EXPECT_TRUE(ClampLEDScreenSize(page.rules, TLedAxis::Width));
    EXPECT_EQ(page.rec.LED_W, 1000);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(page.out(k).w, 500) << k;
    EXPECT_EQ(page.out(4).x, 500);
    // Left again with 1000: nothing changes, the canvas is still refreshed.
    const TLedScreenEdits before = page.edits;
    EXPECT_TRUE(ClampLEDScreenSize(page.rules, TLedAxis::Width));
    EXPECT_EQ(page.edits, before);
}

TEST(LedScreenValidators, TotalBelowTheMinimumIsRaised) {
    Page page(3, 4000, 1000);
    page.edits.ledW = 300;  // typed: four outputs need at least 4 x 120
    EXPECT_TRUE(ClampLEDScreenSize(page.rules, TLedAxis::Width));
    EXPECT_EQ(page.rec.LED_W, 480);
    EXPECT_EQ(page.out(2).x, 120);
    EXPECT_EQ(page.out(4).w, 120);
}

TEST(LedScreenValidators, ANarrowHorizontalOutputIsClearedAndTheRowMovesLeft) {
    Page page(3, 4000, 1000);
    page.Unequal();
    OutputSizeChanged(page.rules, 2, TLedAxis::Width, 100);
    EXPECT_EQ(page.out(2).w, 100);
    EXPECT_TRUE(ClampOutputSize(page.rules, 2, TLedAxis::Width));
    EXPECT_EQ(page.out(2).w, 0);
    EXPECT_EQ(page.out(3).x, 1000);
    EXPECT_EQ(page.out(4).x, 2000);
    EXPECT_EQ(page.rec.LED_W, 3000);
    page.ExpectConsistent();
}

TEST(LedScreenValidators, ValidatorsThatDoNotApplyChangeNothing) {
    // Output 1 in copy mode.
    Page copy(4, 1920, 1080);
    copy.Unequal();
    copy.edits.out[0].w = 5;
    EXPECT_FALSE(ClampOutputSize(copy.rules, 1, TLedAxis::Width));
    EXPECT_EQ(copy.edits.out[0].w, 5);
    // An output edit in equal splicing, a total in unequal splicing.
    Page equal(1, 3840, 2160);
    EXPECT_FALSE(ClampOutputSize(equal.rules, 4, TLedAxis::Height));
    equal.Unequal();
    EXPECT_FALSE(ClampLEDScreenSize(equal.rules, TLedAxis::Height));
}

// Vertical splicing: the shared width of output 1 is raised to the minima of screen and output.
TEST(LedScreenValidators, SharedWidthOfAStackIsRaisedForEveryOutput) {
    Page page(2, 1000, 1200);
    page.Unequal();
    page.edits.out[0].w = 50;
    EXPECT_TRUE(ClampOutputSize(page.rules, 1, TLedAxis::Width));
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(page.out(k).w, 120) << k;
    EXPECT_EQ(page.rec.LED_W, 120);
}

TEST(LedScreenEnabling, ModeAndStatusChooseTheEditableEdits) {
    const TLedScreenEnabled none;
    EXPECT_EQ(EnableLEDScreenControls(false, 1, 1, none), TLedScreenEnabled{});

    const TLedScreenEnabled copy = EnableLEDScreenControls(true, 4, 1, none);
    EXPECT_TRUE(copy.mode && copy.ledW && copy.ledH && copy.send && copy.frequency);
    EXPECT_FALSE(copy.equal || copy.unequal || copy.out[0].w);
    EXPECT_FALSE(EnableLEDScreenControls(true, 0, 0, none).mode);

    const TLedScreenEnabled cross = EnableLEDScreenControls(true, 1, 1, none);
    EXPECT_FALSE(cross.ledW || cross.out[1].w || cross.out[2].h || cross.out[0].x);
    EXPECT_TRUE(cross.out[0].w && cross.out[0].h && cross.out[3].w && cross.out[3].h);

    const TLedScreenEnabled stack = EnableLEDScreenControls(true, 2, 1, none);
    EXPECT_TRUE(stack.out[2].h && stack.out[0].w);
    EXPECT_FALSE(stack.out[2].w);
    const TLedScreenEnabled row = EnableLEDScreenControls(true, 3, 1, none);
    EXPECT_TRUE(row.out[3].w);
    EXPECT_FALSE(row.out[3].h);

    // An unknown status leaves the size edits as they were.
    const TLedScreenEnabled kept = EnableLEDScreenControls(true, 3, 7, row);
    EXPECT_EQ(kept.out, row.out);
    EXPECT_EQ(kept.ledW, row.ledW);
}

}  // namespace
}  // namespace kav::vp

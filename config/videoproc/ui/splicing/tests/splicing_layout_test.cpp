/*
 * Pins the numbers of the splicing computation and of the edit limits around it. Most cases take
 * the limits from Profile, adjust a few, fill a record with Record and SetOutputs, run the
 * computation and compare the record, which is both input and result. Equal splicing starts from
 * the LED size and derives the outputs; unequal splicing starts from the outputs and derives the
 * LED size. The later cases cover the clamp for models with a sending card, the mode combo and the
 * image edits, where the maxima from UpdateWindowEditLimits go into FitImageWindowEdits.
 */
#include "config/videoproc/ui/splicing/splicing_layout.h"

#include <gtest/gtest.h>

namespace kav::vp {
namespace {

// The limits of the worked example: a four-output model whose outputs carry 162 MHz.
TSplicingProfile Profile() {
    // At 60 Hz an output's 162 MHz come to 2700000 pixels per frame, blanking included. The height
    // limits below follow from this number or from the area of 8850000 pixels, whichever is
    // reached first.
    TSplicingProfile p;
    p.QIV_Protocol = 3;
    p.Range_LED_W_Max = 16000;
    p.Range_LED_W_Min = 120;
    p.Range_LED_H_Max = 3840;
    p.Range_LED_H_Min = 68;
    p.Range_LED_W_Increment = 16;
    p.Range_LED_H_Increment = 2;
    p.Range_LED_Area_Max = 8850000;
    p.Range_ResolutionFull = 162;
    p.Range_LED_HTotal = 56;
    p.Range_LED_VTotal = 16;
    p.Range_LED_Freq = 60;
    p.Range_LED_OutCount = 4;
    p.Splic_Out_ResoFull = 162;
    p.Splic_LED_Area_Max = 8850000;
    p.Splic_LED_W_Min = 120;
    p.Splic_LED_W_Max = 8000;
    p.Splic_LED_H_Min = 0;
    p.Splic_LED_H_Max = 3840;
    p.Splic_Out_W_Min = 120;
    p.Splic_Out_W_Max = 4000;
    p.Splic_Out_H_Min = 68;
    p.Splic_Out_H_Max = 2000;
    p.Splic_Out_W_Increment = 8;
    p.Splic_Out_H_Increment = 1;
    p.Range_WinCount = 4;
    p.Range_Win_W_Min = {120, 120, 120, 120};
    p.Range_Win_H_Min = {68, 68, 68, 68};
    return p;
}

// Puts rec back to a fresh record with a splicing mode, status and LED size.
void Record(cfg::TQIV_para& rec, uint16_t mode, uint16_t status, uint16_t w, uint16_t h) {
    // The whole record is replaced first, so output and image values from an earlier run cannot
    // leak into the next one.
    rec.Assign(cfg::TQIV_para());
    rec.DeviceMode = mode;
    rec.Splic_Status = status;
    rec.LED_W = w;
    rec.LED_H = h;
    rec.LED_Freq = 60;
}

// The defaulted comparison lets a test compare the four rectangles as one array, so a wrong field
// in any output fails it.
struct Out {
    uint16_t x, y, w, h;
    bool operator==(const Out&) const = default;
};
std::array<Out, 4> Outputs(const cfg::TQIV_para& r) {
    return {Out{r.Out1_X, r.Out1_Y, r.Out1_W, r.Out1_H}, Out{r.Out2_X, r.Out2_Y, r.Out2_W, r.Out2_H},
            Out{r.Out3_X, r.Out3_Y, r.Out3_W, r.Out3_H}, Out{r.Out4_X, r.Out4_Y, r.Out4_W, r.Out4_H}};
}
// Writes the sixteen fields without touching the LED size, mode or status, so it has to come after
// Record, which would wipe the rectangles.
void SetOutputs(cfg::TQIV_para& r, const std::array<Out, 4>& o) {
    r.Out1_X = o[0].x, r.Out1_Y = o[0].y, r.Out1_W = o[0].w, r.Out1_H = o[0].h;
    r.Out2_X = o[1].x, r.Out2_Y = o[1].y, r.Out2_W = o[1].w, r.Out2_H = o[1].h;
    r.Out3_X = o[2].x, r.Out3_Y = o[2].y, r.Out3_W = o[2].w, r.Out3_H = o[2].h;
    r.Out4_X = o[3].x, r.Out4_Y = o[3].y, r.Out4_W = o[3].w, r.Out4_H = o[3].h;
}

// An empty function, so the limits stay as the test set them. Calling an empty std::function
// throws std::bad_function_call; cases that need another node pass a reload of their own.
const TSplicingReload kNoReload;

TEST(SplicingLayoutTest, WorkedExampleOfEqualCrossSplicing) {
    TSplicingProfile p = Profile();
    cfg::TQIV_para rec;
    // Area: 8850000 / 7680 gives 1152 lines. Clock: an output is 3840 + 56 = 3896 pixels wide with
    // blanking, 2700000 / 3896 gives 693 lines, less 16 blanking lines is 677, and two rows make
    // 1354.
    Record(rec, 1, 0, 7680, 2160);
    EXPECT_EQ(ComputeSplicingLayout(rec, p, kNoReload), TSplicingRadio::Equal);
    EXPECT_EQ(rec.LED_W, 7680);
    EXPECT_EQ(rec.LED_H, 1152);  // the area bound (1152) is below the pixel clock's (1354)
    EXPECT_EQ(Outputs(rec), (std::array<Out, 4>{Out{0, 0, 3840, 576}, Out{3840, 0, 3840, 576},
                                                Out{0, 576, 3840, 576}, Out{3840, 576, 3840, 576}}));
    // A lower frame rate from the user raises the clock bound but not the area bound.
    p.Enable_OutFreq = true;
    Record(rec, 1, 0, 7680, 2160);
    // At 30 Hz the same clock would allow 5400000 / 3896 = 1386 lines, 1370 without blanking and
    // 2740 for two rows, so the area still decides.
    rec.LED_Freq = 30;
    ComputeSplicingLayout(rec, p, kNoReload);
    EXPECT_EQ(rec.LED_H, 1152);
}

TEST(SplicingLayoutTest, TheStepBoundsOnlyTheMaximum) {
    TSplicingProfile p = Profile();
    p.Splic_Out_W_Max = 1920;
    p.Splic_LED_W_Max = 4000;
    p.Range_LED_W_Increment = 8;
    cfg::TQIV_para rec;
    // 3000 is not a multiple of 16 and its half, 1500, is not one of 8, yet both are kept: a width
    // below the maximum is not rounded to the step.
    Record(rec, 1, 0, 3000, 1000);
    ComputeSplicingLayout(rec, p, kNoReload);
    EXPECT_EQ(rec.LED_W, 3000);
    EXPECT_EQ(rec.Out1_W, 1500);
    EXPECT_EQ(rec.Out2_X, 1500);
    // Above the maximum: min(2 x 1920, 4000) floored to LCM(8, 16).
    Record(rec, 1, 0, 3999, 1000);
    ComputeSplicingLayout(rec, p, kNoReload);
    EXPECT_EQ(rec.LED_W, 3840);
}

TEST(SplicingLayoutTest, CrossSplicingNeedsFourOutputs) {
    TSplicingProfile p = Profile();
    p.Range_LED_OutCount = 2;
    cfg::TQIV_para rec;
    // Two outputs cannot form a 2 x 2 grid, so the record itself is changed to equal horizontal
    // splicing. The unequal status passed in is lost, and 3840 is split into two widths of 1920.
    Record(rec, 1, 1, 3840, 1080);
    EXPECT_EQ(ComputeSplicingLayout(rec, p, kNoReload), TSplicingRadio::Equal);
    EXPECT_EQ(rec.DeviceMode, 3);
    EXPECT_EQ(rec.Splic_Status, 0);
    EXPECT_EQ(rec.Out2_X, 1920);
    EXPECT_EQ(rec.Out3_W, 0);
}

TEST(SplicingLayoutTest, EqualSplicingOfEachMode) {
    struct Case {
        const char* name;
        uint16_t mode, outCount, w, h;
        uint16_t ledW, ledH;
        std::array<Out, 4> outputs;
    };
    // Outputs past the model's count are closed differently by mode: vertical puts them at the
    // bottom edge with height 0, horizontal at the right edge with width 0, and copy clears them
    // fully. In the last case the clock gives 2700000 / 3896 = 693 lines, less 16 is 677, floored
    // to the step of 2 is 676.
    const Case cases[] = {
        {"vertical 3",
         2,
         3,
         1920,
         1500,
         1920,
         1500,
         {Out{0, 0, 1920, 500}, Out{0, 500, 1920, 500}, Out{0, 1000, 1920, 500}, Out{0, 1500, 1920, 0}}},
        {"horizontal 2",
         3,
         2,
         3840,
         1080,
         3840,
         1080,
         {Out{0, 0, 1920, 1080}, Out{1920, 0, 1920, 1080}, Out{3840, 0, 0, 1080}, Out{3840, 0, 0, 1080}}},
        {"copy 2",
         4,
         2,
         1920,
         1080,
         1920,
         1080,
         {Out{0, 0, 1920, 1080}, Out{0, 0, 1920, 1080}, Out{0, 0, 0, 0}, Out{0, 0, 0, 0}}},
        // Copy: one output carries the whole screen, so the clock bounds the height.
        {"copy bounded by the clock",
         4,
         4,
         3840,
         2000,
         3840,
         676,
         {Out{0, 0, 3840, 676}, Out{0, 0, 3840, 676}, Out{0, 0, 3840, 676}, Out{0, 0, 3840, 676}}},
    };
    for (const Case& c : cases) {
        TSplicingProfile p = Profile();
        p.Range_LED_OutCount = c.outCount;
        cfg::TQIV_para rec;
        Record(rec, c.mode, 2, c.w, c.h);
        ComputeSplicingLayout(rec, p, kNoReload);
        EXPECT_EQ(rec.LED_W, c.ledW) << c.name;
        EXPECT_EQ(rec.LED_H, c.ledH) << c.name;
        EXPECT_EQ(Outputs(rec), c.outputs) << c.name;
        EXPECT_EQ(rec.Splic_Status, 0) << c.name;  // "equal requested" is stored as equal
    }
}

TEST(SplicingLayoutTest, SingleOutputLowersTheWidthWhenEvenTheMinimumHeightDoesNotFit) {
    TSplicingProfile p = Profile();
    p.Range_LED_W_Max = 16000;
    p.Range_LED_H_Min = 768;
    p.Range_LED_Area_Max = 100000000;
    cfg::TQIV_para rec;
    // With 16000 pixels the clock leaves 2700000 / 16056 = 168 lines, 152 without blanking, which
    // is below the minimum of 768. The height is therefore held at 768 and the width gives way.
    // The area limit is set high above so that it plays no part.
    Record(rec, 0, 0, 16000, 1000);
    SetOutputs(rec, {Out{1, 2, 3, 4}, Out{}, Out{}, Out{}});
    ComputeSplicingLayout(rec, p, kNoReload);
    EXPECT_EQ(rec.LED_H, 768);
    // (w + 56) x (768 + 16) x 60 <= 162 MHz: w <= 3387, floored to 16.
    EXPECT_EQ(rec.LED_W, 3376);
    EXPECT_EQ(rec.Out1_X, 1);  // the outputs of a single output are left alone
}

TEST(SplicingLayoutTest, HorizontalSplicingLoadsTheNodeThatCoversTheWidth) {
    TSplicingProfile p = Profile();
    p.Range_LED_OutCount = 4;
    p.Splic_LED_W_Min = 0;
    p.Splic_LED_W_Max = 8000;
    std::vector<uint16_t> loads;
    // Stands in for the catalog lookup by writing the next node into the profile it is handed. The
    // computation has to go on with these new limits: under the former maximum the width would be
    // cut to 8000, and under the former area the height could not pass 737.
    const TSplicingReload reload = [&loads](TSplicingProfile& profile, uint16_t mode, uint16_t width) {
        EXPECT_EQ(mode, 3);
        loads.push_back(width);
        profile.Splic_LED_W_Min = 8001;
        profile.Splic_LED_W_Max = 16000;
        profile.Splic_LED_Area_Max = 20000000;
    };
    cfg::TQIV_para rec;
    Record(rec, 3, 0, 12000, 1080);
    ComputeSplicingLayout(rec, p, reload);
    ASSERT_EQ(loads, std::vector<uint16_t>{12000});
    EXPECT_EQ(rec.LED_W, 12000);
    EXPECT_EQ(rec.LED_H, 866);  // a 3000-pixel output at 162 MHz and 60 Hz: 867 lines, floored to 2
    EXPECT_EQ(rec.Out4_X, 9000);
    // A width inside the node loads nothing.
    loads.clear();
    // p still holds the node 8001 to 16000 that the first run stored, so the same width now lies
    // inside it.
    Record(rec, 3, 0, 12000, 1080);
    ComputeSplicingLayout(rec, p, reload);
    EXPECT_TRUE(loads.empty());
}

TEST(SplicingLayoutTest, UnequalVerticalClosesTheLayoutAtTheScreenLimit) {
    TSplicingProfile p = Profile();
    p.Range_LED_H_Max = 1920;
    cfg::TQIV_para rec;
    // The LED size starts at 0 x 0 because unequal splicing works it out from the outputs.
    Record(rec, 2, 1, 0, 0);
    SetOutputs(rec, {Out{0, 0, 1920, 1000}, Out{0, 1000, 1900, 1500}, Out{0, 2500, 1920, 300},
                     Out{0, 2800, 1920, 300}});
    EXPECT_EQ(ComputeSplicingLayout(rec, p, kNoReload), TSplicingRadio::Unequal);
    // Output 1 takes 1000 of the 1920 lines, so output 2 is cut from 1500 to the remaining 920.
    // Nothing is left for outputs 3 and 4, which close at the bottom edge with height 0.
    EXPECT_EQ(rec.Out2_H, 920);
    EXPECT_EQ(rec.Out3_Y, 1920);
    EXPECT_EQ(rec.Out3_H, 0);
    EXPECT_EQ(rec.Out4_Y, 1920);
    EXPECT_EQ(rec.Out4_H, 0);
    EXPECT_EQ(rec.LED_H, 1920);
    // The common width: every output takes output 1's X and width, within the clock bound of the
    // tallest output (1000 + 16 lines at 60 Hz: 2601 pixels, floored to 8).
    EXPECT_EQ(rec.Out1_W, 1920);
    EXPECT_EQ(rec.Out4_W, 1920);
    EXPECT_EQ(rec.LED_W, 1920);
    // A too narrow output 1 grows to the minimum.
    SetOutputs(rec, {Out{0, 0, 50, 1000}, Out{0, 1000, 50, 500}, Out{0, 1500, 50, 0}, Out{0, 1500, 50, 0}});
    ComputeSplicingLayout(rec, p, kNoReload);
    EXPECT_EQ(rec.Out1_W, 120);
    EXPECT_EQ(rec.LED_W, 120);
}

TEST(SplicingLayoutTest, UnequalHorizontalGivesEveryOutputTheFirstOnesHeight) {
    TSplicingProfile p = Profile();
    p.Range_LED_OutCount = 2;
    cfg::TQIV_para rec;
    Record(rec, 3, 1, 0, 0);
    // Outputs 3 and 4 carry leftover values to show that a two-output model overwrites them. The
    // widths 1000 and 2000 add up to the LED width, and output 2's own height of 100 gives way to
    // 900.
    SetOutputs(rec, {Out{0, 0, 1000, 900}, Out{1000, 0, 2000, 100}, Out{5, 5, 5, 5}, Out{5, 5, 5, 5}});
    ComputeSplicingLayout(rec, p, kNoReload);
    EXPECT_EQ(rec.LED_W, 3000);
    EXPECT_EQ(rec.Out3_X, 3000);
    EXPECT_EQ(rec.Out3_W, 0);
    EXPECT_EQ(rec.Out2_H, 900);
    EXPECT_EQ(rec.LED_H, 900);
}

TEST(SplicingLayoutTest, UnequalCrossDerivesOutputsTwoAndThree) {
    TSplicingProfile p = Profile();
    cfg::TQIV_para rec;
    Record(rec, 1, 1, 0, 0);
    // Only output 1 and the size of output 4 matter here. Output 2 takes its width from 4 and its
    // height from 1, output 3 the reverse, and output 4 moves to the corner at 2000, 600 where
    // output 1 ends.
    SetOutputs(rec, {Out{0, 0, 2000, 600}, Out{}, Out{}, Out{0, 0, 1500, 400}});
    ComputeSplicingLayout(rec, p, kNoReload);
    EXPECT_EQ(Outputs(rec), (std::array<Out, 4>{Out{0, 0, 2000, 600}, Out{2000, 0, 1500, 600},
                                                Out{0, 600, 2000, 400}, Out{2000, 600, 1500, 400}}));
    EXPECT_EQ(rec.LED_W, 3500);
    EXPECT_EQ(rec.LED_H, 1000);
}

TEST(SplicingLayoutTest, UnequalSingleOrCopyAndUnknownStatusChangeNothing) {
    for (uint16_t mode : {0, 4}) {
        TSplicingProfile p = Profile();
        cfg::TQIV_para rec;
        // 5000 lines are above the profile's maximum of 3840, so an unchanged record shows that no
        // limit was applied. The unequal button is still reported.
        Record(rec, mode, 1, 5000, 5000);
        cfg::TQIV_para before;
        before.Assign(rec);
        EXPECT_EQ(ComputeSplicingLayout(rec, p, kNoReload), TSplicingRadio::Unequal);
        EXPECT_TRUE(rec == before) << mode;
    }
    TSplicingProfile p = Profile();
    cfg::TQIV_para rec;
    // Status 7 is none of the known values: no button is chosen and the oversized record stays as
    // it is.
    Record(rec, 2, 7, 5000, 5000);
    cfg::TQIV_para before;
    before.Assign(rec);
    EXPECT_EQ(ComputeSplicingLayout(rec, p, kNoReload), TSplicingRadio::None);
    EXPECT_TRUE(rec == before);
}

TEST(SplicingLayoutTest, LEDSizeClampOfModelsWithASendingCard) {
    TSplicingProfile p = Profile();
    p.Range_LED_W_Max = 4096;
    p.Range_LED_Freq = 60;
    p.Range_LED_Freq_Min = 24;
    p.Range_LED_Freq_Max = 75;
    cfg::TQIV_para rec;
    Record(rec, 0, 0, 5000, 1000);
    rec.LED_Freq = 50;
    ClampLEDSizeToRange(rec, p);
    EXPECT_EQ(rec.LED_W, 4096);
    EXPECT_EQ(rec.LED_Freq, 60);  // the model takes no rate from the user
    p.Enable_OutFreq = true;
    // The first call stored 60 in the record, so the rate has to be set again. Now that the model
    // accepts a user's rate, 50 is kept because it lies within 24 to 75.
    rec.LED_Freq = 50;
    rec.LED_H = 3000;
    ClampLEDSizeToRange(rec, p);
    EXPECT_EQ(rec.LED_Freq, 50);
    // Only the size and area limits act here: 4096 x 2160 at 50 Hz is far more than 162 MHz, so
    // the clamp does not apply the pixel clock.
    EXPECT_EQ(rec.LED_H, 2160);  // 8850000 / 4096 = 2160
}

TEST(SplicingLayoutTest, SplicingModeComboAndEditRanges) {
    const std::array<std::string, 4> names = TranslatedSpliceModeNames();
    EXPECT_EQ(names[2], "Horizontal splicing");
    // This model offers modes 3 and 4 only, so an item's position is not its mode. The link
    // between them is the text: names[i] belongs to mode i + 1, and mode 4 is found as item 1.
    const std::vector<std::string> items = {"Horizontal splicing", "Copy output"};
    cfg::TQIV_para rec;
    Record(rec, 4, 0, 0, 0);
    uint8_t changed = 0;
    TSplicingModeView view = ShowSplicingMode(rec, items, names, changed);
    EXPECT_EQ(view.itemIndex, 1);
    EXPECT_EQ(view.page, 4);
    EXPECT_EQ(changed, 0);
    rec.DeviceMode = 1;  // not offered: the first item's mode replaces it
    view = ShowSplicingMode(rec, items, names, changed);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(view.itemIndex, 0);
    EXPECT_EQ(rec.DeviceMode, 3);
    EXPECT_EQ(view.page, 3);

    TSplicingProfile p = Profile();
    const auto single = LEDScreenEditRanges(0, p);
    ASSERT_TRUE(single.has_value());
    EXPECT_FALSE(single->outputs);
    EXPECT_EQ(single->ledW.max, 16000);
    EXPECT_EQ(single->ledW.step, 16);
    // In horizontal splicing the outputs share the screen's height, so the maximum is the screen's
    // 3840. In vertical splicing an output has a height of its own and is held to the output limit
    // of 2000.
    EXPECT_EQ(LEDScreenEditRanges(3, p)->outH[2].max, 3840);
    EXPECT_EQ(LEDScreenEditRanges(2, p)->outH[2].max, 2000);
    EXPECT_EQ(LEDScreenEditRanges(2, p)->outW[0].step, 8);
    p.QIV_Protocol = 0;
    EXPECT_FALSE(LEDScreenEditRanges(2, p).has_value());
}

TEST(SplicingLayoutTest, ImageEditsFollowTheLEDScreen) {
    const TSplicingProfile p = Profile();
    uint32_t ledW = 3840, ledH = 2160;
    cfg::TQIV_para working;
    Record(working, 0, 0, 100, 2160);  // below the minimum width: kept
    // A width of 100 is under the minimum of 120 and is ignored, and the height already matches,
    // so there is no change to report.
    EXPECT_FALSE(UpdateWindowEditLimits(working, ledW, ledH, p).has_value());
    EXPECT_EQ(ledW, 3840u);
    working.LED_H = 1080;
    const auto maxima = UpdateWindowEditLimits(working, ledW, ledH, p);
    ASSERT_TRUE(maxima.has_value());
    EXPECT_EQ(ledH, 1080u);
    // The start maxima leave room for the smallest image: 3840 - 120 = 3720 for X and 1080 - 68 =
    // 1012 for Y.
    EXPECT_EQ(maxima->wHxY[1], (std::array<int32_t, 4>{3840, 1080, 3720, 1012}));

    cfg::TQIV_para rec;
    rec.Win2_X = 3000;
    rec.Win2_W = 1000;
    rec.Win2_Y = 0;
    rec.Win2_H = 500;
    rec.Win4_X = 3000;  // beyond the model's image count: left alone
    rec.Win4_W = 1000;
    EXPECT_TRUE(FitImageWindowEdits(rec, 3840, 1080, *maxima, p, 2));
    // Starting at 3000, image 2 has 3840 - 3000 = 840 pixels left, so its width of 1000 is cut.
    EXPECT_EQ(rec.Win2_W, 840);
    EXPECT_EQ(rec.Win4_W, 1000);
    // Image 1's defaults (3840 x 2160) shrink to the screen's height.
    EXPECT_EQ(rec.Win1_H, 1080);
    // A second pass over the fitted record finds nothing to do, so fitting again does not raise a
    // false change.
    EXPECT_FALSE(FitImageWindowEdits(rec, 3840, 1080, *maxima, p, 2));
}

TEST(SplicingLayoutTest, AnImageOfNoSizeTakesTheModelsSmallestImage) {
    TSplicingProfile p = Profile();
    p.Range_Win_X_Min = {0, 16, 0, 0};
    p.Range_Win_Y_Min = {0, 8, 0, 0};
    // Bounds of 0 make the 1920 x 1080 screen count as a change, which is what makes the call
    // return maxima.
    uint32_t ledW = 0, ledH = 0;
    cfg::TQIV_para working;
    working.LED_W = 1920;
    working.LED_H = 1080;
    const auto maxima = UpdateWindowEditLimits(working, ledW, ledH, p);
    ASSERT_TRUE(maxima.has_value());
    // Image 2 as a device reports an image it never had: no size, at the top left.
    cfg::TQIV_para rec;
    rec.Win1_W = 1920, rec.Win1_H = 1080;
    rec.Win2_X = rec.Win2_Y = rec.Win2_W = rec.Win2_H = 0;
    // Image 3 too large for what is left right of its start: cut, not below the smallest width.
    rec.Win3_X = 1850, rec.Win3_W = 400, rec.Win3_Y = 0, rec.Win3_H = 200;
    // The position has to be settled before the size. Cut at X 1850, image 3 would keep 70 pixels,
    // and raising that to the minimum of 120 would end it at 1970, past the screen's 1920.
    EXPECT_TRUE(FitImageWindowEdits(rec, ledW, ledH, *maxima, p, 3));
    EXPECT_EQ((std::array<int, 4>{rec.Win2_X, rec.Win2_Y, rec.Win2_W, rec.Win2_H}),
              (std::array<int, 4>{16, 8, 120, 68}));
    // X at most 1920 - 120 = 1800, then the width what is left: 120.
    EXPECT_EQ((std::array<int, 2>{rec.Win3_X, rec.Win3_W}), (std::array<int, 2>{1800, 120}));
    // Image 1 fills the screen exactly, the limit case, and is left unchanged.
    EXPECT_EQ((std::array<int, 4>{rec.Win1_X, rec.Win1_Y, rec.Win1_W, rec.Win1_H}),
              (std::array<int, 4>{0, 0, 1920, 1080}));
}

}  // namespace
}  // namespace kav::vp

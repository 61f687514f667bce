/*
 * Checks the splicing limits of a model profile, the classification of output layouts and the
 * count of open images. The limit tests first fill a profile from the catalog and then load a
 * splicing type into it, because the loader falls back on model values already there. Some use the
 * built-in catalog, others a small one written below so that the ranges can be chosen freely. The
 * classification and counting tests need no catalog: they fill a record by hand and compare what
 * the functions write or return.
 */
#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/limits/splicing_limits.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/link/videoproc/protocol/profile/qiv_profile.h"
#include "config/model/catalogs/catalog_document.h"

namespace kav::vp {
namespace {

using enum QIVSpliceDimension;

// Uses EXPECT because gtest's ASSERT macros return without a value and so cannot be used in a
// function that returns one. An unknown type is reported, but the test goes on with whatever the
// profile holds.
tag_QIVRange Profile(pugi::xml_node list, uint16_t type) {
    tag_QIVRange p;
    EXPECT_TRUE(ApplyQIVCatalogProfile(list, type, 0, p).found) << type;
    return p;
}

// The returned node is a light handle into the shared catalog, not a copy of it.
const pugi::xml_node Catalog() {
    return QIVListCatalog().list;
}

// The two loaders treat such a model differently. LoadSplicingLimits leaves the whole profile as
// it was, while LoadSpliceModeNode clears the node and refreshes the Splic_ copies from the
// model's own range.
TEST(SplicingLimitsTest, ModelWithoutSplicingChangesNothing) {
    tag_QIVRange p = Profile(Catalog(), 23890);  // QIV-P2K
    const tag_QIVRange before = p;
    EXPECT_FALSE(LoadSplicingLimits(p, Catalog(), 23890, 1, LedWidth, 1920));
    EXPECT_EQ(p, before);

    // Puts in a node that is not null, so that the check below can tell a cleared node from one
    // that was never set.
    p.Splic_Node = Catalog().first_child();
    EXPECT_FALSE(LoadSpliceModeNode(p, Catalog(), 23890, 1));
    EXPECT_FALSE(p.Splic_Node);
    EXPECT_EQ(p.Range_LED_W_Max, before.Range_LED_W_Max);  // the LED range stays
    EXPECT_EQ(p.Splic_LED_W_Max, before.Range_LED_W_Max);  // only the copies are refreshed
    EXPECT_EQ(p.Splic_Out_H_Min, before.Range_LED_H_Min);
    EXPECT_EQ(p.Splic_WinCount, 1);
    EXPECT_EQ(p.Splic_LED_Area_Max, 1300000);
}

// The range of the chosen type is written to both the Splic_ fields and the Range_LED_ fields. A
// second load into the same profile must therefore overwrite the first: the largest width goes
// from 8000 to 16000 and its step from 16 to 32.
TEST(SplicingLimitsTest, OneRangeOfTheCrossType) {
    tag_QIVRange p = Profile(Catalog(), 21586);  // QIV-T5
    EXPECT_TRUE(LoadSplicingLimits(p, Catalog(), 21586, 1, LedWidth, 7000));
    EXPECT_STREQ(p.Splic_Node.attribute("Splic_Type").value(), "1");
    EXPECT_EQ(p.Splic_LED_W_Max, 8000);
    EXPECT_EQ(p.Splic_LED_H_Max, 3840);
    EXPECT_EQ(p.Splic_Out_W_Max, 4000);
    EXPECT_EQ(p.Splic_Out_H_Max, 2000);
    EXPECT_EQ(p.Splic_Out_W_Increment, 8);
    EXPECT_EQ(p.Splic_Out_H_Increment, 1);
    EXPECT_EQ(p.Splic_Out_ResoFull, 162);
    EXPECT_EQ(p.Splic_LED_OutCount, 4);
    EXPECT_EQ(p.Splic_WinCount, 4);
    EXPECT_EQ(p.Splic_LED_Area_Max, 8850000);
    EXPECT_EQ(p.Range_LED_W_Increment, 16);
    EXPECT_EQ(p.Range_LED_H_Increment, 2);
    EXPECT_EQ(p.Range_LED_W_Max, 8000);

    // The horizontal type of the same model replaces them.
    EXPECT_TRUE(LoadSplicingLimits(p, Catalog(), 21586, 3, LedWidth, 12000));
    EXPECT_EQ(p.Range_LED_W_Max, 16000);
    EXPECT_EQ(p.Range_LED_W_Increment, 32);
    EXPECT_EQ(p.Range_LED_H_Increment, 1);
}

TEST(SplicingLimitsTest, TypeTheModelLacksFallsBack) {
    tag_QIVRange p = Profile(Catalog(), 21842);  // QIV-T8E has no cross type
    // False does not mean that nothing changed. For a model that can splice but lacks this type,
    // the loader writes the fallback limits checked below and leaves the node null.
    EXPECT_FALSE(LoadSplicingLimits(p, Catalog(), 21842, 1, LedWidth, 1920));
    EXPECT_FALSE(p.Splic_Node);
    EXPECT_EQ(p.Range_LED_W_Min, 120);
    EXPECT_EQ(p.Range_LED_W_Max, 4096);
    EXPECT_EQ(p.Range_LED_H_Min, 68);
    EXPECT_EQ(p.Range_LED_H_Max, 2160);
    EXPECT_EQ(p.Range_LED_W_Increment, 2);
    EXPECT_EQ(p.Range_LED_H_Increment, 2);
    EXPECT_EQ(p.Splic_Out_W_Max, 4096);
    EXPECT_EQ(p.Splic_Out_W_Increment, 1);
    EXPECT_EQ(p.Splic_Out_ResoFull, 165);
    EXPECT_EQ(p.Splic_LED_OutCount, 2);
    EXPECT_EQ(p.Splic_LED_Area_Max, 5100000);
}

// A model with one splicing type of two width ranges, and a type without ranges.
constexpr std::string_view kRanges = R"(<?xml version="1.0" encoding="utf-8"?>
<Root_QIV><Class_List><QIV_Class_List QIV_Class="8"><QIV_List>
  <QIV QIV_Type="500" Range_Splic_Mode="3" Range_LED_OutCount="2" Range_WinCount="3" Range_ResolutionFull="150">
    <QIV_Splic_List>
      <QIV_Splic Splic_Type="2" Range_LED_W_Min="200" Range_LED_W_Max="6000" Range_LED_H_Min="100" Range_LED_H_Max="3000">
        <QIV_Splic_Range Splic_LED_W_Min="200" Splic_LED_W_Max="2000" Splic_LED_H_Min="100" Splic_LED_H_Max="1000" Splic_WinCount="2"/>
        <QIV_Splic_Range Splic_LED_W_Min="3000" Splic_LED_W_Max="6000" Splic_LED_H_Min="1500" Splic_LED_H_Max="3000" Splic_Out_W_Max="3000"/>
      </QIV_Splic>
      <QIV_Splic Splic_Type="1"/>
    </QIV_Splic_List>
  </QIV>
</QIV_List></QIV_Class_List></Class_List></Root_QIV>)";

TEST(SplicingLimitsTest, SeveralRangesAreChosenByTheValue) {
    // The profiles below keep node handles into this document, so the catalog must live as long as
    // they are used.
    cfg::TCatalog catalog = cfg::LoadCatalogText(kRanges, "Root_QIV", "Class_List");
    struct Case {
        QIVSpliceDimension dimension;
        int64_t value;
        bool result;
        uint16_t ledWMin;  // which range stayed loaded
    };
    // Splic_LED_W_Min shows which range was read last, as the two start at 200 and 3000. A width
    // of 2500 passes the first range (up to 2000), fails the second (from 3000) and leaves the
    // second loaded. A width of 100 is below the type's minimum of 200, so the search ends with
    // the first range.
    const Case cases[] = {
        {LedWidth, 1000, true, 200},    // the first range
        {LedWidth, 4000, true, 3000},   // the second range
        {LedWidth, 2500, false, 3000},  // between the ranges: the last one stays
        {LedWidth, 100, false, 200},    // below the type's minimum: stop at the first
        {LedHeight, 2000, true, 3000}, {LedHeight, 50, false, 200},
        {None, 1000, false, 3000},  // no dimension: every range is read
    };
    for (const Case& c : cases) {
        // Starts from a new profile each time, so a range left by an earlier case cannot make this
        // one pass.
        tag_QIVRange p = Profile(catalog.list, 500);
        EXPECT_EQ(LoadSplicingLimits(p, catalog.list, 500, 2, c.dimension, c.value), c.result) << c.value;
        EXPECT_EQ(p.Splic_LED_W_Min, c.ledWMin) << c.value;
        // This limit belongs to the whole type and is the same whichever range was chosen, even
        // when the result is false.
        EXPECT_EQ(p.Range_LED_W_Max, 6000);
    }
    // Defaults of a range: the output range follows the LED range just read, windows the model's.
    tag_QIVRange p = Profile(catalog.list, 500);
    // The first range has no output limits, so the output width takes its LED maximum of 2000. It
    // does give a window count of 2, while the full resolution of 150 comes from the model.
    ASSERT_TRUE(LoadSplicingLimits(p, catalog.list, 500, 2, LedWidth, 1000));
    EXPECT_EQ(p.Splic_Out_W_Max, 2000);
    EXPECT_EQ(p.Splic_Out_H_Min, 100);
    EXPECT_EQ(p.Splic_WinCount, 2);
    EXPECT_EQ(p.Splic_Out_ResoFull, 150);
    EXPECT_EQ(p.Splic_LED_OutCount, 2);
    // The second range gives its own output width of 3000 but no window count. The count must
    // return to the model's 3 and not keep the 2 of the range loaded before.
    ASSERT_TRUE(LoadSplicingLimits(p, catalog.list, 500, 2, LedWidth, 5000));
    EXPECT_EQ(p.Splic_Out_W_Max, 3000);
    EXPECT_EQ(p.Splic_Out_H_Max, 3000);
    EXPECT_EQ(p.Splic_WinCount, 3);

    // A type without ranges: the fallback over its own LED range.
    EXPECT_FALSE(LoadSplicingLimits(p, catalog.list, 500, 1, LedWidth, 1000));
    // The type exists here, so its node stays set although the result is false; a type the model
    // lacks leaves it null.
    EXPECT_TRUE(p.Splic_Node);
    EXPECT_EQ(p.Range_LED_W_Max, 4096);
    EXPECT_EQ(p.Splic_LED_W_Max, 4096);
    EXPECT_EQ(p.Splic_Out_W_Increment, 1);
}

struct Out {
    uint16_t x, y, w, h;
};

// An output layout as read back from a device: the splicing type, the LED size and up to four
// output rectangles.
struct Layout {
    uint16_t mode, ledW, ledH;
    std::vector<Out> outs;
};

// Outputs the layout does not list become zero rectangles. A layout must not list more than four,
// because the copy goes into an array of that size.
void Fill(cfg::TQIV_para& r, const Layout& layout) {
    const auto& [mode, ledW, ledH, outs] = layout;
    r.DeviceMode = mode;
    r.LED_W = ledW;
    r.LED_H = ledH;
    // A value the classification does not produce in these cases, so a 9 afterwards means that the
    // status was not written.
    r.Splic_Status = 9;
    std::array<Out, 4> o{};
    std::copy(outs.begin(), outs.end(), o.begin());
    r.Out1_X = o[0].x, r.Out1_Y = o[0].y, r.Out1_W = o[0].w, r.Out1_H = o[0].h;
    r.Out2_X = o[1].x, r.Out2_Y = o[1].y, r.Out2_W = o[1].w, r.Out2_H = o[1].h;
    r.Out3_X = o[2].x, r.Out3_Y = o[2].y, r.Out3_W = o[2].w, r.Out3_H = o[2].h;
    r.Out4_X = o[3].x, r.Out4_Y = o[3].y, r.Out4_W = o[3].w, r.Out4_H = o[3].h;
}

// Status 0 stands for equal outputs, 1 for outputs of different sizes that join without gaps, and
// 2 for any other arrangement. A type that does not fit the number of outputs gives status 0 and
// the profile's default mode.
TEST(SplicingLimitsTest, ClassifiesReadBackLayouts) {
    struct Case {
        const char* what;
        uint16_t outputs;
        Layout layout;
        uint16_t status;
        uint16_t mode;
        uint16_t ledW;
        uint16_t ledH;
    };
    // In "vertical gap" the first output ends at 270 but the second starts at 280, hence status 2.
    // "horizontal tiled" replaces the LED size by the sum of its widths, 400 + 500 + 600 + 700 =
    // 2200, and the common height 500. "cross tiled" keeps the width 1920 although its outputs
    // span 1960.
    const Case cases[] = {
        {"cross equal", 4,
         Layout{
             1, 1920, 1080, {{0, 0, 960, 540}, {960, 0, 960, 540}, {0, 540, 960, 540}, {960, 540, 960, 540}}},
         0, 1, 1920, 1080},
        {"cross tiled", 4,
         Layout{1,
                1920,
                1080,
                {{0, 0, 960, 540}, {960, 0, 1000, 540}, {0, 540, 960, 540}, {960, 540, 1000, 540}}},
         1, 1, 1920, 1080},
        {"cross free", 4,
         Layout{
             1, 1920, 1080, {{0, 0, 960, 540}, {900, 0, 960, 540}, {0, 540, 960, 540}, {960, 540, 960, 540}}},
         2, 1, 1920, 1080},
        {"vertical equal", 4,
         Layout{2,
                1920,
                1080,
                {{0, 0, 1920, 270}, {0, 270, 1920, 270}, {0, 540, 1920, 270}, {0, 810, 1920, 270}}},
         0, 2, 1920, 1080},
        {"vertical tiled", 4,
         Layout{2,
                1920,
                1080,
                {{0, 0, 1920, 200}, {0, 200, 1920, 300}, {0, 500, 1920, 270}, {0, 770, 1920, 310}}},
         1, 2, 1920, 1080},
        {"vertical gap", 4,
         Layout{2,
                1920,
                1080,
                {{0, 0, 1920, 270}, {0, 280, 1920, 270}, {0, 550, 1920, 270}, {0, 820, 1920, 260}}},
         2, 2, 1920, 1080},
        {"horizontal tiled", 4,
         Layout{
             3, 1920, 1080, {{0, 0, 400, 500}, {400, 0, 500, 500}, {900, 0, 600, 500}, {1500, 0, 700, 500}}},
         1, 3, 2200, 500},
        {"copy", 4, Layout{4, 1920, 1080, {{5, 5, 10, 10}}}, 0, 4, 1920, 1080},
        {"unknown type", 4, Layout{9, 1920, 1080, {{0, 0, 960, 540}}}, 0, 4, 1920, 1080},
        {"three in a row", 3,
         Layout{3, 1920, 1080, {{0, 0, 500, 1080}, {500, 0, 700, 1080}, {1200, 0, 600, 1080}}}, 1, 3, 1800,
         1080},
        {"three equal", 3,
         Layout{3, 1920, 1080, {{0, 0, 640, 1080}, {640, 0, 640, 1080}, {1280, 0, 640, 1080}}}, 0, 3, 1920,
         1080},
        {"three crossed", 3, Layout{1, 1920, 1080, {{0, 0, 640, 1080}}}, 0, 4, 1920, 1080},
        {"two stacked", 2, Layout{2, 1920, 1080, {{0, 0, 1920, 400}, {0, 400, 1920, 680}}}, 1, 2, 1920, 1080},
        {"two stacked equal", 2, Layout{2, 1920, 1080, {{0, 0, 1920, 540}, {0, 540, 1920, 540}}}, 0, 2, 1920,
         1080},
        {"two stacked widths", 2, Layout{2, 1920, 1080, {{0, 0, 1920, 540}, {0, 540, 1000, 540}}}, 2, 2, 1920,
         1080},
        {"two side by side", 2, Layout{3, 1920, 1080, {{0, 0, 960, 1080}, {960, 0, 960, 1080}}}, 0, 3, 1920,
         1080},
        {"two side by side heights", 2, Layout{3, 1920, 1080, {{0, 0, 960, 1080}, {960, 0, 960, 1000}}}, 2, 3,
         1920, 1080},
        {"two crossed", 2, Layout{1, 1920, 1080, {{0, 0, 960, 1080}}}, 0, 4, 1920, 1080},
        {"all empty", 1, Layout{7, 1920, 1080, {}}, 0, 7, 1920, 1080},
        {"one output", 1, Layout{7, 1920, 1080, {{0, 0, 1, 1}}}, 9, 7, 1920, 1080},
    };
    for (const Case& c : cases) {
        tag_QIVRange profile;
        profile.Range_LED_OutCount = c.outputs;
        // Types 9 and, with two or three outputs, 1 are expected to turn into this mode.
        profile.Default_DeviceMode = 4;
        cfg::TQIV_para para;
        Fill(para, c.layout);
        ClassifySplicing(profile, para);
        EXPECT_EQ(para.Splic_Status, c.status) << c.what;
        EXPECT_EQ(para.DeviceMode, c.mode) << c.what;
        EXPECT_EQ(para.LED_W, c.ledW) << c.what;
        EXPECT_EQ(para.LED_H, c.ledH) << c.what;
    }
}

// Only the bit 0x0800 marks an open image here, so 0x0900 counts and 0x0100 does not.
TEST(SplicingLimitsTest, CountsOpenImagesOfTheShownRecord) {
    cfg::TQIV_para shown;
    shown.Win1_Type = 0x0800;
    shown.Win2_Type = 0x0100;  // closed: only the output bit
    shown.Win3_Type = 0x0900;
    shown.Win4_Type = 0x0800;
    tag_QIVRange p;
    p.QIV_Protocol = 2;
    struct Case {
        int count;
        int open;
    };
    // The count says how many images to look at from the first one: 3 covers the types 0x0800,
    // 0x0100 and 0x0900 and finds two open. More than four acts like four, and a negative count
    // gives zero.
    for (const Case c :
         {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{7, 3}, Case{-1, 0}}) {
        EXPECT_EQ(CountOpenImages(p, shown, c.count), c.open) << c.count;
    }
    // Generation 0 marks an open image with the value 1.
    p.QIV_Protocol = 0;
    shown.Win1_Type = 1;
    shown.Win2_Type = 1;
    // Images 3 and 4 still hold 0x0900 and 0x0800. Neither equals 1, so they no longer count.
    EXPECT_EQ(CountOpenImages(p, shown, 4), 2);
}

}  // namespace
}  // namespace kav::vp

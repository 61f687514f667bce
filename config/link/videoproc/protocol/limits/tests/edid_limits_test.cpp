#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/limits/edid_limits.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/link/videoproc/protocol/profile/qiv_profile.h"

namespace kav::vp {
namespace {

using enum QIVEdidDimension;

tag_QIVRangeEDID Group(uint16_t type, uint16_t wMin, uint16_t wMax, uint16_t hMin, uint16_t hMax,
                       uint16_t freqMax, uint16_t resoFull, std::vector<tag_RangeEDIDLevel> levels = {}) {
    tag_QIVRangeEDID g;
    g.EDID_Type = type;
    g.EDID_W_Min = wMin;
    g.EDID_W_Max = wMax;
    g.EDID_H_Min = hMin;
    g.EDID_H_Max = hMax;
    g.EDID_Freq_Min = 24;
    g.EDID_Freq_Max = freqMax;
    g.EDID_ResoFull = resoFull;
    g.EDID_RangeLevel = std::move(levels);
    return g;
}

// DP only, no bands.
const std::vector<tag_QIVRangeEDID> kDp = {Group(1, 640, 1920, 480, 1080, 60, 165)};
// HDMI and DVI with two frame-rate bands (levels are W max, W min, H max, H min, rate).
const std::vector<tag_QIVRangeEDID> kHdmiDvi = {
    Group(6, 640, 3840, 480, 2160, 60, 300, {{3840, 2561, 2160, 1601, 30}, {2560, 640, 1600, 480, 60}})};

TEST(EdidLimitsTest, ClampsByTheGroupTheBandAndThePixelClock) {
    struct Case {
        const std::vector<tag_QIVRangeEDID>* groups;
        uint16_t kind;
        QIVEdidDimension edited;
        TQIVEdidEntry in;
        TQIVEdidEntry out;
    };
    const Case cases[] = {
        // Width above the range; the clock allows 1432 lines, the group 1080.
        {&kDp, 0, Width, {2000, 1200, 50}, {1920, 1080, 60}},
        {&kDp, 0, Width, {500, 700, 50}, {640, 700, 60}},
        // Height edited: the clock allows 2546 columns at 1080 lines, the group 1920.
        {&kDp, 0, Height, {3000, 2000, 60}, {1920, 1080, 60}},
        // 3840 x 2160 falls in the 30 Hz band; 2604 lines allowed, the band gives 2160.
        {&kHdmiDvi, 1, Width, {3840, 2160, 60}, {3840, 2160, 30}},
        // 1920 x 1080 falls in the 60 Hz band whose height ends at 1600.
        {&kHdmiDvi, 1, Width, {1920, 1080, 30}, {1920, 1080, 60}},
        // Too tall for the 30 Hz band, so the 60 Hz band of the width decides and bounds the height.
        {&kHdmiDvi, 2, Width, {1920, 2500, 30}, {1920, 1600, 60}},
        // The height's band comes first: 1920 x 2000 takes 30 Hz.
        {&kHdmiDvi, 2, Width, {1920, 2000, 60}, {1920, 2000, 30}},
        // 2000 wide lies in no width band, but 1800 lines lie in the 30 Hz band.
        {&kHdmiDvi, 1, Width, {2000, 1800, 60}, {2000, 1800, 30}},
        // No group for DP: nothing changes.
        {&kHdmiDvi, 0, Width, {9000, 9000, 7}, {9000, 9000, 7}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClampEdidEntry(*c.groups, c.kind, c.edited, c.in), c.out)
            << c.kind << " " << c.in.width << "x" << c.in.height;
    }
}

TEST(EdidLimitsTest, BoundsWithoutAUsableClock) {
    // A minimum width of 0 lets the width be 0: the clock is skipped, the group's height bound holds.
    std::vector<tag_QIVRangeEDID> zeroWidth = {Group(1, 0, 1920, 480, 1080, 60, 165)};
    EXPECT_EQ(ClampEdidEntry(zeroWidth, 0, Width, {0, 2000, 60}), (TQIVEdidEntry{0, 1080, 60}));
    // A rate of 0 from the group skips the clock too.
    std::vector<tag_QIVRangeEDID> zeroRate = {Group(1, 640, 1920, 480, 1080, 0, 165)};
    EXPECT_EQ(ClampEdidEntry(zeroRate, 0, Width, {1920, 1500, 60}), (TQIVEdidEntry{1920, 1080, 0}));
    // A clock that cannot carry even the blanking leaves the group's bound.
    std::vector<tag_QIVRangeEDID> tiny = {Group(1, 640, 1920, 480, 1080, 60, 1)};
    tiny[0].EDID_VTotal = 100;
    EXPECT_EQ(ClampEdidEntry(tiny, 0, Width, {1920, 1500, 60}), (TQIVEdidEntry{1920, 1080, 60}));
    // A tight clock bounds the height, but never below the group's minimum.
    std::vector<tag_QIVRangeEDID> slow = {Group(1, 640, 1920, 480, 1080, 60, 40)};
    // (40e6 / 1920 / 60 = 347 lines, below the minimum of 480)
    EXPECT_EQ(ClampEdidEntry(slow, 0, Width, {1920, 1000, 60}), (TQIVEdidEntry{1920, 480, 60}));
    EXPECT_EQ(ClampEdidEntry(slow, 0, Width, {1000, 1000, 60}), (TQIVEdidEntry{1000, 666, 60}));
    // Bands that hold neither dimension keep the rate and bound by the group's maximum.
    std::vector<tag_QIVRangeEDID> narrowBands = {
        Group(1, 640, 3840, 480, 2160, 60, 600, {{1000, 900, 600, 500, 30}})};
    EXPECT_EQ(ClampEdidEntry(narrowBands, 0, Width, {3000, 2500, 50}), (TQIVEdidEntry{3000, 2160, 50}));
}

TEST(EdidLimitsTest, FirstGroupOfTheKindDecides) {
    std::vector<tag_QIVRangeEDID> groups = {Group(1, 640, 1920, 480, 1080, 60, 165),
                                            Group(2, 640, 1920, 480, 1000, 60, 165),
                                            Group(2, 640, 1920, 480, 500, 60, 165)};
    tag_QIVRange profile;
    profile.Range_EDID = groups;
    cfg::TQIV_para working;
    EXPECT_EQ(ClampEdidInput(profile, QIVEdidInput::HDMI2, Height, {1920, 1200, 60}, working),
              (TQIVEdidEntry{1920, 1000, 60}));
    EXPECT_EQ(StoredEdid(working, QIVEdidInput::HDMI2), (TQIVEdidEntry{1920, 1000, 60}));
    // The input's own sheet shows the ranges of the group its clamps go by; DVI has none.
    EXPECT_EQ(EdidInputEditRanges(profile, QIVEdidInput::HDMI1),
              (TQIVEdidRanges{640, 1920, 480, 1000, 24, 60}));
    EXPECT_EQ(EdidInputEditRanges(profile, QIVEdidInput::DP2),
              (TQIVEdidRanges{640, 1920, 480, 1080, 24, 60}));
    EXPECT_EQ(EdidInputEditRanges(profile, QIVEdidInput::DVI1), std::nullopt);
}

TEST(EdidLimitsTest, EachSheetUsesItsKindAndStoresIntoItsInput) {
    EXPECT_EQ(EdidInputKind(QIVEdidInput::DP1), 0);
    EXPECT_EQ(EdidInputKind(QIVEdidInput::DP2), 0);
    EXPECT_EQ(EdidInputKind(QIVEdidInput::HDMI1), 1);
    EXPECT_EQ(EdidInputKind(QIVEdidInput::HDMI2), 1);
    EXPECT_EQ(EdidInputKind(QIVEdidInput::DVI1), 2);
    EXPECT_EQ(EdidInputKind(QIVEdidInput::DVI2), 2);

    // One group per kind, each with its own width maximum.
    tag_QIVRange profile;
    profile.Range_EDID = {Group(1, 640, 1000, 480, 1080, 60, 600), Group(2, 640, 2000, 480, 1080, 50, 600),
                          Group(4, 640, 3000, 480, 1080, 30, 600)};
    for (QIVEdidInput input : kQIVEdidInputs) {
        cfg::TQIV_para working;
        cfg::TQIV_para before;
        before.Assign(working);
        const TQIVEdidEntry result = ClampEdidInput(profile, input, Width, {5000, 900, 0}, working);
        const uint16_t kind = EdidInputKind(input);
        EXPECT_EQ(result.width, 1000 * (kind + 1)) << static_cast<int>(input);
        EXPECT_EQ(result.freq, kind == 0 ? 60 : kind == 1 ? 50 : 30);
        EXPECT_EQ(StoredEdid(working, input), result);
        for (QIVEdidInput otherInput : kQIVEdidInputs) {
            if (otherInput == input) continue;
            EXPECT_EQ(StoredEdid(working, otherInput), StoredEdid(before, otherInput));
        }
    }
}

TEST(EdidLimitsTest, StoringHoldsValuesWithinSixteenBits) {
    cfg::TQIV_para para;
    StoreEdid(para, QIVEdidInput::DVI1, {70000, -5, 60});
    EXPECT_EQ(para.DVI1_EDID_W, 65535);
    EXPECT_EQ(para.DVI1_EDID_H, 0);
    EXPECT_EQ(para.DVI1_EDID_Freq, 60);
}

TEST(EdidLimitsTest, AllInputsSheetRangesFollowTheSourcesKind) {
    tag_QIVRange t5;
    ASSERT_TRUE(ApplyQIVCatalogProfile(QIVListCatalog().list, 21586, 0, t5).found);
    // DP1: only the DisplayPort group.
    EXPECT_EQ(EdidAllEditRanges(t5, 0), (TQIVEdidRanges{640, 4096, 480, 2160, 60, 60}));
    // HDMI1 and DVI2: the HDMI and DVI group.
    EXPECT_EQ(EdidAllEditRanges(t5, 2), (TQIVEdidRanges{640, 3840, 480, 2160, 30, 60}));
    EXPECT_EQ(EdidAllEditRanges(t5, 5), (TQIVEdidRanges{640, 3840, 480, 2160, 30, 60}));
    // VGA has no EDID group; position 7 is beyond the list.
    EXPECT_EQ(EdidAllEditRanges(t5, 6), std::nullopt);
    EXPECT_EQ(EdidAllEditRanges(t5, 7), std::nullopt);

    // Of several groups for one kind the last decides.
    t5.Range_EDID.push_back(Group(1, 800, 1024, 600, 768, 50, 165));
    EXPECT_EQ(EdidAllEditRanges(t5, 0), (TQIVEdidRanges{800, 1024, 600, 768, 24, 50}));
}

TEST(EdidLimitsTest, AllInputsSheetClampsTheChosenSource) {
    tag_QIVRange p8e;
    ASSERT_TRUE(ApplyQIVCatalogProfile(QIVListCatalog().list, 22354, 0, p8e).found);
    // Sources HDMI1, HDMI2, DVI, EXT, VGA, CV, USB; those with EDID settings: HDMI1, HDMI2, DVI, EXT.
    struct Case {
        int32_t comboIndex;
        std::optional<QIVEdidInput> stored;
        std::optional<TQIVEdidEntry> result;
    };
    const Case cases[] = {
        {0, QIVEdidInput::HDMI1, TQIVEdidEntry{3840, 2160, 30}},
        {1, QIVEdidInput::HDMI2, TQIVEdidEntry{3840, 2160, 30}},
        {2, QIVEdidInput::DVI1, TQIVEdidEntry{3840, 2160, 30}},  // code 4 is the DVI1 input
        // EXT (code 5): the HDMI/DVI/EXT group; code 5 is the input slot of DVI2.
        {3, QIVEdidInput::DVI2, TQIVEdidEntry{3840, 2160, 30}},
        {4, std::nullopt, std::nullopt},  // no fifth source with EDID settings
        {-1, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        cfg::TQIV_para working;
        cfg::TQIV_para before;
        const auto result = ClampEdidAll(p8e, c.comboIndex, Width, {5000, 2500, 7}, working);
        EXPECT_EQ(result, c.result) << c.comboIndex;
        for (QIVEdidInput input : kQIVEdidInputs) {
            const TQIVEdidEntry expected = c.stored == input ? *c.result : StoredEdid(before, input);
            EXPECT_EQ(StoredEdid(working, input), expected) << c.comboIndex;
        }
    }
}

TEST(EdidLimitsTest, AllInputsSheetStoresNothingForASourceBeyondTheInputs) {
    tag_QIVRange p;
    p.Source_Array = {9};
    p.Source_ImageArray = {6};
    p.Range_EDID_Source = 1;
    p.Range_EDID = {Group(1u << 6, 640, 1920, 480, 1080, 50, 165)};
    cfg::TQIV_para working;
    cfg::TQIV_para before;
    EXPECT_EQ(ClampEdidAll(p, 0, Width, {3000, 900, 60}, working), (TQIVEdidEntry{1920, 900, 50}));
    for (QIVEdidInput input : kQIVEdidInputs)
        EXPECT_EQ(StoredEdid(working, input), StoredEdid(before, input));
}

}  // namespace
}  // namespace kav::vp

// The splicing layout on a model of the built-in catalog, its limits loaded as the console loads them.
#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/limits/splicing_limits.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/link/videoproc/protocol/profile/qiv_profile.h"
#include "config/videoproc/ui/splicing/splicing_layout.h"

namespace kav::vp {
namespace {

constexpr uint16_t kFourOutputModel = 21586;

TEST(SplicingCatalogTest, CrossAndHorizontalSplicingOfAFourOutputModel) {
    const pugi::xml_node list = QIVListCatalog().list;
    tag_QIVRange current;
    ASSERT_TRUE(ApplyQIVCatalogProfile(list, kFourOutputModel, 0, current).found);
    ASSERT_TRUE(LoadSplicingLimits(current, list, kFourOutputModel, 1, QIVSpliceDimension::LedWidth, 7680));
    std::vector<uint16_t> rangesSet;
    const TSplicingReload reload =
        CatalogSplicingReload(current, list, [&rangesSet](uint16_t mode) { rangesSet.push_back(mode); });

    TSplicingProfile profile = SplicingProfileOf(current);
    cfg::TQIV_para rec;
    rec.DeviceMode = 1;
    rec.Splic_Status = 0;
    rec.LED_W = 7680;
    rec.LED_H = 2160;
    rec.LED_Freq = 60;
    EXPECT_EQ(ComputeSplicingLayout(rec, profile, reload), TSplicingRadio::Equal);
    EXPECT_EQ(rec.LED_W, 7680);
    EXPECT_EQ(rec.LED_H, 1152);  // 8850000 pixels over 7680
    EXPECT_EQ(rec.Out4_X, 3840);
    EXPECT_EQ(rec.Out4_Y, 576);

    // Horizontal splicing: the console loads the type's limits, then the layout follows them.
    ASSERT_TRUE(LoadSplicingLimits(current, list, kFourOutputModel, 3, QIVSpliceDimension::LedWidth, 12000));
    profile = SplicingProfileOf(current);
    rec.DeviceMode = 3;
    rec.LED_W = 12000;
    rec.LED_H = 2000;
    ComputeSplicingLayout(rec, profile, reload);
    EXPECT_TRUE(rangesSet.empty());  // the width lies inside the loaded node
    EXPECT_EQ(rec.LED_W, 12000);
    EXPECT_EQ(rec.Out2_X, 3000);
    EXPECT_EQ(rec.Out4_W, 3000);
    EXPECT_EQ(rec.LED_H, 737);  // the area limit, 8850000 pixels over 12000, is below the clock's
    const int64_t carried =
        int64_t(3000 + profile.Range_LED_HTotal) * (rec.LED_H + profile.Range_LED_VTotal) * 60;
    EXPECT_LE(carried, int64_t(profile.Splic_Out_ResoFull) * 1000000);

    // A width beyond the node's: the node is looked up again and the edit ranges set anew.
    profile.Splic_LED_W_Max = 10000;
    rec.LED_W = 12000;
    ComputeSplicingLayout(rec, profile, reload);
    EXPECT_EQ(rangesSet, std::vector<uint16_t>{3});
    EXPECT_EQ(profile.Splic_LED_W_Max, 16000);
}

}  // namespace
}  // namespace kav::vp

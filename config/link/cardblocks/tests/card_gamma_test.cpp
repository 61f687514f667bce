// The three gamma tables a card gets: the custom curve of the advanced type for every colour as it
// stands, or the normal curve scaled by each colour's white balance.
#include "config/link/cardblocks/card_gamma.h"

#include <gtest/gtest.h>

#include "config/link/cardblocks/tests/gamma_reference.h"

namespace kav::link {
namespace {

using testing::Gamma28Curve;
using testing::ScaledCurve;
using testing::TGammaCurve;

TEST(CardGammaTest, TheReferenceCurveHasTheKnownPoints) {
    const TGammaCurve curve = Gamma28Curve();
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(curve[i], 0) << i;
    EXPECT_EQ(curve[5], 1);
    EXPECT_EQ(curve[54], 861);
    EXPECT_EQ(curve[55], 906);
    EXPECT_EQ(curve[255], 65178);
}

TEST(CardGammaTest, AdvancedTypeSendsTheCustomCurveForEveryColourUnscaled) {
    cfg::TRxc_DPARA d;
    d.Gamma_Type = cfg::GammaType_Advanced;
    for (int i = 0; i < 256; ++i)
        d.Custom_GAMR[i] = static_cast<uint16_t>(257 * i);
    d.WhiteBlance_R = 50;
    d.WhiteBlance_G = 60;
    d.WhiteBlance_B = 70;
    for (const uint8_t hr : {0, 1}) {
        for (const bool classic : {false, true}) {
            const auto rgb = BuildCardGammaTables(d, hr, classic);
            for (std::size_t colour = 0; colour < 3; ++colour) {
                EXPECT_EQ(rgb[colour][0], 0) << colour;
                EXPECT_EQ(rgb[colour][100], 25700) << colour;
                EXPECT_EQ(rgb[colour][255], 65535) << colour;
                for (int i = 0; i < 256; ++i)
                    ASSERT_EQ(rgb[colour][i], 257 * i) << "colour " << colour << " entry " << i;
            }
        }
    }
}

TEST(CardGammaTest, NormalTypeScalesTheCurveByEachColoursWhiteBalance) {
    cfg::TRxc_DPARA d;
    d.Gamma_Type = cfg::GammaType_Normal;
    d.GAMMA_R = 28;
    d.Gamma_Mode = cfg::Gamma_Reduction;
    d.WhiteBlance_R = 100;
    d.WhiteBlance_G = 90;
    d.WhiteBlance_B = 80;
    d.Custom_GAMR.fill(1234);  // not used by the normal type
    const TGammaCurve red = Gamma28Curve();
    const std::array<TGammaCurve, 3> expected = {red, ScaledCurve(red, 90), ScaledCurve(red, 80)};
    // 906 x 0.9 = 815.4, x 0.8 = 724.8; 65178 x 0.9 = 58660.2, x 0.8 = 52142.4.
    EXPECT_EQ(expected[1][55], 815);
    EXPECT_EQ(expected[2][55], 725);
    EXPECT_EQ(expected[1][255], 58660);
    EXPECT_EQ(expected[2][255], 52142);
    // The computed curve (classic) and, with no catalog curve for these settings, the catalog's fallback.
    for (const bool classic : {true, false}) {
        const auto rgb = BuildCardGammaTables(d, 0, classic);
        for (std::size_t colour = 0; colour < 3; ++colour)
            EXPECT_EQ(rgb[colour], expected[colour]) << "colour " << colour << ", classic " << classic;
    }
}

}  // namespace
}  // namespace kav::link

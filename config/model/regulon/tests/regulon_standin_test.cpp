#include <gtest/gtest.h>

#include <numeric>

#include "config/model/regulon/regulon.h"
#include "config/model/regulon/regulon_standin.h"
#include "testing/temp_program_folder.h"

namespace kav::cfg {
namespace {

TEST(RegulonStandIn, LoadedValuesComeBackInTheParameterBuffer) {
    TRegulonStandIn r;
    r.uniniDLL6619(2);
    r.iniDLL6619(4);
    std::array<std::int32_t, 4> lengths{};
    std::int32_t parts = 0;
    r.GetGenParamBufLen6619(4, lengths, parts);
    EXPECT_EQ(parts, 4);
    const int total = std::accumulate(lengths.begin(), lengths.end(), 0);
    ASSERT_GT(total, 8);
    const std::vector<std::uint8_t> values = {1, 2, 3, 4, 5, 6};
    r.loadConfigBuffer6619(values);
    // The 0xEE fill differs from all six loaded values, so a byte that was never written cannot
    // pass for a copied one.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(total), 0xEE);
    r.GetGenParamToBuf6619(out);
    EXPECT_TRUE(std::equal(values.begin(), values.end(), out.begin()));
    // A new initialisation forgets the loaded values.
    r.iniDLL6619(4);
    r.GetGenParamToBuf6619(out);
    // The buffer is reused and held 3 at this index after the load, so a call that wrote nothing
    // would fail here too.
    EXPECT_NE(out[2], 3);
}

TEST(RegulonStandIn, RefusalsAndScanNumber) {
    TRegulonStandIn r;
    EXPECT_EQ(r.SetUnitNum9961(64), 0);
    EXPECT_NE(r.SetUnitNum9961(65), 0);
    EXPECT_NE(r.SetUnitNum9961(0), 0);
    EXPECT_EQ(r.SetShiftLen6619(64), 0);
    EXPECT_EQ(r.SetShiftLen6619(0), 7);
    EXPECT_EQ(r.SetShiftLen6619(TRegulonStandIn::kMaxShiftLen + 1), 7);
    r.SetScanNum6619(16);
    std::int32_t scan = 0;
    r.GetScanNum6619(scan);
    EXPECT_EQ(scan, 16);
    std::int32_t a = 0, b = 0, c = 0;
    r.GetBitsSubFrameNum(a, b, c);
    EXPECT_EQ(c, 16);
}

TEST(RegulonStandIn, WritesItsScanFileWhereItIsTold) {
    kav::testing::TempDir dir;
    TRegulonStandIn r;
    r.SetScanNum6619(4);
    EXPECT_EQ(r.SetScanTxtPath((dir.path() / "p_wsp.dat").u16string()), 0);
    EXPECT_EQ(kav::testing::ReadFileText(dir.path() / "p_wsp.dat"), "0\r\n1\r\n2\r\n3\r\n");
}

TEST(RegulonStandIn, GammaTablesRiseToTheMaximum) {
    TRegulonStandIn r;
    for (std::int32_t mode : {0, 3}) {
        std::array<std::int32_t, 256> table{};
        r.CreateGammaTable6619(2.8, 10, 2, 4000, mode, table);
        EXPECT_EQ(table[0], 10) << mode;
        EXPECT_EQ(table[255], 4000) << mode;
        EXPECT_GE(table[1], 12) << mode;
        EXPECT_TRUE(std::is_sorted(table.begin(), table.end())) << mode;
    }
}

// The first call must find nothing bound, so a test that binds earlier in the same process would
// break the expected 1.
TEST(RegulonBinding, BoundOncePerProcess) {
    EXPECT_EQ(BindRegulon(), 1);
    EXPECT_EQ(BindRegulon(), 0);
    TRegulon& bound = BoundRegulon();
    TRegulonStandIn other;
    BindRegulonInstance(&other);
    EXPECT_EQ(&BoundRegulon(), &other);
    BindRegulonInstance(nullptr);
    // With nothing bound, our own library is bound again on first use.
    EXPECT_NE(dynamic_cast<TRegulonStandIn*>(&BoundRegulon()), nullptr);
    EXPECT_NE(&BoundRegulon(), &other);
    // Tests that run later in this process get the first instance again, not the one bound on
    // demand above.
    BindRegulonInstance(&bound);
}

}  // namespace
}  // namespace kav::cfg

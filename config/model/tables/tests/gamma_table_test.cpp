/*
 * Checks how 256-entry gamma tables are computed, found in a catalog document, counted and scaled.
 * CalcGammaTable supplies the reference curve that the balanced and fallback checks compare
 * against. Several output tables are filled with a known value first, which tells a call that
 * writes its table from one that leaves it alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/model/common/enums.h"
#include "config/model/tables/gamma_table.h"

namespace kav::cfg {
namespace {

TEST(GammaTable, ComputedCurveValues) {
    TGAM_TABLE t{};
    CalcGammaTable(28, Gamma_Reduction, t);
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(t[i], 0) << i;
    EXPECT_EQ(t[5], 1);
    EXPECT_EQ(t[54], 861);
    EXPECT_EQ(t[55], 906);
    EXPECT_EQ(t[255], 65178);

    TGAM_TABLE balanced{};
    CalcGammaTable(28, Gamma_Balanced, balanced);
    for (int i = 0; i <= 54; ++i)
        EXPECT_EQ(balanced[i], 16 * i) << i;
    for (int i = 55; i < 256; ++i)
        EXPECT_EQ(balanced[i], t[i]) << i;
}

TEST(GammaTable, LowGammaIsNotBalanced) {
    TGAM_TABLE a{};
    TGAM_TABLE b{};
    CalcGammaTable(17, Gamma_Balanced, a);
    CalcGammaTable(17, Gamma_Reduction, b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a[0], 1);
}

TEST(GammaTable, ComputeOrFallBack) {
    TGAM_TABLE expected{};
    CalcGammaTable(22, Gamma_Balanced, expected);
    TGAM_TABLE t{};
    EXPECT_TRUE(GetGammaTable(22, 12, Gamma_Balanced, 0, true, t));
    EXPECT_EQ(t, expected);
    // The fill shows that a false result still writes the computed table.
    t.fill(7);
    EXPECT_FALSE(GetGammaTable(22, 9, Gamma_Balanced, 1, false, t));
    EXPECT_EQ(t, expected);
}

TEST(GammaTable, CatalogCurveAfterTheLastHash) {
    std::string values;
    for (int i = 0; i < 256; ++i)
        values += (i ? "," : "") + std::to_string(i * 3);
    // The first Gray 14 holds only gamma 22, so the search must go on to the second. Values start
    // after the last #, and the first of two equal Gamma_Value entries wins.
    const std::string xml =
        "<Root_Gamma><Gray Gray_Scale='14'><Gamma_Mode Mode_Value='1'>"
        "<Gamma_Quality Quality_Value='1'><Curve Gamma_Value='22' Info='wrong'/></Gamma_Quality>"
        "</Gamma_Mode></Gray><Gray Gray_Scale='14'><Gamma_Mode Mode_Value='1'>"
        "<Gamma_Quality Quality_Value='1'><Curve Gamma_Value='24' Info='a#b#" +
        values +
        "'/><Curve Gamma_Value='24' Info='9,9'/></Gamma_Quality></Gamma_Mode></Gray>"
        "<Gray><Gamma_Mode><Gamma_Quality><Curve Info='5,6'/></Gamma_Quality></Gamma_Mode></Gray>"
        "</Root_Gamma>";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    TGAM_TABLE t{};
    ASSERT_TRUE(FindCatalogGammaTable(doc.document_element(), 24, 14, 1, 1, t));
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(t[i], i * 3) << i;
    // Missing attributes count as gray 12, mode 0, quality 0, gamma 28.
    TGAM_TABLE d{};
    ASSERT_TRUE(FindCatalogGammaTable(doc.document_element(), 28, 12, 0, 0, d));
    EXPECT_EQ(d[0], 5);
    EXPECT_EQ(d[1], 6);
    EXPECT_EQ(d[2], 0);
    TGAM_TABLE none{};
    none.fill(4);
    // A failed search leaves the caller's table as it was.
    EXPECT_FALSE(FindCatalogGammaTable(doc.document_element(), 24, 14, 0, 1, none));
    EXPECT_EQ(none[0], 4);
}

TEST(GammaTable, LowEntriesAndScaling) {
    TGAM_TABLE ramp{};
    for (int i = 0; i < 256; ++i)
        ramp[i] = static_cast<std::uint16_t>(16 * i);
    EXPECT_EQ(CountLowGammaEntries(ramp), 16);

    TGAM_TABLE t{};
    t[0] = 906;
    t[1] = 861;
    t[2] = 65535;
    struct Case {
        std::uint32_t percent;
        std::uint16_t e0, e1, e2;
    };
    for (const Case c : {Case{50, 453, 431, 32768}, Case{100, 906, 861, 65535}, Case{0, 0, 0, 0}}) {
        TGAM_TABLE out{};
        // Halves round up: 861 at 50 percent is 430.5 and gives 431.
        ScaleGammaTable(t, c.percent, out);
        EXPECT_EQ(out[0], c.e0) << c.percent;
        EXPECT_EQ(out[1], c.e1) << c.percent;
        EXPECT_EQ(out[2], c.e2) << c.percent;
    }
    TGAM_TABLE same = t;
    // Input and output are the same table, so scaling must work in place.
    ScaleGammaTable(same, 50, same);
    EXPECT_EQ(same[1], 431);
}

}  // namespace
}  // namespace kav::cfg

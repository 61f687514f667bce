/*
 * Reads sending cards and screens from JSON and checks which values come from the lookups in
 * TScreenListEnv rather than from the stored element. The controller catalog is a node handle into
 * an XML document and the scan library is a pointer, so both sources must outlive the reads. Cases
 * run against a fresh TTx.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "config/model/screenfile/screens_json.h"
#include "config/model/screenfile/txcs_json.h"

namespace kav::cfg {
namespace {

TEST(TxcCatalogTest, PortWidthAndThreeDCapabilityComeFromTheCatalog) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<Class_List><Controller_Class_List Controller_Class="0"><Controller_List>
        <Controller Controller_Type="2560" Txc_Port_MinWidth="512" Support_3D="1"/>
        <Controller Controller_Type="2561"/>
        </Controller_List></Controller_Class_List></Class_List>)"));
    TScreenListEnv env;
    env.controllers = doc.child("Class_List");
    struct Case {
        const char* card;
        std::uint16_t minWidth;
        bool support3D;
    };
    // Type 2560 stores Support_3D 0 yet reads true, so the catalog wins over the file. Type 2561
    // is listed without a width and gets 256. Type 9 is not listed and keeps the width of a newly
    // constructed card.
    const Case cases[] = {
        {R"({"Control_Type": 2560, "Support_3D": 0})", 512, true},
        {R"({"Control_Type": 2561})", 256, false},
        {R"({"Control_Type": 9})", TTxc().Port_MinWidth, false},
    };
    for (const auto& c : cases) {
        TTx tx;
        ReadTxcsJson(ConfigJson::array({ConfigJson::parse(c.card)}), tx, env);
        ASSERT_EQ(tx.TxcCount(), 1);
        EXPECT_EQ(tx.GetTxc(0).Port_MinWidth, c.minWidth) << c.card;
        EXPECT_EQ(tx.GetTxc(0).Support_3D, c.support3D) << c.card;
    }
}

TEST(ScreenScanLibraryTest, ScanOutsideTheLibraryTakesTheLastScanOfItsClass) {
    const ConfigJson library = ConfigJson::parse(R"({"ScanList": [{"EightList": [
        {"MPARA": [{"Scan": 8, "Conf_Num": 0, "Decode": 3, "RouteSeq": 1}]},
        {"MPARA": [{"Scan": 8, "Conf_Num": 1, "Decode": 5, "RouteSeq": 2}]}]}, {}]})");
    TScreenListEnv env;
    env.scanLibrary = &library;
    struct Case {
        const char* screen;
        std::uint32_t confNum;
        std::uint32_t decode;
        std::uint32_t routeSeq;
    };
    // Conf_Num 0 matches a library entry and takes its Decode 3. Conf_Num 7 matches none, so the
    // last entry for scan 8 supplies Conf_Num 1 and Decode 5. RouteSeq stays at the stored 6 in
    // both cases.
    const Case cases[] = {
        {R"({"Scan": 8, "Conf_Num": 0, "RouteSeq": 6})", 0, 3, 6},
        {R"({"Scan": 8, "Conf_Num": 7, "RouteSeq": 6})", 1, 5, 6},
    };
    for (const auto& c : cases) {
        TTx tx;
        ReadScreensJson(ConfigJson::array({ConfigJson::parse(c.screen)}), tx, env);
        ASSERT_EQ(tx.ScreenCount(), 1);
        const TScreen& s = tx.GetScreen(0);
        EXPECT_EQ(s.Scan, 8u) << c.screen;
        EXPECT_EQ(s.Conf_Num, c.confNum) << c.screen;
        EXPECT_EQ(s.Decode, c.decode) << c.screen;
        EXPECT_EQ(s.RouteSeq, c.routeSeq) << c.screen;
        ConfigJson written = ConfigJson::array();
        BuildScreensJson(written, tx, env);
        // The substituted number is what gets written, so a stored 7 is saved as 1.
        EXPECT_EQ(written[0]["Conf_Num"], c.confNum) << c.screen;
    }
}

}  // namespace
}  // namespace kav::cfg

/*
 * Checks how model facts are looked up in the catalog XML and how the task blocks reach the
 * current profile. The first test feeds a small hand-made list, the second walks the built-in
 * catalog, and the third changes the shared state after the blocks exist. They need no link or
 * device.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "config/videoproc/profile/qiv_catalog.h"
#include "config/videoproc/tasks/qiv_library_blocks.h"

namespace kav::vp {
namespace {

TEST(QIVLibraryBlocksTest, ModelFactsTakeTheirDefaultsWhereTheEntryIsSilent) {
    pugi::xml_document doc;
    ASSERT_TRUE(
        doc.load_string("<Class_List><QIV_Class_List QIV_Class=\"8\"><QIV_List>"
                        "<QIV QIV_Type=\"300\" QIV_Protocol=\"3\" Cascade_Enable=\"1\" Cascade_MaxNum=\"4\" "
                        "Enable_Schedule=\"1\"/><QIV/></QIV_List></QIV_Class_List></Class_List>"));
    const pugi::xml_node list = doc.child("Class_List");
    const TQIVModelFacts full = ReadQIVModelFacts(list, 300);
    EXPECT_TRUE(full.found);
    EXPECT_EQ(full.protocol, 3);
    EXPECT_TRUE(full.cascadeEnable);
    EXPECT_EQ(full.cascadeMaxNum, 4u);
    EXPECT_TRUE(full.enableSchedule);
    // An entry without attributes is model 20562 to the look-up and reports type 21586.
    const TQIVModelFacts bare = ReadQIVModelFacts(list, 20562);
    EXPECT_TRUE(bare.found);
    EXPECT_EQ(bare.type, 21586);
    EXPECT_EQ(bare.protocol, 1);
    EXPECT_FALSE(bare.cascadeEnable);
    EXPECT_EQ(bare.cascadeMaxNum, 1u);
    EXPECT_FALSE(bare.enableSchedule);
    // Type 7 is in neither entry, so the look-up reports not found rather than falling back to the
    // defaults.
    EXPECT_FALSE(ReadQIVModelFacts(list, 7).found);
}

TEST(QIVLibraryBlocksTest, NoModelOfTheBuiltInCatalogIsSearchedForACascade) {
    const cfg::TCatalog& catalog = QIVListCatalog();
    int models = 0;
    for (pugi::xml_node group : catalog.list.children()) {
        for (pugi::xml_node list : group.children()) {
            for (pugi::xml_node model : list.children()) {
                // A missing QIV_Type reads as 0 through as_uint, so such an entry would be looked
                // up as type 0.
                const TQIVModelFacts facts = ReadQIVModelFacts(
                    catalog.list, static_cast<std::uint16_t>(model.attribute("QIV_Type").as_uint()));
                EXPECT_TRUE(facts.found);
                EXPECT_FALSE(facts.cascadeEnable) << facts.type;
                ++models;
            }
        }
    }
    // Without this an empty catalog would pass, as the loops would check nothing.
    EXPECT_GT(models, 0);
}

TEST(QIVLibraryBlocksTest, TheCurrentProfileIsReadWhenATaskAsks) {
    TQIVSharedState state;
    // Made before the profile is set, so a copy taken here would hold the earlier profile and not
    // the one expected below.
    const TQIVTaskBlocks blocks = QIVLibraryBlocks(state);
    tag_QIVRange profile;
    profile.QIV_Protocol = 3;
    profile.Enable_Schedule = true;
    state.SetProfile(profile);
    EXPECT_EQ(blocks.currentProfile().protocol, 3);
    EXPECT_TRUE(blocks.currentProfile().enableSchedule);
}

}  // namespace
}  // namespace kav::vp

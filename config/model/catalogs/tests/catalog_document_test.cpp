/*
 * Checks how catalogs are opened, from the built-in texts, from a given text and from a file. In
 * each case the result is a catalog object with a node for its list, and the tests look at that
 * node, at its entries and at the way failures are reported. Malformed XML throws, while
 * well-formed XML without the expected elements gives a null list.
 */
#include <gtest/gtest.h>

#include "config/model/catalogs/catalog_document.h"
#include "testing/temp_program_folder.h"

namespace kav::cfg {
namespace {

// Counts at all depths below `node`, but not `node` itself, because entries can sit several levels
// under the list node, as chips do inside their series.
size_t CountElements(pugi::xml_node node, const char* name) {
    size_t count = 0;
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        if (std::string_view(child.name()) == name) ++count;
        count += CountElements(child, name);
    }
    return count;
}

TEST(CatalogDocumentTest, BuiltInCatalogsOpenWithTheirListNodes) {
    struct Case {
        TCatalog (*open)();
        const char* listName;
        const char* entryName;
        size_t entries;
    };
    // The counts pin the built-in data: adding or removing an entry in a catalog means changing
    // its number here.
    const Case cases[] = {
        {LoadControllerList, "Class_List", "Controller", 19},
        {LoadChipTypeList, "Series_List", "ChipType", 27},
        {LoadHighRefreshList, "HighRefreshList", "HighRefresh", 91},
        {LoadGammaList, "Root_Gamma", "Gamma_Quality", 28},
    };
    for (const auto& c : cases) {
        TCatalog catalog = c.open();
        // Stops the test on a null list, since the comparisons below would say little about the
        // real cause.
        ASSERT_TRUE(catalog.list) << c.listName;
        EXPECT_STREQ(catalog.list.name(), c.listName);
        EXPECT_EQ(CountElements(catalog.list, c.entryName), c.entries) << c.listName;
    }
    // The temporary catalog lives until the end of the full expression, so the node stays valid
    // while it is counted.
    EXPECT_EQ(CountElements(LoadChipTypeList().list, "Firmware_Info"), 164u);
    EXPECT_EQ(CountElements(LoadChipTypeList().list, "Series"), 5u);
}

TEST(CatalogDocumentTest, GammaCatalogRootAttributes) {
    TCatalog gamma = LoadGammaList();
    EXPECT_STREQ(gamma.list.attribute("Default_Gray_Scale").value(), "12");
    EXPECT_STREQ(gamma.list.attribute("Default_Gamma_Value").value(), "22");
}

TEST(CatalogDocumentTest, ListNodeSurvivesAMove) {
    TCatalog first = LoadControllerList();
    // A pugixml node is a handle into its document. The handle taken before the move must still
    // equal the moved catalog's list, so a move may not copy or rebuild the tree.
    pugi::xml_node list = first.list;
    TCatalog moved = std::move(first);
    EXPECT_EQ(moved.list, list);
    EXPECT_STREQ(moved.list.first_child().attribute("Controller_Series").value(), "Send card");
}

TEST(CatalogDocumentTest, MalformedTextThrowsAndMissingListIsNull) {
    EXPECT_THROW(LoadCatalogText("<Root_Controller><Class_List>", "Root_Controller", "Class_List"),
                 TCatalogError);
    // Parsing succeeds here and just the root name differs, so the catalog itself tests true while
    // its list is null. Callers have to check the list as well.
    TCatalog catalog = LoadCatalogText("<Other><Class_List/></Other>", "Root_Controller", "Class_List");
    EXPECT_TRUE(catalog);
    EXPECT_FALSE(catalog.list);
}

TEST(CatalogDocumentTest, FactoryListFile) {
    kav::testing::TempDir dir;
    // A file that is absent and one that does not parse are reported with the same exception type.
    EXPECT_THROW(LoadFcgFile(dir / "missing.xml"), TCatalogError);
    kav::testing::WriteFileText(dir / "broken.xml", "<Root_Fcg><Factory_List>");
    EXPECT_THROW(LoadFcgFile(dir / "broken.xml"), TCatalogError);
    kav::testing::WriteFileText(dir / "list.xml",
                                R"(<?xml version="1.0" encoding="UTF-8"?><Root_Fcg><Factory_List>)"
                                R"(<F Factory_EnName="Acme"><C/></F></Factory_List></Root_Fcg>)");
    TCatalog list = LoadFcgFile(dir / "list.xml");
    ASSERT_TRUE(list.list);
    EXPECT_STREQ(list.list.first_child().attribute("Factory_EnName").value(), "Acme");
}

}  // namespace
}  // namespace kav::cfg

/*
 * Pins the content of the built-in catalog and the way it is shared. The first test walks the
 * model entries in document order and looks each one up again by type; the second compares the
 * shared catalog with a separately loaded one.
 */
#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog_lookup.h"

namespace kav::vp {
namespace {

TEST(QIVCatalogTest, BuiltInCatalogListsTheNineModelsInOrder) {
    const cfg::TCatalog& catalog = QIVListCatalog();
    ASSERT_TRUE(catalog.list);
    EXPECT_STREQ(catalog.list.name(), "Class_List");

    struct Model {
        uint16_t type;
        const char* name;
    };
    const Model expected[] = {{21586, "QIV-T5"},  {21842, "QIV-T8E"}, {22354, "QIV-P8E"},
                              {23890, "QIV-P2K"}, {23634, "QIV-S2K"}, {21330, "QIV-P6"},
                              {21074, "QIV-P4"},  {20818, "QIV-P2"},  {20562, "QIV-M3"}};
    pugi::xml_node group = catalog.list.child("QIV_Class_List");
    EXPECT_STREQ(group.attribute("QIV_Class").value(), "8");
    size_t i = 0;
    for (pugi::xml_node model : group.child("QIV_List").children("QIV")) {
        // Stops the test before an extra model would index past the array; the count check after
        // the loop catches missing ones.
        ASSERT_LT(i, std::size(expected));
        EXPECT_EQ(model.attribute("QIV_Type").as_uint(), expected[i].type);
        EXPECT_STREQ(model.attribute("QIV_Name").value(), expected[i].name);
        TQIVModelMatch match = FindQIVModelNode(catalog.list, expected[i].type);
        // Node equality means the same element, so this also shows that no earlier entry claims
        // the type.
        EXPECT_EQ(match.model, model) << expected[i].name;
        EXPECT_EQ(match.qivClass, 8);
        ++i;
    }
    EXPECT_EQ(i, std::size(expected));
}

TEST(QIVCatalogTest, LibraryCatalogIsLoadedOnce) {
    EXPECT_EQ(&QIVListCatalog(), &QIVListCatalog());
    cfg::TCatalog fresh = LoadQIVListCatalog();
    // Different documents: an explicit load parses again and leaves the shared instance alone.
    EXPECT_NE(fresh.document.get(), QIVListCatalog().document.get());
    EXPECT_TRUE(fresh.list);
}

}  // namespace
}  // namespace kav::vp

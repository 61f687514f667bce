// The program's table of area kinds, walked kind by kind: each kind on its own states element kinds
// with their traits, a frame page for every type whose areas make elements and a controller that
// plays them, and an add-area item for every type, so that a kind registered in one layer and forgotten in
// another fails here. The main window's three views of the kinds agree with the table.
#include "player/mainwindow/kinds/area_kinds_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "player/controllers/contract/controller_factory.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/mainwindow/kinds/area_controller_kinds.h"
#include "player/mainwindow/kinds/area_frames.h"
#include "player/mainwindow/kinds/element_kinds.h"
#include "player/model/core/element_factory.h"

namespace kav::mainwindow {
namespace {

using kav::controllers::ControllerFactory;
using kav::kinds::AreaFramePages;
using kav::model::ElementFactory;

// One kind's registrations, each into registries of its own.
struct KindRegistrations {
    ElementFactory elements;
    kav::kinds::AddAreaItems items;
    ControllerFactory controllers;
    AreaFramePages pages;
};

template <typename Kind>
KindRegistrations RegisterAlone() {
    KindRegistrations kind;
    Kind::RegisterElements(kind.elements);
    Kind::RegisterAddAreaItems(kind.items);
    Kind::RegisterControllers(kind.controllers);
    Kind::RegisterFramePages(kind.pages);
    return kind;
}

TEST(AreaKindsTableTest, EveryKindJoinsEveryLayerItsAreasNeed) {
    std::set<std::string> typesSeen;
    std::set<int32_t> numbersSeen;
    std::map<int32_t, kav::kinds::AreaFramePageFactory> makerOfPage;
    std::set<std::string_view> itemNames;
    std::set<int> buttonPositions;
    int32_t kinds = 0;
    ProgramAreaKinds::ForEach([&]<typename Kind>() {
        ++kinds;
        const KindRegistrations kind = RegisterAlone<Kind>();
        const std::vector<std::string> types = kind.elements.TypeStrings();
        ASSERT_FALSE(types.empty()) << "kind " << kinds << " registers no element kind";
        for (const std::string& type : types) {
            SCOPED_TRACE(type);
            EXPECT_TRUE(typesSeen.insert(type).second) << "registered by two kinds";
            const kav::model::ElementKindTraits& traits = kind.elements.Traits(type);
            EXPECT_NE(traits.number, kav::model::kNoKindNumber);
            EXPECT_TRUE(numbersSeen.insert(traits.number).second) << "number taken";
            EXPECT_STRNE(traits.displayName, "");
            // Areas that make elements are edited in a frame and played by a controller; the others
            // ("vcd") have neither.
            const bool makesElements = kind.elements.Create(type) != nullptr;
            const kav::kinds::AreaFrameEntry frame = kind.pages.Of(type);
            EXPECT_EQ(frame.make != nullptr, makesElements) << "frame page";
            EXPECT_EQ(!kind.controllers.KindOf(type).empty(), makesElements) << "controller";
            if (frame.make == nullptr) continue;
            EXPECT_GE(frame.page, AreaFramePages::kFirstAreaPage);
            // Kinds share a page only by sharing its frame.
            const auto [page, added] = makerOfPage.emplace(frame.page, frame.make);
            EXPECT_EQ(page->second, frame.make) << "page " << frame.page << " holds two frames";
        }
        // A kind's frames are for its own types only.
        for (const auto& [type, frame] : kind.pages.Entries())
            EXPECT_TRUE(kind.elements.Knows(type)) << type << " has a frame but no element kind";
        // The pop-up menu lists every type once; the Edit menu every type whose areas can be made.
        std::set<std::string_view> listed;
        for (const kav::kinds::AddAreaItem& item : kind.items.Items()) {
            SCOPED_TRACE(item.popupName);
            EXPECT_TRUE(kind.elements.Knows(item.areaType)) << "an item for another kind's type";
            EXPECT_TRUE(listed.insert(item.areaType).second) << "listed twice";
            EXPECT_EQ(item.addable, kind.elements.Create(item.areaType) != nullptr);
            EXPECT_EQ(!item.menuName.empty(), item.addable);
            EXPECT_TRUE(itemNames.insert(item.popupName).second);
            if (!item.menuName.empty()) {
                EXPECT_TRUE(itemNames.insert(item.menuName).second);
            }
            if (!item.toolButton.empty()) {
                EXPECT_TRUE(itemNames.insert(item.toolButton).second);
                EXPECT_TRUE(buttonPositions.insert(item.toolButtonPosition).second) << "position taken";
            }
        }
        EXPECT_EQ(listed.size(), types.size()) << "a type without an add-area item";
    });
    EXPECT_EQ(kinds, 14);
    EXPECT_EQ(typesSeen.size(), 17u);
    EXPECT_EQ(makerOfPage.size(), 14u);
    EXPECT_EQ(buttonPositions.size(), 8u);
    EXPECT_EQ(*buttonPositions.rbegin(), 7) << "the add-area buttons' positions run from 0 without gaps";
}

TEST(AreaKindsTableTest, TheMainWindowsViewsAreTheTables) {
    RegisterElementKinds();
    const ElementFactory& program = kav::model::ProgramElementFactory();
    ControllerFactory controllers;
    RegisterAreaControllers(controllers);
    ProgramAreaKinds::ForEach([&]<typename Kind>() {
        const KindRegistrations kind = RegisterAlone<Kind>();
        for (const std::string& type : kind.elements.TypeStrings()) {
            SCOPED_TRACE(type);
            EXPECT_EQ(program.Traits(type).number, kind.elements.Traits(type).number);
            EXPECT_EQ(controllers.KindOf(type), kind.controllers.KindOf(type));
            EXPECT_EQ(AreaFrameOf(type).page, kind.pages.Of(type).page);
            EXPECT_EQ(AreaFrameOf(type).make, kind.pages.Of(type).make);
        }
    });
    // The project, screen and program pages, then the kinds' pages 3 to 16.
    EXPECT_EQ(AreaFramePageCount(), 17);
    EXPECT_EQ(AreaFrameOf("gauge").page, -1);
}

}  // namespace
}  // namespace kav::mainwindow

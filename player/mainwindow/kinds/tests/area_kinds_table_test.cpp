// The program's table of area kinds, walked kind by kind: each kind on its own states element kinds
// with their traits, a frame page for every type whose areas make elements and a controller that
// plays them, and an add-area item for every type, so that a kind registered in one layer and forgotten in
// another fails here. The main window's three views of the kinds agree with the table.
#include "player/mainwindow/kinds/area_kinds_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    std::vector<std::string_view> buttons;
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
            // On the program's frame stack kinds share a page only by sharing its frame.
            const int32_t programPage = AreaFrameOf(type).page;
            EXPECT_GE(programPage, AreaFramePages::kFirstAreaPage);
            const auto [page, added] = makerOfPage.emplace(programPage, frame.make);
            EXPECT_EQ(page->second, frame.make) << "page " << programPage << " holds two frames";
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
                buttons.push_back(item.toolButton);
            }
        }
        EXPECT_EQ(listed.size(), types.size()) << "a type without an add-area item";
    });
    EXPECT_EQ(kinds, 14);
    EXPECT_EQ(typesSeen.size(), 17u);
    EXPECT_EQ(makerOfPage.size(), 14u);
    // Every button a kind states is on the tool bar, once.
    std::vector<std::string_view> onTheBar;
    for (const kav::kinds::AddAreaItem& item : ProgramAddAreaButtons())
        onTheBar.push_back(item.toolButton);
    std::ranges::sort(buttons);
    std::vector<std::string_view> sortedBar = onTheBar;
    std::ranges::sort(sortedBar);
    EXPECT_EQ(sortedBar, buttons) << "a kind with add-area buttons is missing from the tool bar's list";
    EXPECT_EQ(onTheBar,
              (std::vector<std::string_view>{"Ttb_file", "Ttb_video", "Ttb_picture", "Ttb_txt",
                                             "Ttb_singletxt", "Ttb_datetime", "Ttb_timer", "Ttb_arttext"}));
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
            EXPECT_EQ(AreaFrameOf(type).make, kind.pages.Of(type).make);
        }
    });
    // The project, screen and program pages, then the kinds' pages 3 to 16.
    EXPECT_EQ(AreaFramePageCount(), 17);
    EXPECT_EQ(AreaFrameOf("gauge").page, -1);
}

// The frames take the pages after the program's in the table's order, a kind's frames in the order
// it adds them; the types of one frame share its page.
TEST(AreaKindsTableTest, TheFramesTakeTheirPagesInTheTablesOrder) {
    const std::pair<const char*, int32_t> pages[] = {
        {"picandtext", 3}, {"video", 3},         {"picture", 3},    {"text", 4},
        {"singletext", 5}, {"singletextvti", 6}, {"cell", 7},       {"arttext", 8},
        {"datetime", 9},   {"timer", 10},        {"videocard", 11}, {"sensor", 12},
        {"database", 13},  {"flashtext", 14},    {"weather", 15},   {"copy", 16}};
    for (const auto& [type, page] : pages)
        EXPECT_EQ(AreaFrameOf(type).page, page) << type;
}

}  // namespace
}  // namespace kav::mainwindow

// The one kind table, walked: every kind the program registers states the facts the editor relies on
// (its code, name, side files, first element and frame), and the lookups by code and by type string
// agree with it.
#include "player/mainwindow/editing/area_kinds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "player/mainwindow/kinds/area_frames.h"
#include "player/mainwindow/kinds/element_kinds.h"
#include "player/model/core/element_factory.h"

namespace kav::mainwindow {
namespace {

using kav::model::ElementKindTraits;

class AreaKindsTest : public ::testing::Test {
  protected:
    void SetUp() override { RegisterElementKinds(); }
    const kav::model::ElementFactory& kinds = kav::model::ProgramElementFactory();
};

TEST_F(AreaKindsTest, EveryCodeFromOneToSeventeenNamesOneKindBothWays) {
    const std::vector<int32_t> codes = AreaKindCodes();
    ASSERT_EQ(codes.size(), 17u);
    std::set<std::string> types;
    for (int32_t i = 0; i < 17; ++i) {
        const int32_t code = codes[static_cast<size_t>(i)];
        EXPECT_EQ(code, i + 1);
        const std::string type = AreaTypeOf(code);
        ASSERT_FALSE(type.empty()) << code;
        EXPECT_TRUE(types.insert(type).second) << type << " numbered twice";
        EXPECT_EQ(ElementTypeCode(type), code) << type;
    }
    EXPECT_TRUE(AreaTypeOf(kProgramKind).empty());
    EXPECT_EQ(ElementTypeCode(""), kUnknownAreaKind);
    EXPECT_EQ(ElementTypeCode("Text"), kUnknownAreaKind) << "type strings are case-sensitive";
    EXPECT_TRUE(AreaDisplayName(kUnknownAreaKind).empty());
}

// The code of every kind is fixed: stored copies and the tree images depend on it. Picture and video
// have each other's place in the order the kinds were added.
TEST_F(AreaKindsTest, EachKindHasItsOwnCodeBothWays) {
    const std::pair<const char*, int32_t> table[] = {
        {"picandtext", 1}, {"text", 2},      {"singletext", 3}, {"arttext", 4},  {"datetime", 5},
        {"timer", 6},      {"videocard", 7}, {"cell", 8},       {"database", 9}, {"vcd", 10},
        {"sensor", 11},    {"weather", 12},  {"video", 13},     {"picture", 14}, {"singletextvti", 15},
        {"flashtext", 16}, {"copy", 17}};
    for (const auto& [type, code] : table) {
        EXPECT_EQ(ElementTypeCode(type), code) << type;
        EXPECT_EQ(AreaTypeOf(code), type) << code;
    }
    EXPECT_EQ(ElementTypeCode("gauge"), 255);
    EXPECT_EQ(ElementTypeCode("Picture"), 255);
    EXPECT_EQ(ElementTypeCode("video "), 255);
    EXPECT_EQ(AreaTypeOf(18), "");
    EXPECT_EQ(AreaTypeOf(255), "");
    EXPECT_EQ(AreaTypeOf(-1), "");
}

TEST_F(AreaKindsTest, EveryKindStatesWhatTheEditorNeeds) {
    std::set<std::string> names;
    for (int32_t code : AreaKindCodes()) {
        const std::string type = AreaTypeOf(code);
        const ElementKindTraits& kind = AreaKindTraits(code);
        SCOPED_TRACE(type);
        // A name of its own for its button and its new areas.
        EXPECT_FALSE(AreaDisplayName(code).empty());
        EXPECT_TRUE(names.insert(AreaDisplayKey(code)).second) << "name shared";
        // Content that compares by files lives in a content file the copy takes along.
        if (kind.contentInFiles) {
            EXPECT_FALSE(kind.contentExtension.empty());
        }
        for (const std::string& extension : kind.previewExtensions)
            EXPECT_EQ(extension.front(), '.') << extension;
        if (!kind.contentExtension.empty()) {
            EXPECT_EQ(kind.contentExtension.front(), '.');
        }
        // A kind whose area starts with its one element shows nothing without it.
        if (IsSingleElementKind(code)) {
            EXPECT_TRUE(kind.selfContained);
            EXPECT_NE(kinds.Create(type), nullptr) << "the first element cannot be made";
        }
        // A kind that makes elements is edited in a frame; "vcd" areas make none and have none.
        const bool makesElements = kinds.Create(type) != nullptr;
        const AreaFrameEntry frame = AreaFrameOf(type);
        EXPECT_EQ(frame.make != nullptr, makesElements);
        EXPECT_EQ(frame.page >= 0, makesElements);
    }
}

// The facts that used to be spelled out by type string elsewhere, for the kinds that have them.
TEST_F(AreaKindsTest, SideFilesAndFileReferencesOfTheKinds) {
    struct Case {
        const char* type;
        const char* content;
        std::set<std::string> previews;
        bool selfContained;
        kav::model::FileReferences references;
    };
    using enum kav::model::FileReferences;
    const std::set<std::string> media = {".vpic", ".ppic", ".tpic", ".wpic", ".gpic"};
    const Case cases[] = {
        {"picandtext", "", media, false, EachElement},
        {"video", "", media, false, EachElement},
        {"picture", "", media, false, EachElement},
        {"text", ".orvf", {".txfpic"}, false, EachElement},
        {"singletext", ".orvs", {".txspic"}, false, EachElement},
        {"singletextvti", ".orvs", {".txspic"}, false, EachElement},
        {"cell", ".orvg", {".txcpic"}, false, EachElement},
        {"flashtext", ".ofxt", {".fxtpic"}, false, EachElement},
        {"database", ".odbf", {}, false, EachElement},
        {"weather", ".whjc", {}, true, EachElement},
        {"arttext", "", {}, true, EachElement},
        {"sensor", "", {}, true, EachElement},
        {"copy", "", {}, true, EachElement},
        {"datetime", "", {}, true, FirstBackground},
        {"timer", "", {}, true, FirstBackground},
        {"videocard", "", {}, true, None},
    };
    for (const Case& c : cases) {
        const ElementKindTraits& kind = kinds.Traits(c.type);
        EXPECT_EQ(kind.contentExtension, c.content) << c.type;
        EXPECT_EQ(std::set<std::string>(kind.previewExtensions.begin(), kind.previewExtensions.end()),
                  c.previews)
            << c.type;
        EXPECT_EQ(kind.selfContained, c.selfContained) << c.type;
        EXPECT_EQ(kind.fileReferences, c.references) << c.type;
        EXPECT_EQ(kind.verticalText, std::string_view(c.type) == "singletextvti") << c.type;
        const bool clock = std::string_view(c.type) == "datetime" || std::string_view(c.type) == "timer";
        EXPECT_EQ(kind.dropsLostElements, !clock) << c.type;
        EXPECT_EQ(kind.copySource, std::string_view(c.type) != "copy") << c.type;
    }
    // A type string of no kind: no side files, and its elements' file members are all followed.
    const ElementKindTraits& unknown = kinds.Traits("gauge");
    EXPECT_TRUE(unknown.contentExtension.empty());
    EXPECT_FALSE(unknown.selfContained);
    EXPECT_EQ(unknown.fileReferences, EachElement);
    EXPECT_TRUE(unknown.dropsLostElements);
    EXPECT_TRUE(unknown.copySource);
}

}  // namespace
}  // namespace kav::mainwindow

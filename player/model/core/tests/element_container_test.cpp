/*
 * Checks how an area creates, orders, finds and releases its elements, and how it draws its own
 * label. The fixture registers a recording kind under each type string in a factory, and the tests
 * pass that factory to the areas they build. Adding an element runs from the type string through
 * the factory to a new object, which takes over the area's geometry and look and enters
 * ElementList with its id. A destruction counter shared by the recording kinds shows when elements
 * are really released.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/guid.h"
#include "player/model/core/element_container.h"
#include "player/model/core/tests/test_kinds.h"

namespace kav::model {
namespace {

using testing::RecordingElement;
using testing::RegisterRecordingKind;

// The type strings of the element kinds and the class each creates.
const std::pair<const char*, const char*> kFactoryTable[] = {
    {"picandtext", "TMPicText"},    {"picture", "TMPicText"},
    {"video", "TMPicText"},         {"text", "TMText"},
    {"flashtext", "TMFlashText"},   {"timer", "TMTimer"},
    {"singletext", "TMSingleLine"}, {"singletextvti", "TMSingleLine"},
    {"arttext", "TMArtText"},       {"cell", "TMCell"},
    {"database", "TMDatabase"},     {"weather", "TMWeather"},
    {"copy", "TMCopyarea"},         {"videocard", "TMCaptureVideo"},
    {"datetime", "TMDateTimeN"},    {"sensor", "TMSensorTH"},
};

// gtest builds a new fixture object for each test, so registrations and the counter start afresh
// and a test may replace a kind without touching the others.
class ContainerTest : public ::testing::Test {
  protected:
    // The type is a char pointer, so it is wrapped in a string_view to compare characters instead
    // of addresses.
    void SetUp() override {
        // The vertical line's text, its area's name too, runs top to bottom.
        for (const auto& [type, cls] : kFactoryTable)
            RegisterRecordingKind(factory, type, cls, &destroyed,
                                  {.verticalText = std::string_view(type) == "singletextvti"});
    }
    // The fixed numbers return as expected values in the tests: index 4, child index 2, position
    // 10,20 and size 200 x 50. The area's type does not limit its elements, as a "picture" area
    // also takes a "video" element below.
    TElementContainer MakeArea(std::string type = "picture") {
        return TElementContainer(std::move(type), 4, 2, "Program 1", "{PROGRAM}", "Area 1", 10, 20, 200, 50,
                                 factory);
    }
    // A null pointer, or an element that is not a recording one, gives an empty string, so a wrong
    // class shows up as a failed comparison and not as a crash.
    static std::string ClassOf(TElement* element) {
        auto* recording = dynamic_cast<RecordingElement*>(element);
        return recording ? recording->className() : std::string();
    }

    ElementFactory factory;
    // The kinds receive this counter's address. Areas are locals of the test bodies, so their
    // elements are gone before the fixture and this counter are.
    int destroyed = 0;
};

TEST_F(ContainerTest, NewAreaHasTheCreationValues) {
    auto area = MakeArea("text");
    EXPECT_EQ(area.PName(), "Area 1");
    EXPECT_EQ(area.ElementType(), "text");
    EXPECT_EQ(area.iIndex(), 4);
    EXPECT_EQ(area.ChildIndex(), 2);
    EXPECT_EQ(area.ParentPlay(), "Program 1");
    EXPECT_EQ(area.ParentPlayuniqulid(), "{PROGRAM}");
    EXPECT_EQ(area.StartX(), 10);
    EXPECT_EQ(area.Height(), 50);
    EXPECT_EQ(area.Selectindex(), -1);
    EXPECT_EQ(area.BorderColor(), 65535);
    EXPECT_EQ(area.Alpha(), 100);
    EXPECT_EQ(area.FileName(), "none");
    EXPECT_EQ(area.State, 11);
    EXPECT_TRUE(area.ElementList.empty());
    EXPECT_TRUE(kav::win::IsGuidText(area.ECuniqulid()));
}

TEST_F(ContainerTest, FactoryCreatesTheClassOfEachTypeString) {
    for (const auto& [type, cls] : kFactoryTable) {
        auto area = MakeArea(type);
        // The empty last argument means there is no stored id, so the element gets a new one.
        TElement* element = area.AddItem("e", type, area.ECuniqulid(), "");
        ASSERT_NE(element, nullptr) << type;
        EXPECT_EQ(ClassOf(element), cls) << type;
        // The area does not set the type string; the kind's constructor does.
        EXPECT_EQ(element->EType(), "none");
    }
}

// Type strings match exactly: case and a trailing space count. "none" is what a new element
// reports as its type, yet it is no registered kind. A refused type returns null and leaves no
// empty entry in the list.
TEST_F(ContainerTest, UnknownOrDifferentlyCasedTypeStringsCreateNothing) {
    for (const char* type : {"Text", "PICTURE", "none", "", "clock", "text "}) {
        auto area = MakeArea();
        EXPECT_EQ(area.AddItem("e", type, "", ""), nullptr) << type;
        EXPECT_EQ(area.insertItem(0, "e", type, "", ""), nullptr) << type;
        EXPECT_TRUE(area.ElementList.empty()) << type;
    }
}

TEST_F(ContainerTest, AddItemCopiesTheAreaIntoTheElement) {
    auto area = MakeArea();
    // The area is changed before the element is added, so the expected values differ from the
    // creation values of both classes and cannot match by accident. The width 7 arrives as 3,
    // because an element clamps its border to 0 to 3.
    area.SetBorderWidth(7);
    area.SetBorderColor(0x123456);
    area.SetAlpha(60);
    area.SetRotate(2);
    TElement* element = area.AddItem("first", "picture", area.ECuniqulid(), "");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(ClassOf(element), "TMPicText");
    EXPECT_EQ(element->StartX(), 10);
    EXPECT_EQ(element->StartY(), 20);
    EXPECT_EQ(element->Width(), 200);
    EXPECT_EQ(element->Height(), 50);
    EXPECT_EQ(element->BorderWith(), 3);
    EXPECT_EQ(element->BorderColor(), 0x123456);
    EXPECT_EQ(element->Alpha(), 60);
    EXPECT_EQ(element->Rotate(), 2);
    EXPECT_EQ(element->ContainerName(), "Area 1");
    EXPECT_EQ(element->Parentuniqulid(), area.ECuniqulid());
    EXPECT_EQ(element->ElementName, "first");
    EXPECT_TRUE(kav::win::IsGuidText(element->Uniqulid()));
    ASSERT_EQ(area.ElementList.size(), 1u);
    // A list entry keeps the id next to the element pointer, so the two have to agree.
    EXPECT_EQ(area.ElementList[0].id, element->Uniqulid());
}

TEST_F(ContainerTest, StoredIdIsKeptAndFoundWithoutRegardToCase) {
    auto area = MakeArea();
    const std::string stored = "{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}";
    TElement* element = area.AddItem("e", "picture", area.ECuniqulid(), stored);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->Uniqulid(), stored);
    // The id is stored with capital letters and looked up with small ones. Only the comparison
    // ignores case; the element still returns the text exactly as stored.
    EXPECT_EQ(area.IndexOfId("{0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d}"), 0);
    // The value passed here is an element's id, not its ElementName; SelElement then resolves it
    // to the element.
    area.SetSelElementName("{0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d}");
    EXPECT_EQ(area.SelElement(), element);
}

// A kind that takes its id at construction is made with the stored id itself; without one it is made
// with a new id.
TEST_F(ContainerTest, IdTakingKindIsMadeWithTheStoredIdOrANewOne) {
    std::vector<std::string> madeWith;
    // Registering "text" again replaces the fixture's recording kind. The lambda refers to a local
    // vector, so the kind may only be used while this test body runs.
    factory.Register("text", [&madeWith](StoredId id) {
        // The text is copied before the id is moved into the element; after the move it could no
        // longer be relied on.
        madeWith.push_back(id.text);
        return std::make_unique<TElement>(std::move(id));
    });
    auto area = MakeArea("text");
    const std::string stored = "{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}";
    TElement* loaded = area.AddItem("loaded", "text", area.ECuniqulid(), stored);
    TElement* fresh = area.AddItem("fresh", "text", area.ECuniqulid(), "");
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(madeWith.size(), 2u);
    EXPECT_EQ(madeWith[0], stored);
    EXPECT_EQ(loaded->Uniqulid(), stored);
    EXPECT_TRUE(kav::win::IsGuidText(madeWith[1]));
    EXPECT_NE(madeWith[1], stored);
    EXPECT_EQ(fresh->Uniqulid(), madeWith[1]);
}

// The first check has an element in the list but no selection, the second a selection that matches
// no element. Both answer null, so a caller has to test the result.
TEST_F(ContainerTest, SelElementAnswersNothingForEmptyOrUnknownIds) {
    auto area = MakeArea();
    area.AddItem("e", "picture", "", "");
    EXPECT_EQ(area.SelElement(), nullptr);
    area.SetSelElementName("{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(area.SelElement(), nullptr);
}

TEST_F(ContainerTest, InsertItemPlacesTheEntryAtTheIndex) {
    auto area = MakeArea();
    area.AddItem("a", "picture", "", "");
    area.AddItem("c", "picture", "", "");
    // Starting from "ac", index 1 gives "abc". Index 99 lies past the end and appends, giving
    // "abcd"; -5 goes to the front, giving "zabcd".
    area.insertItem(1, "b", "video", "", "");
    area.insertItem(99, "d", "picture", "", "");
    area.insertItem(-5, "z", "picture", "", "");
    std::string order;
    for (const auto& entry : area.ElementList)
        order += entry.element->ElementName;
    EXPECT_EQ(order, "zabcd");
}

// A move swaps the entry with its neighbour: on "abc", MoveUp(2) and MoveDown(1) both give "acb".
// The first entry cannot go up nor the last one down, and an index of -1 or 3 changes nothing.
TEST_F(ContainerTest, MoveUpAndMoveDownIgnoreIndexesOutOfRange) {
    const struct {
        bool up;
        int index;
        const char* order;
    } cases[] = {
        {true, 0, "abc"},  {true, 1, "bac"},  {true, 2, "acb"},  {true, 3, "abc"},   {true, -1, "abc"},
        {false, 0, "bac"}, {false, 1, "acb"}, {false, 2, "abc"}, {false, -1, "abc"}, {false, 3, "abc"},
    };
    for (const auto& c : cases) {
        auto area = MakeArea();
        for (const char* name : {"a", "b", "c"})
            area.AddItem(name, "picture", "", "");
        c.up ? area.MoveUp(c.index) : area.MoveDown(c.index);
        std::string order;
        for (const auto& entry : area.ElementList)
            order += entry.element->ElementName;
        EXPECT_EQ(order, c.order) << (c.up ? "up " : "down ") << c.index;
    }
}

TEST_F(ContainerTest, DeleteItemRemovesEveryElementOfThatName) {
    auto area = MakeArea();
    for (const char* name : {"a", "b", "a", "c", "a"})
        area.AddItem(name, "picture", "", "");
    // Names need not be unique, so one call takes out three of the five entries and keeps the
    // order of the rest.
    area.DeleteItem("a");
    EXPECT_EQ(destroyed, 3);
    ASSERT_EQ(area.ElementList.size(), 2u);
    EXPECT_EQ(area.ElementList[0].element->ElementName, "b");
    EXPECT_EQ(area.ElementList[1].element->ElementName, "c");
    area.DeleteItem("unknown");
    EXPECT_EQ(area.ElementList.size(), 2u);
}

TEST_F(ContainerTest, DestroyingAnAreaLeavesElementsThatAreStillHeldAlive) {
    std::shared_ptr<TElement> held;
    {
        auto area = MakeArea();
        area.AddItem("a", "picture", "", "");
        // The list holds shared pointers. This copy keeps the element alive past the area's end,
        // and the counter rises only when the last holder lets go.
        held = area.ElementList[0].element;
    }
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(held->ElementName, "a");
    held.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ContainerTest, AreaLabelIsSizedByRotationAndShowsTheName) {
    const struct {
        int rotate;
        int w;
        int h;
    } cases[] = {{0, 200, 50}, {1, 200, 50}, {2, 50, 200}, {3, 50, 200}};
    // Rotations 2 and 3 swap the label's sides, 0 and 1 keep them. Both text directions go through
    // the same checks, since the insets must hold for each.
    for (const auto& c : cases) {
        for (const char* type : {"text", "singletextvti"}) {
            auto area = MakeArea(type);
            area.SetRotate(c.rotate);
            area.SetBorderWidth(3);
            area.createareapng(8);
            const QImage label = QImage::fromData(area.pngstream(), "PNG");
            ASSERT_FALSE(label.isNull());
            EXPECT_EQ(label.width(), c.w) << c.rotate;
            EXPECT_EQ(label.height(), c.h) << c.rotate;
            // White text on transparency, starting 3 pixels down and 3 + 8 pixels in.
            int white = 0;
            for (int y = 0; y < label.height(); ++y)
                for (int x = 0; x < label.width(); ++x) {
                    const QColor pixel = label.pixelColor(x, y);
                    if (x < 11 || y < 3) {
                        EXPECT_EQ(pixel.alpha(), 0) << x << "," << y;
                    }
                    // Mostly covered and white: the text, whatever the font's smoothing.
                    if (pixel.alpha() > 128 && pixel.red() > 200 && pixel.green() > 200 && pixel.blue() > 200)
                        ++white;
                }
            // The transparency checks alone would also pass for an empty label, so some white
            // pixels are required as well.
            EXPECT_GT(white, 0) << type << " " << c.rotate;
        }
    }
}

// Both areas are 200 x 200 with the same name, so only the text's direction can make their extents
// differ.
TEST_F(ContainerTest, VerticalAreaLabelRunsDownwards) {
    auto across = MakeArea("singletext");
    auto down = MakeArea("singletextvti");
    for (auto* area : {&across, &down}) {
        area->SetWidth(200);
        area->SetHeight(200);
        area->SetPName("ABCDEF");
        area->createareapng(0);
    }
    // Gives the rightmost column and the lowest row with any ink, or 0,0 for a blank or unreadable
    // picture. The strict comparisons below therefore fail for a blank label too.
    auto extent = [](const QByteArray& png) {
        const QImage label = QImage::fromData(png, "PNG");
        int right = 0, bottom = 0;
        for (int y = 0; y < label.height(); ++y)
            for (int x = 0; x < label.width(); ++x)
                if (label.pixelColor(x, y).alpha() > 0)
                    right = std::max(right, x), bottom = std::max(bottom, y);
        return std::pair{right, bottom};
    };
    const auto [acrossRight, acrossBottom] = extent(across.pngstream());
    const auto [downRight, downBottom] = extent(down.pngstream());
    EXPECT_GT(acrossRight, downRight);
    EXPECT_GT(downBottom, acrossBottom);
}

}  // namespace
}  // namespace kav::model

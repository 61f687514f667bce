// Every element kind the program registers takes the area's rotation when it is added to the area,
// also the kinds that keep their rotation in a field of their own.
#include <gtest/gtest.h>

#include <functional>

#include "player/mainwindow/kinds/element_kinds.h"
#include "player/model/core/element_container.h"
#include "player/model/core/element_factory.h"
#include "player/model/flashtext/flash_text_element.h"
#include "player/model/singleline/single_line_element.h"
#include "player/model/text/text_element.h"

namespace kav::mainwindow {
namespace {

using kav::model::TElement;

// The rotation a kind draws with, read through its own class.
template <typename Kind>
int32_t OwnRotation(TElement& element) {
    return dynamic_cast<Kind&>(element).Rotate();
}
int32_t BaseRotation(TElement& element) {
    return element.Rotate();
}

struct KindCase {
    const char* type;
    std::function<int32_t(TElement&)> rotation;
};

TEST(ElementKindsTest, AddItemGivesEveryKindTheAreasRotation) {
    RegisterElementKinds();
    const KindCase cases[] = {
        {"text", OwnRotation<kav::model::TMText>},
        {"singletext", OwnRotation<kav::model::TMSingleLine>},
        {"singletextvti", OwnRotation<kav::model::TMSingleLine>},
        {"flashtext", OwnRotation<kav::model::TMFlashText>},
        {"picandtext", BaseRotation},
        {"picture", BaseRotation},
        {"video", BaseRotation},
        {"arttext", BaseRotation},
        {"cell", BaseRotation},
        {"database", BaseRotation},
        {"datetime", BaseRotation},
        {"timer", BaseRotation},
        {"sensor", BaseRotation},
        {"weather", BaseRotation},
        {"videocard", BaseRotation},
        {"copy", BaseRotation},
    };
    for (int32_t code : {1, 2, 3}) {
        for (const KindCase& c : cases) {
            kav::model::TElementContainer area(c.type, 1, 0, "Program 1", "{PROGRAM}", "Area 1", 0, 0, 64, 32,
                                               kav::model::ProgramElementFactory());
            area.SetRotate(code);
            TElement* element = area.AddItem("e", c.type, area.ECuniqulid(), "");
            ASSERT_NE(element, nullptr) << c.type;
            EXPECT_EQ(c.rotation(*element), code) << c.type;
            // Read through the element base the kind answers the same code.
            EXPECT_EQ(element->Rotate(), code) << c.type;
        }
    }
}

}  // namespace
}  // namespace kav::mainwindow

// The kinds' traits travel with their registration: looked up by type string and by number, replaced
// with the kind, and kept for a kind that makes no elements.
#include <gtest/gtest.h>

#include <memory>

#include "player/model/core/element_factory.h"

namespace kav::model {
namespace {

std::unique_ptr<TElement> Plain() {
    return std::make_unique<TElement>();
}

TEST(ElementFactoryTraits, FoundByTypeStringAndByNumber) {
    ElementFactory factory;
    factory.Register("gauge", ElementKindTraits{.number = 40, .contentInFiles = true, .newAreaHeight = 24},
                     ElementFactory::PlainCreator(Plain));
    factory.Register("dial", ElementFactory::PlainCreator(Plain));

    EXPECT_EQ(factory.Traits("gauge").number, 40);
    EXPECT_TRUE(factory.Traits("gauge").contentInFiles);
    EXPECT_EQ(factory.Traits("gauge").newAreaHeight, 24);
    EXPECT_EQ(factory.TypeStringOf(40), "gauge");
    // Registered without traits, unknown, or cased differently: an unnumbered kind.
    for (const char* type : {"dial", "none", "Gauge"}) {
        EXPECT_EQ(factory.Traits(type).number, kNoKindNumber) << type;
        EXPECT_FALSE(factory.Traits(type).contentInFiles) << type;
        EXPECT_EQ(factory.Traits(type).picture, AreaPicture::None) << type;
    }
    EXPECT_EQ(factory.TypeStringOf(41), "");
    EXPECT_EQ(factory.TypeStringOf(kNoKindNumber), "");
}

TEST(ElementFactoryTraits, RegisteringAgainReplacesTheTraits) {
    ElementFactory factory;
    factory.Register("gauge", ElementKindTraits{.number = 40}, ElementFactory::PlainCreator(Plain));
    factory.Register("gauge", ElementKindTraits{.number = 41}, ElementFactory::PlainCreator(Plain));
    EXPECT_EQ(factory.Traits("gauge").number, 41);
    EXPECT_EQ(factory.TypeStringOf(40), "");
    EXPECT_EQ(factory.TypeStringOf(41), "gauge");
}

TEST(ElementFactoryTraits, KindWithoutCreatorIsNumberedButMakesNothing) {
    ElementFactory factory;
    factory.Register("vcd", ElementKindTraits{.number = 10}, ElementFactory::Creator{});
    EXPECT_EQ(factory.Traits("vcd").number, 10);
    EXPECT_EQ(factory.TypeStringOf(10), "vcd");
    EXPECT_EQ(factory.Create("vcd"), nullptr);
}

}  // namespace
}  // namespace kav::model

/*
 * Checks the attribute readers on one-element documents, both for the value returned and for what
 * the node holds afterwards. The second check matters because a read can change the node: an
 * absent attribute is added, while a value that cannot be parsed stays. Each table row parses a
 * new document, so one read cannot supply the attribute for the next.
 */
#include <gtest/gtest.h>

#include "config/model/catalogs/xml_attr.h"

namespace kav::cfg {
namespace {

pugi::xml_node Load(pugi::xml_document& doc, const char* xml) {
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. The
    // returned node points into doc, which must outlive it.
    EXPECT_TRUE(doc.load_string(xml));
    return doc.document_element();
}

TEST(XmlAttrTest, IntegerReader) {
    struct Case {
        const char* xml;
        int64_t def;
        int64_t expected;
        const char* afterwards;  // the attribute's text after the read
    };
    // -4026531840 lies below the 32-bit minimum of -2147483648, so narrowing the value on the way
    // would fail that row.
    const Case cases[] = {
        {R"(<e a="12"/>)", 7, 12, "12"},
        {R"(<e a=" 1"/>)", 7, 1, " 1"},  // a leading blank is allowed
        {R"(<e a="-4026531840"/>)", 7, -4026531840, "-4026531840"},
        {R"(<e a="abc"/>)", 7, 7, "abc"},    // not an integer: the default, the value stays
        {R"(<e/>)", 65535, 65535, "65535"},  // missing: added with the default
        {R"(<e/>)", -3, -3, "-3"},
    };
    for (const auto& c : cases) {
        pugi::xml_document doc;
        auto node = Load(doc, c.xml);
        EXPECT_EQ(ReadXmlIntAttr(node, "a", c.def), c.expected) << c.xml;
        EXPECT_STREQ(node.attribute("a").value(), c.afterwards) << c.xml;
    }
}

TEST(XmlAttrTest, BoolReader) {
    struct Case {
        const char* xml;
        bool def;
        bool expected;
        const char* afterwards;
    };
    // The rows with a recognised text use the opposite default, so the expected result can only
    // come from the text.
    const Case cases[] = {
        {R"(<e a="1"/>)", false, true, "1"},
        {R"(<e a="true"/>)", false, true, "true"},
        {R"(<e a="FALSE"/>)", true, false, "FALSE"},
        {R"(<e a="0"/>)", true, false, "0"},
        {R"(<e a="maybe"/>)", true, true, "maybe"},
        {R"(<e/>)", false, false, "false"},
        {R"(<e/>)", true, true, "true"},
    };
    for (const auto& c : cases) {
        pugi::xml_document doc;
        auto node = Load(doc, c.xml);
        EXPECT_EQ(ReadXmlBoolAttr(node, "a", c.def), c.expected) << c.xml;
        EXPECT_STREQ(node.attribute("a").value(), c.afterwards) << c.xml;
    }
}

TEST(XmlAttrTest, TextAndFloatReaders) {
    pugi::xml_document doc;
    auto node = Load(doc, R"(<e name="QY-TR" ratio="2.5" bad="x"/>)");
    EXPECT_EQ(ReadXmlTextAttr(node, "name", "none"), "QY-TR");
    EXPECT_EQ(ReadXmlTextAttr(node, "missing", "none"), "none");
    EXPECT_STREQ(node.attribute("missing").value(), "none");
    EXPECT_DOUBLE_EQ(ReadXmlFloatAttr(node, "ratio", 1.0), 2.5);
    EXPECT_DOUBLE_EQ(ReadXmlFloatAttr(node, "bad", 1.5), 1.5);
    EXPECT_DOUBLE_EQ(ReadXmlFloatAttr(node, "gamma", 2.8), 2.8);
    EXPECT_STREQ(node.attribute("gamma").value(), "2.8");
    // Re-reading the added value gives the default back.
    EXPECT_DOUBLE_EQ(ReadXmlFloatAttr(node, "gamma", 0), 2.8);
}

TEST(XmlAttrTest, NullNodeGivesDefaultWithoutCrash) {
    pugi::xml_node none;
    // A null node has nowhere to store the default, so the readers just return it.
    EXPECT_EQ(ReadXmlIntAttr(none, "a", 5), 5);
    EXPECT_TRUE(ReadXmlBoolAttr(none, "a", true));
    EXPECT_EQ(ReadXmlTextAttr(none, "a", "d"), "d");
}

}  // namespace
}  // namespace kav::cfg

/*
 * Checks the call codec in both directions: parsing an invoke element into typed arguments, and
 * encoding arguments into the same kind of XML. The last test feeds encoded text back to the
 * parser to show that escaping is undone on reading.
 */
#include "player/editors/flashtext/xml_request.h"

#include <gtest/gtest.h>

namespace kav::editors::flashtext {
namespace {

TEST(TXMLParase, ReadsTheFunctionAndTypedArguments) {
    const TXMLParase call(
        "<invoke name=\"sendText\" returntype=\"xml\"><arguments><string>a &amp; "
        "b</string><number>2.5</number>"
        "<boolean>true</boolean></arguments></invoke>");
    ASSERT_TRUE(call.Valid());
    EXPECT_EQ(call.FunctionName(), "sendText");
    EXPECT_EQ(call.Count(), 3);
    EXPECT_EQ(call.GetString(0), "a & b");
    EXPECT_DOUBLE_EQ(call.GetNumber(1), 2.5);
    EXPECT_TRUE(call.GetBoolean(2));
    // A kind mismatch or an index past the end reads as nothing.
    EXPECT_EQ(call.GetString(1), "");
    EXPECT_DOUBLE_EQ(call.GetNumber(0), 0);
    EXPECT_FALSE(call.GetBoolean(0));
    EXPECT_EQ(call.GetString(3), "");
}

TEST(TXMLParase, OtherShapesAreNotCalls) {
    // The cases fail at different points: no root element, a root of another name, and a proper
    // invoke whose string element is never closed.
    for (const char* xml : {"", "<call name=\"x\"/>", "<invoke name=\"x\"><arguments><string>open"})
        EXPECT_FALSE(TXMLParase(xml).Valid()) << xml;
}

TEST(TXMLParase, EncodesCallsWithEscapedTextAndSkipsWideText) {
    // One value of each kind the variant can hold; the UTF-16 one comes last and must leave no
    // trace in either output.
    const std::vector<FlashArgument> args{int64_t{7}, 1.5, true, std::string("<b>&"),
                                          std::u16string(u"wide")};
    EXPECT_EQ(
        TXMLParase::EncodeData("addText", args),
        "<invoke name=\"addText\" returntype=\"xml\"><arguments><number>7</number><number>1.500000</number>"
        "<true/><string>&lt;b&gt;&amp;</string></arguments></invoke>");
    // The ids are the positions in args, from 0 for the integer to 3 for the text.
    EXPECT_EQ(
        TXMLParase::EncodeArgs(args),
        "<array><property id=\"0\"><number>7</number></property><property id=\"1\"><number>1.500000"
        "</number></property><property id=\"2\"><true/></property><property id=\"3\"><string>&lt;b&gt;&amp;"
        "</string></property></array>");
    // What it writes, it reads.
    const TXMLParase back(TXMLParase::EncodeData("f", std::vector<FlashArgument>{std::string("x<y")}));
    EXPECT_EQ(back.GetString(0), "x<y");
}

}  // namespace
}  // namespace kav::editors::flashtext

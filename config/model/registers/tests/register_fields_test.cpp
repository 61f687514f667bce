/*
 * Checks the table-driven transfer between catalog attributes and the members of a settings
 * object. One field table names group, attribute, default and member, and both reading and copying
 * walk through it, so a member outside the table is never touched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "config/model/registers/register_fields.h"

namespace kav::cfg {
namespace {

// The starting gain and word differ from the defaults in the table below, so a test can tell a
// built-in value from a catalog default.
struct Settings {
    std::uint8_t gain = 11;
    std::uint16_t word = 0x1234;
    bool sync = true;
    std::uint16_t unlisted = 7;  // state that no catalog attribute gives
};

constexpr TRegisterField<Settings> kFields[] = {
    {"reg1", "gain", 63, &Settings::gain},
    {"reg2", "word", 0xE302, &Settings::word},
    {"other", "sync", 1, &Settings::sync},
};

struct ReadCase {
    const char* xml;
    std::uint8_t gain;
    std::uint16_t word;
    bool sync;
};

TEST(RegisterFields, ReadKeepsTheLowBitsAndSetsAFlagOnlyByOne) {
    // Numbers are cut to the width of the member: 300 becomes 44, 70000 becomes 4464, and -1 sets
    // every bit. A flag is true only for exactly 1, so 2 reads as false.
    const std::vector<ReadCase> cases = {
        {"<ChipType><reg1 gain='300'/><reg2 word='70000'/><other sync='1'/></ChipType>", 300 & 0xFF,
         70000 & 0xFFFF, true},
        {"<ChipType><reg1 gain='5'/><reg2 word='2'/><other sync='2'/></ChipType>", 5, 2, false},
        {"<ChipType><reg1 gain='-1'/><reg2 word='-1'/><other sync='0'/></ChipType>", 0xFF, 0xFFFF, false},
        // Attributes are looked up in their own group only.
        {"<ChipType><reg1 word='9' sync='0'/><reg2 gain='9'/><other/></ChipType>", 63, 0xE302, true},
    };
    for (const ReadCase& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml));
        Settings s;
        ReadRegisterFields(s, doc.first_child(), kFields);
        EXPECT_EQ(s.gain, c.gain) << c.xml;
        EXPECT_EQ(s.word, c.word) << c.xml;
        EXPECT_EQ(s.sync, c.sync) << c.xml;
        EXPECT_EQ(s.unlisted, 7) << c.xml;
    }
}

// Reading also writes: a missing attribute is added to the document with its default as decimal
// text, 0xE302 as 58114. An attribute that is present, such as sync='0', keeps its value. The node
// is passed by value, but a pugixml node is a handle, so the change reaches the document.
TEST(RegisterFields, MissingAttributesTakeTheirDefaultAndAreAddedToTheCatalog) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<ChipType><reg1/><reg2/><other sync='0'/></ChipType>"));
    Settings s;
    ReadRegisterFields(s, doc.first_child(), kFields);
    EXPECT_EQ(s.gain, 63);
    EXPECT_EQ(s.word, 0xE302);
    EXPECT_FALSE(s.sync);
    const pugi::xml_node chip = doc.first_child();
    EXPECT_EQ(std::string(chip.child("reg1").attribute("gain").value()), "63");
    EXPECT_EQ(std::string(chip.child("reg2").attribute("word").value()), std::to_string(0xE302));
    EXPECT_EQ(std::string(chip.child("other").attribute("sync").value()), "0");
}

// An empty node means there is no catalog entry; not even the table defaults are applied then.
TEST(RegisterFields, WithoutAnEntryTheBuiltInValuesStay) {
    Settings s;
    ReadRegisterFields(s, pugi::xml_node(), kFields);
    EXPECT_EQ(s.gain, 11);
    EXPECT_EQ(s.word, 0x1234);
    EXPECT_TRUE(s.sync);
}

TEST(RegisterFields, CopyTakesTheListedMembersOnly) {
    // Each value differs from the target's, so a member that is not copied shows up, and so does
    // unlisted if it were.
    const Settings source{1, 2, false, 3};
    Settings target;
    CopyRegisterFields(target, source, kFields);
    EXPECT_EQ(target.gain, 1);
    EXPECT_EQ(target.word, 2);
    EXPECT_FALSE(target.sync);
    EXPECT_EQ(target.unlisted, 7);
}

}  // namespace
}  // namespace kav::cfg

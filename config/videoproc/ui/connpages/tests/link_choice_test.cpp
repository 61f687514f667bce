/*
 * Checks the port, adapter and address choices with plain values, without a window, link or
 * worker. The port and octet rules run through tables of cases, one row for each branch or edge;
 * the adapter and address checks are written out singly.
 */
#include <gtest/gtest.h>

#include "config/videoproc/ui/connpages/link_choice.h"

namespace kav::vp {
namespace {

// The rows follow the order of the rules: no previous port, built-in ports only, a previous port
// that is built in yet still wins, one no longer listed, and an empty list.
TEST(LinkChoiceTest, SerialPortPrefersThePreviousThenAPortThatIsNotBuiltIn) {
    struct Case {
        std::vector<std::string> ports;
        std::string previous;
        int expected;
    };
    const Case cases[] = {
        {{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB0"}, "", 2},
        {{"/dev/ttyS0", "/dev/ttyS1"}, "", 0},
        {{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB0"}, "/dev/ttyS1", 1},
        {{"/dev/ttyS0", "/dev/ttyUSB3"}, "/dev/ttyUSB9", 1},  // a stored port that is gone
        {{}, "/dev/ttyS0", -1},
    };
    // The previous port is printed on failure to help find the row.
    for (const Case& c : cases)
        EXPECT_EQ(ChooseSerialPort(c.ports, c.previous), c.expected) << c.previous;
}

TEST(LinkChoiceTest, AdapterWithTheStoredIdWinsAndTheLaterOfTwoEqualIds) {
    // Two entries share the id "b" so that the test can tell the last match, index 2, from the
    // first, index 1.
    const cfg::Ttag_adapterInfos cards{{"a", "A"}, {"b", "B1"}, {"b", "B2"}};
    EXPECT_EQ(ChooseAdapter(cards, "b"), 2);
    EXPECT_EQ(ChooseAdapter(cards, "a"), 0);
    // An unknown id falls back to index 0, while an empty list gives -1.
    EXPECT_EQ(ChooseAdapter(cards, "zz"), 0);
    EXPECT_EQ(ChooseAdapter({}, "a"), -1);
}

TEST(LinkChoiceTest, AddressesSplitAndFallBackToTheDefault) {
    EXPECT_EQ(ValidAddressOr("10.0.0.7", kQIVNetFixedIpDefault), "10.0.0.7");
    EXPECT_EQ(ValidAddressOr("10.0.0", kQIVNetFixedIpDefault), "192.168.192.10");
    EXPECT_EQ(SplitOctets("192.168.100.1"), (std::array<std::string, 4>{"192", "168", "100", "1"}));
    // Missing parts stay empty, so the result has four entries even for a short text.
    EXPECT_EQ(SplitOctets("1.2"), (std::array<std::string, 4>{"1", "2", "", ""}));
}

TEST(LinkChoiceTest, OctetCommitRules) {
    using O = std::array<std::string, 4>;
    struct Case {
        O octets;
        bool fromExit;
        bool focusInside;
        TOctetCommit outcome;
        int focus;
    };
    // The address that each row's joined octets are compared with, as text.
    const std::string stored = "192.168.1.10";
    const Case cases[] = {
        {{"192", "168", "1", "10"}, true, false, TOctetCommit::Unchanged, -1},  // the stored address
        {{"192", "168", "01", "10"}, true, false, TOctetCommit::Stored, -1},    // leading zero counts as new
        {{"192", "168", "1", "11"}, false, false, TOctetCommit::Stored, -1},    // Enter
        {{"192", "", "1", "10"}, true, false, TOctetCommit::InvalidGap, 1},     // leaving with a gap
        {{"192", "", "1", "10"}, true, true, TOctetCommit::Unchanged, -1},      // focus moved inside
        {{"192", "168", "", "10"}, false, false, TOctetCommit::Unchanged, -1},  // Enter on a gap: silent
        {{"192", "168", "1", ""}, true, false, TOctetCommit::InvalidGap, 3},
    };
    // Focus is checked in every row, so outcomes other than InvalidGap must leave it at -1.
    for (const Case& c : cases) {
        const TOctetCommitResult r = JudgeOctets(c.octets, stored, c.fromExit, c.focusInside);
        EXPECT_EQ(r.outcome, c.outcome)
            << c.octets[0] << "." << c.octets[1] << "." << c.octets[2] << "." << c.octets[3];
        EXPECT_EQ(r.focusOctet, c.focus);
    }
}

}  // namespace
}  // namespace kav::vp

// The octet rows' answers to typing, keys and commits.
#include <gtest/gtest.h>

#include "config/videoproc/ui/widgets/octet_row.h"

namespace kav::vp {
namespace {

// Both rows are const and shared by the tests: a row holds no typed text, so each call is given
// the texts and caret it needs.
const OctetRow kIp(OctetRowKind::IPv4);
const OctetRow kMac(OctetRowKind::Mac);

// Validity depends on the octet's place as well as its text: "FF" is refused in the first MAC
// octet and accepted in the second. An empty octet is not valid either.
TEST(OctetRow, ValidityAndReplacement) {
    struct Case {
        const OctetRow* row;
        int octet;
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {&kIp, 0, "0", true},   {&kIp, 0, "255", true}, {&kIp, 0, "256", false}, {&kIp, 1, "ab", false},
        {&kIp, 3, "1a", false}, {&kIp, 2, "", false},   {&kMac, 0, "FE", true},  {&kMac, 0, "FF", false},
        {&kMac, 1, "FF", true}, {&kMac, 2, "ab", true}, {&kMac, 5, "G1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.row->IsValid(c.octet, c.text), c.valid);
    }
    // The replacement is the highest value the octet accepts, hence "FE" for the first MAC octet,
    // whose lowest bit must stay clear.
    EXPECT_EQ(kIp.Replacement(3), "255");
    EXPECT_EQ(kMac.Replacement(0), "FE");
    EXPECT_EQ(kMac.Replacement(4), "FF");
    // 0x0B is 00001011 in binary; clearing the lowest bit gives 00001010, which is 0x0A.
    EXPECT_EQ(kMac.Normalised(0, "0b"), "0A");  // the group bit is cleared in the first octet only
    EXPECT_EQ(kMac.Normalised(1, "0b"), "0B");
    // A single hex digit is padded to two, but an empty octet stays empty, so that a commit can
    // still find the gap. IPv4 octets are not padded.
    EXPECT_EQ(kMac.Normalised(2, "a"), "0A");
    EXPECT_EQ(kMac.Normalised(2, ""), "");
    EXPECT_EQ(kIp.Normalised(0, "7"), "7");
}

// Changed() is asked after the edit, with the caret already behind the typed character. The focus
// moves on only when the octet is full, its text is acceptable and the caret stands at the end.
TEST(OctetRow, TextChanged) {
    struct Case {
        const OctetRow* row;
        int octet;
        const char* text;
        std::size_t caret;
        std::optional<std::string> newText;
        bool caretToEnd;
        int focus;
    };
    // Two first MAC octets with the lowest bit set differ here: "FF" is refused, so "FE" replaces
    // it and the focus stays, while "0B" is only normalised to "0A" and the focus goes on to octet
    // index 1.
    const Case cases[] = {
        {&kIp, 0, "25", 2, std::nullopt, false, -1},
        {&kIp, 0, "255", 3, std::nullopt, false, 1},   // full: on to octet 2, its text selected
        {&kIp, 0, "256", 3, "255", true, -1},          // put back, caret to the end, focus kept
        {&kIp, 0, "255", 1, std::nullopt, false, -1},  // caret not at the end: stays
        {&kIp, 3, "256", 3, "255", false, -1},         // the last IPv4 octet: text only
        {&kIp, 3, "200", 3, std::nullopt, false, -1},
        {&kIp, 1, "x", 1, "255", true, -1},  // pasted letters
        {&kMac, 0, "FF", 2, "FE", true, -1},
        {&kMac, 0, "0B", 2, "0A", false, 1},
        {&kMac, 5, "ab", 2, "AB", false, -1},  // the last MAC octet normalises only
        {&kMac, 2, "a", 1, std::nullopt, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in octet " + std::to_string(c.octet));
        const OctetAction a = c.row->Changed(c.octet, c.text, c.caret);
        EXPECT_EQ(a.text, c.newText);
        EXPECT_EQ(a.caretToEnd, c.caretToEnd);
        EXPECT_EQ(a.focus, c.focus);
        if (a.focus >= 0) {
            EXPECT_TRUE(a.focusSelectAll);
        }
    }
}

// KeyPress() is asked before the character goes in, so text and caret are those from before the
// key. A discard means that the line edit must not see the key.
TEST(OctetRow, CharacterTyped) {
    struct Case {
        const OctetRow* row;
        int octet;
        char c;
        const char* text;
        std::size_t caret;
        bool selection;
        bool discard;
        int focus;
        std::optional<std::string> newText;
    };
    // Each row knows only its own separator: "." in a MAC octet is dropped without moving on. A
    // separator also normalises the MAC octet it ends, even the last one, where there is no next
    // octet to go to. Backspace leaves an octet only with the caret at 0 and an octet before it;
    // otherwise the line edit deletes as usual.
    const Case cases[] = {
        {&kIp, 0, '7', "", 0, false, false, -1, std::nullopt},
        {&kIp, 0, 'a', "", 0, false, true, -1, std::nullopt},
        {&kMac, 0, 'a', "", 0, false, false, -1, std::nullopt},
        {&kIp, 1, '.', "10", 2, false, true, 2, std::nullopt},  // on to octet 3, "." never inserted
        {&kIp, 1, '.', "10", 0, true, true, -1, std::nullopt},  // something selected: discarded only
        {&kIp, 1, '.', "", 0, false, true, -1, std::nullopt},
        {&kIp, 3, '.', "10", 2, false, true, -1, std::nullopt},  // the last octet: discarded only
        {&kMac, 2, '-', "ab", 2, false, true, 3, "AB"},
        {&kMac, 5, '-', "ab", 2, false, true, -1, "AB"},
        {&kIp, 2, '\b', "12", 0, false, true, 1, std::nullopt},  // back to octet 2, caret at its end
        {&kIp, 0, '\b', "12", 0, false, false, -1, std::nullopt},
        {&kIp, 2, '\b', "12", 1, false, false, -1, std::nullopt},
        {&kMac, 1, '.', "1", 1, false, true, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.c) + " in octet " + std::to_string(c.octet));
        const OctetAction a = c.row->KeyPress(c.octet, c.c, c.text, c.caret, c.selection);
        EXPECT_EQ(a.discard, c.discard);
        EXPECT_EQ(a.focus, c.focus);
        EXPECT_EQ(a.text, c.newText);
        if (c.c == '\b' && a.focus >= 0) {
            EXPECT_TRUE(a.focusCaretAtEnd);
        }
    }
}

TEST(OctetRow, KeysDown) {
    const OctetAction enter = kIp.KeyDown(2, OctetKey::Enter, "1", 1);
    EXPECT_TRUE(enter.commit);
    // At the outer ends of the row there is nowhere to go, so the arrow only drops the selection.
    const OctetAction leftFirst = kIp.KeyDown(0, OctetKey::Left, "12", 0);
    EXPECT_TRUE(leftFirst.clearSelection);
    EXPECT_EQ(leftFirst.focus, -1);
    const OctetAction leftSecond = kIp.KeyDown(1, OctetKey::Left, "12", 0);
    EXPECT_EQ(leftSecond.focus, 0);
    EXPECT_TRUE(leftSecond.focusCaretAtEnd);
    // With the caret inside the text the row does nothing and the line edit moves the caret
    // itself.
    EXPECT_FALSE(kIp.KeyDown(1, OctetKey::Left, "12", 1).clearSelection);
    const OctetAction rightLast = kIp.KeyDown(3, OctetKey::Right, "12", 2);
    EXPECT_TRUE(rightLast.clearSelection);
    EXPECT_EQ(rightLast.focus, -1);
    // Leaving a MAC octet with an arrow normalises it on the way, as a separator does.
    const OctetAction rightMac = kMac.KeyDown(2, OctetKey::Right, "ab", 2);
    EXPECT_EQ(rightMac.text, "AB");
    EXPECT_EQ(rightMac.focus, 3);
    EXPECT_EQ(kIp.KeyDown(0, OctetKey::Right, "12", 1).focus, -1);
}

// A commit first asks whether the focus is still in the row, then whether an octet is empty, and
// then whether the joined address differs from the stored one.
TEST(OctetRow, Commit) {
    const std::vector<std::string> full = {"192", "168", "1", "20"};
    const std::vector<std::string> gap = {"255", "255", "", "0"};
    struct Case {
        std::vector<std::string> texts;
        bool onExit, inside;
        std::string stored;
        OctetCommit outcome;
        int firstEmpty;
    };
    // The same gap gives two outcomes: Enter ignores it and reports no octet, while leaving the
    // row reports it as Incomplete with the zero-based index 2 of the empty octet.
    const Case cases[] = {
        {full, true, true, "", OctetCommit::StillInside, -1},  // moving inside the row: nothing checked
        {gap, true, true, "", OctetCommit::StillInside, -1},
        {full, true, false, "10.0.0.1", OctetCommit::Stored, -1},
        {full, false, true, "10.0.0.1", OctetCommit::Stored, -1},
        {full, true, false, "192.168.1.20", OctetCommit::Unchanged, -1},
        {gap, false, true, "", OctetCommit::Ignored, -1},
        {gap, true, false, "", OctetCommit::Incomplete, 2},
    };
    for (const Case& c : cases) {
        const OctetCommitResult r = CommitOctetRow(kIp, c.texts, c.onExit, c.inside, c.stored);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.firstEmpty, c.firstEmpty);
        if (r.outcome == OctetCommit::Stored) {
            EXPECT_EQ(r.joined, "192.168.1.20");
        }
    }
    // Octet by octet: "1" is padded to "01" and loses its lowest bit, giving "00"; "ff", "fe" and
    // "ab" become upper case; "0" and "c" are padded to "00" and "0C".
    const std::vector<std::string> mac = {"1", "ff", "fe", "ab", "0", "c"};
    const OctetCommitResult r = CommitOctetRow(kMac, mac, false, true, "");
    EXPECT_EQ(r.outcome, OctetCommit::Stored);
    EXPECT_EQ(r.joined, "00-FF-FE-AB-00-0C");
    // The MAC octets are normalised even when the commit stops inside the row.
    EXPECT_EQ(CommitOctetRow(kMac, mac, true, true, "").texts[1], "FF");
}

TEST(OctetRow, SplitAddress) {
    EXPECT_EQ(SplitOctets(kIp, "10.1.2.3"), (std::vector<std::string>{"10", "1", "2", "3"}));
    // A short address fills the missing octets with empty texts, and a long one loses its surplus:
    // the seventh part "04" is dropped below. The result thus has one text for each octet.
    EXPECT_EQ(SplitOctets(kIp, "10.1"), (std::vector<std::string>{"10", "1", "", ""}));
    EXPECT_EQ(SplitOctets(kMac, "00-FF-FE-01-02-03-04"),
              (std::vector<std::string>{"00", "FF", "FE", "01", "02", "03"}));
}

}  // namespace
}  // namespace kav::vp

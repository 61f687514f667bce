#pragma once
// How a row of one-octet edits behaves as one address field (an IPv4 address of four decimal octets
// or a MAC address of six hexadecimal ones): which characters an octet takes, the range check with
// its replacement text, moving between the octets with the keyboard, the normalising of MAC octets,
// and the commit of a complete row. Pure: the widget (octet_row_edit.h) applies the answers.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kav::vp {

enum class OctetRowKind { IPv4, Mac };

// What an edit of the row does after one of its events.
struct OctetAction {
    std::optional<std::string> text;  // new text of this edit
    bool caretToEnd = false;          // this edit: caret after its last character, focus kept on it
    bool clearSelection = false;      // this edit: selection length 0
    bool discard = false;             // the typed character never reaches the text
    int focus = -1;                   // octet that takes the focus; -1 none
    bool focusSelectAll = false;      // ... with its whole text selected
    bool focusCaretAtEnd = false;     // ... with the caret after its last character
    bool commit = false;              // run the row's commit (Enter)
};

enum class OctetKey { Enter, Left, Right, Other };

class OctetRow {
  public:
    explicit OctetRow(OctetRowKind kind) : kind_(kind) {}

    OctetRowKind Kind() const { return kind_; }
    int Count() const { return kind_ == OctetRowKind::IPv4 ? 4 : 6; }
    std::size_t MaxLength() const { return kind_ == OctetRowKind::IPv4 ? 3 : 2; }
    char Separator() const { return kind_ == OctetRowKind::IPv4 ? '.' : '-'; }

    // A whole number of the octet's kind within its range.
    bool IsValid(int octet, const std::string& text) const;
    // The text put back in place of an invalid one: "255", "FE" (MAC octet 1) or "FF".
    std::string Replacement(int octet) const;
    // MAC: the value as two upper-case hexadecimal digits (octet 1 with its lowest bit cleared); IPv4
    // texts, empty and invalid texts unchanged.
    std::string Normalised(int octet, const std::string& text) const;
    bool IsDigit(char c) const;

    // The text changed (by typing or pasting); `caret` after the change.
    OctetAction Changed(int octet, const std::string& text, std::size_t caret) const;
    // A character typed ('\b' for Backspace); `caret` is the selection start.
    OctetAction KeyPress(int octet, char c, const std::string& text, std::size_t caret,
                         bool hasSelection) const;
    OctetAction KeyDown(int octet, OctetKey key, const std::string& text, std::size_t caret) const;

  private:
    bool IsLast(int octet) const { return octet == Count() - 1; }
    // Normalise (MAC) and move to the next octet, as the full-length text, the separator and the
    // Right arrow do.
    void MoveOn(int octet, const std::string& text, OctetAction& action) const;

    OctetRowKind kind_;
};

// What a commit of the row did.
enum class OctetCommit {
    StillInside,  // left for another octet of the row: nothing checked
    Stored,       // a complete row that differs from the stored text
    Unchanged,    // a complete row equal to the stored text
    Ignored,      // incomplete, on Enter: nothing said
    Incomplete,   // incomplete, on leaving the row: warn and focus the first empty octet
};
struct OctetCommitResult {
    OctetCommit outcome = OctetCommit::Ignored;
    std::vector<std::string> texts;  // the octet texts afterwards (MAC octets normalised)
    std::string joined;              // Stored: the new address text
    int firstEmpty = -1;             // Incomplete: the octet to select and focus
};
// `onExit`: an octet lost the focus (else Enter); `focusInsideRow`: the focus is now on an octet of the
// same row (or, for the MAC row, on its "Auto refresh" button).
OctetCommitResult CommitOctetRow(const OctetRow& row, std::span<const std::string> texts, bool onExit,
                                 bool focusInsideRow, const std::string& stored);

// The pieces of an address text at the row's separator, as many as the row has octets (missing pieces
// empty, extra pieces dropped).
std::vector<std::string> SplitOctets(const OctetRow& row, const std::string& address);

}  // namespace kav::vp

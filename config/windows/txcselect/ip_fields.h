#pragma once
// How the four fields of an address group behave as one IPv4 address box: which keys they take,
// where the caret goes next, and the "255" rule. Fields are numbered 0 to 3; the answers say what the
// form does with the focus.
#include <array>
#include <string>

namespace kav::cfgwin {

inline constexpr int kIpFieldCount = 4;
using TIpFields = std::array<std::string, kIpFieldCount>;

// Where the focus goes after a key or a change.
struct TIpMove {
    int field = -1;          // -1: stays
    bool selectAll = false;  // the new field with all its text selected
    bool caretAtEnd = false;
};

enum class TIpKeyKind { Digit, Dot, Backspace, Other };

struct TIpKeyPress {
    bool accept = false;  // the key reaches the field
    TIpMove move;
};
// A typed character: `caret` is the caret position, `hasSelection` whether text is selected.
TIpKeyPress IpFieldKeyPress(int field, TIpKeyKind key, const std::string& text, int caret, bool hasSelection);

enum class TIpNavKey { Enter, Right, Left, Other };

struct TIpKeyDown {
    bool apply = false;  // the group is taken into the link without the check
    bool clearSelection = false;
    TIpMove move;
};
TIpKeyDown IpFieldKeyDown(int field, TIpNavKey key, int caret, int textLength);

struct TIpChange {
    std::string text;       // what the field holds afterwards
    bool replaced = false;  // the text became "255": caret at its end, the field keeps the focus
    TIpMove move;
};
// After the field's text changed; `caret` is the caret position after the change.
TIpChange IpFieldChange(int field, const std::string& text, int caret);

// The address of four non-empty fields joined by dots; empty when a field is empty.
std::string JoinIpFields(const TIpFields& fields);
// The first empty field among 0-2, else 3.
int FirstEmptyIpField(const TIpFields& fields);
// The four pieces of a dotted address (missing pieces empty).
TIpFields SplitIpAddress(const std::string& address);

}  // namespace kav::cfgwin

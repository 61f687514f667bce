/*
 * Works out what a key or a text change means for a four-field address box and hands the answer
 * back in a small result struct; the form applies it. IpFieldKeyPress judges a typed character
 * before it lands, and IpFieldChange judges the text it left, so the length and 255 limits apply
 * in that second step. No state is kept between calls, so field number, text and caret must be
 * current each time.
 */
#include "config/windows/txcselect/ip_fields.h"

#include <algorithm>

namespace kav::cfgwin {
namespace {

constexpr int kLast = kIpFieldCount - 1;

bool IsByteText(const std::string& text) {
    // These two checks must precede std::stoi, which throws on text without digits and on
    // overflow. Leading zeros pass: "007" counts as 7.
    if (text.empty() || text.size() > 3) return false;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    return std::stoi(text) <= 255;
}

}  // namespace

TIpKeyPress IpFieldKeyPress(int field, TIpKeyKind key, const std::string& text, int caret,
                            bool hasSelection) {
    TIpKeyPress result;
    switch (key) {
        case TIpKeyKind::Digit:
            result.accept = true;
            break;
        case TIpKeyKind::Dot:
            // The dot itself never enters a field; in the first three it moves on.
            if (field < kLast && !hasSelection && !text.empty()) result.move = {field + 1, true, false};
            break;
        case TIpKeyKind::Backspace:
            // With a selection the key must reach the field to delete it, even when the caret is
            // at 0.
            if (field > 0 && caret == 0 && !hasSelection) {
                result.move = {field - 1, false, true};
            } else {
                result.accept = true;
            }
            break;
        case TIpKeyKind::Other:
            break;
    }
    return result;
}

TIpKeyDown IpFieldKeyDown(int field, TIpNavKey key, int caret, int textLength) {
    TIpKeyDown result;
    switch (key) {
        case TIpNavKey::Enter:
            result.apply = true;
            break;
        case TIpNavKey::Right:
            if (caret >= textLength) {
                result.clearSelection = true;
                if (field < kLast) result.move = {field + 1, true, false};
            }
            break;
        case TIpNavKey::Left:
            if (caret == 0) {
                result.clearSelection = true;
                if (field > 0) result.move = {field - 1, false, true};
            }
            break;
        case TIpNavKey::Other:
            break;
    }
    return result;
}

TIpChange IpFieldChange(int field, const std::string& text, int caret) {
    TIpChange result;
    result.text = text;
    if (!text.empty() && !IsByteText(text)) {
        result.text = "255";
        result.replaced = true;
        return result;
    }
    // The caret test keeps an edit inside a full field from jumping away: "192" with caret 1
    // stays.
    if (field < kLast && text.size() == 3 && caret >= 3) result.move = {field + 1, true, false};
    return result;
}

std::string JoinIpFields(const TIpFields& fields) {
    if (std::any_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); })) return {};
    return fields[0] + "." + fields[1] + "." + fields[2] + "." + fields[3];
}

int FirstEmptyIpField(const TIpFields& fields) {
    // The last field is not tested, so 3 is also the answer when no field is empty.
    for (int i = 0; i < kLast; ++i) {
        if (fields[static_cast<std::size_t>(i)].empty()) return i;
    }
    return kLast;
}

TIpFields SplitIpAddress(const std::string& address) {
    TIpFields fields;
    std::size_t field = 0;
    for (char c : address) {
        // A fifth piece is dropped: the fourth dot of "1.2.3.4.5" raises field to 4 and leaves the
        // loop before fields is indexed out of range.
        if (c == '.') {
            if (++field >= fields.size()) break;
        } else {
            fields[field] += c;
        }
    }
    return fields;
}

}  // namespace kav::cfgwin

/*
 * Decides how a row of small edits acts as one address field, without touching any widget. Each
 * event method takes the octet's index, text and caret and returns an OctetAction for the caller
 * to apply; the only state is the row's kind. Changed replaces out-of-range text, MoveOn is the
 * shared step to the next octet, and CommitOctetRow joins the finished texts and compares them
 * with the stored address. SplitOctets does the reverse of that join.
 */
#include "config/videoproc/ui/widgets/octet_row.h"

#include <charconv>
#include <cstdio>

namespace kav::vp {

bool OctetRow::IsDigit(char c) const {
    if (c >= '0' && c <= '9') return true;
    return kind_ == OctetRowKind::Mac && ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'));
}

// Empty text is invalid here, so callers that accept an empty octet test for it first. Leading
// zeros pass: "007" is 7.
bool OctetRow::IsValid(int octet, const std::string& text) const {
    if (text.empty()) return false;
    for (char c : text)
        if (!IsDigit(c)) return false;
    unsigned value = 0;
    const int base = kind_ == OctetRowKind::IPv4 ? 10 : 16;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    // The first MAC octet stops at 254, so "FF" is refused there, while "FD" passes and is later
    // normalised to "FC".
    const unsigned max = kind_ == OctetRowKind::Mac && octet == 0 ? 254 : 255;
    return value <= max;
}

std::string OctetRow::Replacement(int octet) const {
    if (kind_ == OctetRowKind::IPv4) return "255";
    return octet == 0 ? "FE" : "FF";
}

// The validity check up front means that stoul cannot throw and the value fits two digits. In the
// first octet "b" becomes "0A", in the others "0B".
std::string OctetRow::Normalised(int octet, const std::string& text) const {
    if (kind_ != OctetRowKind::Mac || text.empty() || !IsValid(octet, text)) return text;
    unsigned value = std::stoul(text, nullptr, 16);
    if (octet == 0) value &= ~1u;  // an individual address, never a group address
    char out[4];
    std::snprintf(out, sizeof out, "%02X", value);
    return out;
}

// The text is set only when normalising changed it. On the last octet the focus stays where it is.
void OctetRow::MoveOn(int octet, const std::string& text, OctetAction& action) const {
    if (kind_ == OctetRowKind::Mac) {
        const std::string normalised = Normalised(octet, text);
        if (normalised != text) action.text = normalised;
    }
    if (!IsLast(octet)) {
        action.focus = octet + 1;
        action.focusSelectAll = true;
    }
}

OctetAction OctetRow::Changed(int octet, const std::string& text, std::size_t caret) const {
    OctetAction action;
    // An invalid text returns before any move: "300" becomes "255" and the focus does not advance.
    if (!text.empty() && !IsValid(octet, text)) {
        action.text = Replacement(octet);
        // The last IPv4 octet only gets its text back; the others also keep the focus, caret at the end.
        action.caretToEnd = !(kind_ == OctetRowKind::IPv4 && IsLast(octet));
        return action;
    }
    // The caret must be at the end, so completing an octet by inserting a digit in its middle does
    // not jump away. The last MAC octet still reaches MoveOn, which turns "0a" into "0A".
    if (text.size() == MaxLength() && caret == text.size()) {
        if (kind_ == OctetRowKind::IPv4 && IsLast(octet)) return action;
        MoveOn(octet, text, action);
    }
    return action;
}

OctetAction OctetRow::KeyPress(int octet, char c, const std::string& text, std::size_t caret,
                               bool hasSelection) const {
    OctetAction action;
    if (IsDigit(c)) return action;
    // Refusal is the default for anything but a digit; only Backspace can lift it below.
    action.discard = true;
    if (c == Separator()) {
        // A separator does nothing in an empty or selected octet. After "192" has moved on by
        // itself and selected the next octet, a habitual dot therefore does not skip that one.
        if (!hasSelection && !text.empty()) {
            if (kind_ == OctetRowKind::IPv4 && IsLast(octet)) return action;
            MoveOn(octet, text, action);
        }
        return action;
    }
    if (c == '\b') {
        // Backspace at the start of an octet goes back to the end of the one before and deletes nothing.
        if (caret == 0 && octet > 0) {
            action.focus = octet - 1;
            action.focusCaretAtEnd = true;
        } else {
            action.discard = false;
        }
    }
    return action;
}

OctetAction OctetRow::KeyDown(int octet, OctetKey key, const std::string& text, std::size_t caret) const {
    OctetAction action;
    switch (key) {
        case OctetKey::Enter:
            action.commit = true;
            break;
        case OctetKey::Right:
            // In an empty octet the caret is at both ends, so Right and Left each leave it at
            // once.
            if (caret >= text.size()) {
                action.clearSelection = true;
                MoveOn(octet, text, action);
            }
            break;
        case OctetKey::Left:
            if (caret == 0) {
                action.clearSelection = true;
                if (octet > 0) {
                    action.focus = octet - 1;
                    action.focusCaretAtEnd = true;
                }
            }
            break;
        case OctetKey::Other:
            break;
    }
    return action;
}

// Expects texts that Changed has already range-checked, as only emptiness is tested here.
// Normalising comes first, so every outcome returns the normalised texts.
OctetCommitResult CommitOctetRow(const OctetRow& row, std::span<const std::string> texts, bool onExit,
                                 bool focusInsideRow, const std::string& stored) {
    OctetCommitResult result;
    result.texts.assign(texts.begin(), texts.end());
    for (int i = 0; i < static_cast<int>(result.texts.size()); ++i)
        result.texts[static_cast<std::size_t>(i)] =
            row.Normalised(i, result.texts[static_cast<std::size_t>(i)]);
    // Tested before the search for empty octets, so moving about in a half-filled row gives no
    // Incomplete.
    if (onExit && focusInsideRow) {
        result.outcome = OctetCommit::StillInside;
        return result;
    }
    for (int i = 0; i < static_cast<int>(result.texts.size()); ++i) {
        if (result.texts[static_cast<std::size_t>(i)].empty()) {
            result.outcome = onExit ? OctetCommit::Incomplete : OctetCommit::Ignored;
            result.firstEmpty = onExit ? i : -1;
            return result;
        }
    }
    for (const std::string& text : result.texts) {
        // No text is empty at this point, so joined is empty only before the first octet and no
        // separator leads the address.
        if (!result.joined.empty()) result.joined += row.Separator();
        result.joined += text;
    }
    // This compares text, not numbers: an IPv4 octet "010" differs from a stored "10".
    result.outcome = result.joined != stored ? OctetCommit::Stored : OctetCommit::Unchanged;
    return result;
}

std::vector<std::string> SplitOctets(const OctetRow& row, const std::string& address) {
    std::vector<std::string> pieces(static_cast<std::size_t>(row.Count()));
    std::size_t start = 0;
    for (auto& piece : pieces) {
        // After a trailing separator start equals the size, which substr accepts, giving an empty
        // piece. "10.0" gives "10", "0" and two empty pieces.
        if (start > address.size()) break;
        const std::size_t at = address.find(row.Separator(), start);
        piece = address.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return pieces;
}

}  // namespace kav::vp

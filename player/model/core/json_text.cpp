/*
 * Writes JSON object texts by appending to a string and reads typed values back from parsed
 * objects. The escaping path decodes UTF-8 to code points and writes them as ASCII, while the raw
 * path copies bytes. The writer sends its keys through Key, which places the commas, and the
 * readers look keys up through Find, so an absent key and a value of the wrong type can be told
 * apart.
 */
#include "player/model/core/json_text.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace kav::model {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Takes the four hexadecimal digits from the top down: 0x65E0 gives 6, 5, E, 0. The unit must fit
// in 16 bits, as higher bits are dropped.
void AppendUnit(std::string& out, uint32_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(unit >> shift) & 0xF];
}

// Decodes one UTF-8 sequence at `at`; returns the code point and advances `at`, or U+FFFD for a
// malformed sequence (advancing by one byte).
uint32_t DecodeUtf8(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    int length = 0;
    uint32_t code = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        ++at;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text must stop here, before the loop reads past it.
    // Advancing by one byte lets the rest be decoded afresh: E6 followed by "A" gives U+FFFD and
    // then "A".
    if (at + length > text.size()) {
        ++at;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        const uint8_t next = byte(at + i);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E6 97 A0 goes 0x6, 0x197, 0x65E0.
        code = (code << 6) | (next & 0x3F);
    }
    // Indexed by sequence length: the smallest code that needs that many bytes. It rejects
    // overlong forms such as C0 80, which would otherwise decode to 0.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++at;
        return 0xFFFD;
    }
    at += length;
    return code;
}

// The pointer refers into `object` and lives no longer than it does. A value that is not an object
// has no keys; a key holding JSON null does count as found.
const Json* Find(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

std::string EscapeJsonText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    size_t at = 0;
    while (at < text.size()) {
        const uint32_t code = DecodeUtf8(text, at);
        switch (code) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (code < 0x20 || (code > 126 && code < 0x10000)) {
                    AppendUnit(out, code);
                } else if (code >= 0x10000) {
                    // U+1F600 leaves v = 0xF600: the upper ten bits 0x3D give D83D, the lower ten
                    // 0x200 give DE00.
                    const uint32_t v = code - 0x10000;
                    AppendUnit(out, 0xD800 + (v >> 10));
                    AppendUnit(out, 0xDC00 + (v & 0x3FF));
                } else {
                    out += static_cast<char>(code);
                }
        }
    }
    return out;
}

std::string RawJsonText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Compared as unsigned, because where char is signed UTF-8 bytes from 0x80 up would be
        // negative and pass for control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Every value writer calls this first. Repeated keys are not detected, so a key given twice
// appears twice in the text.
void JsonObjectWriter::Key(std::string_view key) {
    if (!first_) text_ += ',';
    first_ = false;
    text_ += '"';
    text_ += EscapeJsonText(key);
    text_ += "\":";
}

JsonObjectWriter& JsonObjectWriter::Int(std::string_view key, int64_t value) {
    Key(key);
    text_ += std::to_string(value);
    return *this;
}

JsonObjectWriter& JsonObjectWriter::Truth(std::string_view key, bool value) {
    Key(key);
    text_ += value ? "-1" : "0";
    return *this;
}

JsonObjectWriter& JsonObjectWriter::Text(std::string_view key, std::string_view value) {
    Key(key);
    text_ += '"';
    text_ += EscapeJsonText(value);
    text_ += '"';
    return *this;
}

JsonObjectWriter& JsonObjectWriter::Raw(std::string_view key, std::string_view jsonValue) {
    Key(key);
    // Appended unchecked: text that is not valid JSON spoils the whole object.
    text_ += jsonValue;
    return *this;
}

// `missing` is returned only when the key is absent; a value that is present but unusable gives 0.
int32_t ReadInt(const Json& object, std::string_view key, int32_t missing) {
    const Json* value = Find(object, key);
    if (!value) return missing;
    if (value->is_number_integer()) {
        const int64_t v = value->get<int64_t>();
        // Colours above 0x7FFFFFFF come back as their 32-bit pattern.
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<uint32_t>::max()) return 0;
        // 4294967295 becomes -1, and a negative number passes through unchanged.
        return static_cast<int32_t>(static_cast<uint32_t>(v));
    }
    if (value->is_number_float()) {
        const double d = value->get<double>();
        // The range is tested before the cast, since converting a double that does not fit is
        // undefined. In range, the fraction is cut towards zero: -2.9 gives -2.
        if (!std::isfinite(d) || d < std::numeric_limits<int32_t>::min() ||
            d > std::numeric_limits<int32_t>::max())
            return 0;
        return static_cast<int32_t>(d);
    }
    // True reads as -1, the same number that Truth writes.
    if (value->is_boolean()) return value->get<bool>() ? -1 : 0;
    return 0;
}

int64_t ReadInt64(const Json& object, std::string_view key) {
    const Json* value = Find(object, key);
    if (!value || !value->is_number()) return 0;
    return value->is_number_float() ? static_cast<int64_t>(value->get<double>()) : value->get<int64_t>();
}

bool ReadTruth(const Json& object, std::string_view key, bool missing) {
    const Json* value = Find(object, key);
    if (!value) return missing;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number()) return value->get<double>() != 0.0;
    return false;
}

std::string ReadText(const Json& object, std::string_view key, std::string_view missing) {
    const Json* value = Find(object, key);
    if (!value) return std::string(missing);
    if (value->is_string()) return value->get<std::string>();
    // A present value that is not a string gives the empty text, not `missing`.
    return {};
}

bool HasKey(const Json& object, std::string_view key) {
    return Find(object, key) != nullptr;
}

}  // namespace kav::model

/*
 * Quotes a text as a JSON string, copying bytes of 0x80 and above untouched.
 */
#include "player/model/clock/raw_json_text.h"

#include <cstdio>

namespace kav::model {

std::string RawJsonText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Without the cast, UTF-8 bytes could be negative chars and pass as control characters.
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

}  // namespace kav::model

/*
 * Stores a text in a record field, cut to a number of UTF-8 characters.
 */
#include "envcheck/probe/dxdiag_records.h"

namespace kav::envcheck {

void SetField(std::string& field, std::string_view value, std::size_t capacity) {
    std::size_t characters = 0;
    std::size_t end = 0;
    while (end < value.size() && characters < capacity) {
        const auto lead = static_cast<unsigned char>(value[end]);
        // A stray continuation byte counts as one character, so malformed text still moves the
        // loop forward.
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        end = std::min(value.size(), end + length);
        ++characters;
    }
    field.assign(value.substr(0, end));
}

}  // namespace kav::envcheck

#pragma once
// Text handed out into a caller's buffer: all of it or nothing. A text that does not fit is not
// copied; the length becomes 0 and the caller is told with TUNORA_REFUSED.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "config/api/include/tunora.h"

namespace kav::api {

template <class Char>
std::int32_t CopyOut(std::basic_string_view<Char> text, Char* buffer, std::int32_t capacity,
                     std::int32_t* length) {
    if (buffer == nullptr || length == nullptr || capacity < 0) return TUNORA_REFUSED;
    if (text.size() > static_cast<std::size_t>(capacity)) {
        *length = 0;
        return TUNORA_REFUSED;
    }
    if (!text.empty()) std::memcpy(buffer, text.data(), text.size() * sizeof(Char));
    *length = static_cast<std::int32_t>(text.size());
    return TUNORA_DONE;
}

// The length of a zero-terminated text of fewer than TUNORA_TEXT_BUFFER_SIZE bytes; -1 when `text`
// is null or has no terminator that soon.
inline std::int32_t BoundedLength(const char* text) {
    if (text == nullptr) return -1;
    const std::size_t size = ::strnlen(text, TUNORA_TEXT_BUFFER_SIZE);
    return size == TUNORA_TEXT_BUFFER_SIZE ? -1 : static_cast<std::int32_t>(size);
}

}  // namespace kav::api

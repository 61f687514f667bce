/*
 * Wraps the platform's resource lookup so that a missing resource becomes an exception naming it,
 * and callers need no check of their own.
 */
#include "player/foundation/lists/builtin_resource.h"

#include "platform/win/resources.h"

namespace kav::foundation {

std::vector<uint8_t> RequireResource(std::string_view name, std::string_view type) {
    auto bytes = win::LoadResource(name, type);
    if (!bytes)
        throw ResourceNotFound("resource not found: " + std::string(name) + " (" + std::string(type) + ")");
    return std::move(*bytes);
}

// The bytes are copied as they are, with no decoding and no terminator handling.
std::string RequireResourceText(std::string_view name, std::string_view type) {
    const auto bytes = RequireResource(name, type);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace kav::foundation

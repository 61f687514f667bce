#pragma once
// Nesting limits for JSON read from outside (files, network replies). The parser keeps its own stack,
// but copying, writing and walking a parsed value recurse once per level, so a few kilobytes of "[[[["
// would overflow the stack later; the text is measured before it is parsed.
#include <cstddef>
#include <string_view>

namespace kav::common {

// Deep enough for every file and reply the programs read; far below what recursion can take.
inline constexpr size_t kMaxJsonDepth = 256;

// The deepest nesting of arrays and objects in `text` (brackets inside strings do not count). The
// text need not be valid JSON; the count stops early once it passes `limit`.
size_t JsonNestingDepth(std::string_view text, size_t limit = kMaxJsonDepth);

// True when `text` nests no deeper than `limit`.
inline bool JsonDepthWithin(std::string_view text, size_t limit = kMaxJsonDepth) {
    return JsonNestingDepth(text, limit) <= limit;
}

}  // namespace kav::common

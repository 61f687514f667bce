#pragma once
// The media numbering of area type strings: the number by which the media-file import tells the areas
// whose files it changes apart. It is not the kinds' own code (the element factory's number, which the
// tree and the copies use): "picture" and "video" have each other's number here, and a type string no
// kind has is 0.
#include <cstdint>
#include <string_view>

namespace kav::foundation {

inline constexpr int32_t kNoElementTypeNumber = 0;
inline constexpr int32_t kPictureElementTypeNumber = 13;
inline constexpr int32_t kVideoElementTypeNumber = 14;

// 1 ("picandtext") to 17 ("copy"); kNoElementTypeNumber for any other string (compared exactly,
// case and blanks included).
int32_t ElementTypeNumber(std::string_view type);

}  // namespace kav::foundation

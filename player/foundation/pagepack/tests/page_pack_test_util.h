#pragma once
// Helpers shared by the page pack tests.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "testing/temp_program_folder.h"

namespace kav::foundation::test {

inline std::vector<std::byte> Bytes(std::string_view text) {
    const auto* begin = reinterpret_cast<const std::byte*>(text.data());
    return std::vector<std::byte>(begin, begin + text.size());
}

inline std::vector<std::byte> FileBytes(const std::filesystem::path& file) {
    return Bytes(kav::testing::ReadFileText(file));
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<std::byte>& bytes) {
    kav::testing::WriteFileText(file, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Four little-endian bytes of a 32-bit value, as text for building fixtures.
inline std::string Le32(uint32_t value) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

}  // namespace kav::foundation::test

#pragma once
// The libraries the player loads at start-up, in the order it loads them, with their files and the
// entry points it binds by name.
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace kav::foundation {

enum class Library : std::size_t {
    Tunora,
    Grebix,
    Probix,
    Lomara,
    Weather,
    Fexoli,
    Blinto,
    Sildor,
    Environment,
    Mirvan,
};

inline constexpr std::size_t kLibraryCount = 10;

struct LibraryFile {
    Library library;
    std::string_view name;
    std::string_view file;        // relative to the program folder
    std::string_view loadedText;  // logged when the library has loaded and been bound
    std::vector<std::string_view> entryPoints;
};

// Every library in loading order.
const std::array<LibraryFile, kLibraryCount>& LibraryFiles();
const LibraryFile& FileOf(Library library);

}  // namespace kav::foundation

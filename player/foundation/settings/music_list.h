#pragma once
// "lastmusic.lst": the background-music list, one music file path per line.
#include <filesystem>
#include <string>
#include <vector>

namespace kav::foundation {

// "lastmusic.lst" in the program folder.
std::filesystem::path MusicListFilePath();

// Empties `list`, then adds each line of the file that names an existing file, in file order. A
// missing list file leaves the list empty.
void LoadLastMusicList(std::vector<std::string>& list, const std::filesystem::path& file);

}  // namespace kav::foundation

/*
 * Reads the background-music list from a text file, dropping lines that name no regular file.
 */
#include "player/foundation/settings/music_list.h"

#include <fstream>

#include "platform/win/program_folder.h"

namespace kav::foundation {

std::filesystem::path MusicListFilePath() {
    return kav::win::ProgramFolder() / "lastmusic.lst";
}

void LoadLastMusicList(std::vector<std::string>& list, const std::filesystem::path& file) {
    list.clear();
    std::ifstream in(file, std::ios::binary);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        // A UTF-8 byte order mark would otherwise become part of the first path.
        if (first && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        first = false;
        // Handles files with CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::error_code ec;
        // With the error code, a path that cannot be checked is skipped instead of throwing.
        if (!line.empty() && std::filesystem::is_regular_file(line, ec)) list.push_back(line);
    }
}

}  // namespace kav::foundation

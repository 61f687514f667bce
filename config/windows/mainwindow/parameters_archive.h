#pragma once
// The parameters archive (".rsc"): a 7z archive, BZip2 at level 5, holding the configuration files
// ("*.sc" under "Config", as "Config/...") and the whole scan library ("SmartScan/...") of the program
// folder. Reading takes the whole archive into memory first, so that a file that is no archive
// changes nothing on disk.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kav::cfgwin {

inline constexpr const char* kConfigFolderName = "Config";
inline constexpr const char* kScanFolderName = "SmartScan";

struct TArchiveEntry {
    std::string name;  // relative path with '/' separators, starting with "Config/" or "SmartScan/"
    std::vector<std::uint8_t> data;
};

// Writes the archive of `programFolder` to `archive` (through a temporary file). False, with the
// reason in `error`, when a file cannot be read or the archive cannot be written.
bool WriteParametersArchive(const std::filesystem::path& archive, const std::filesystem::path& programFolder,
                            std::string& error);

// The files of a 7z archive; nullopt (reason in `error`) when it cannot be opened or read. Entries
// that are not files, and names that would leave the two folders ("..", absolute paths, another top
// folder), are left out: a parameters archive holds nothing else.
std::optional<std::vector<TArchiveEntry>> ReadParametersArchive(const std::filesystem::path& archive,
                                                                std::string& error);

// Writes the entries under `programFolder`, replacing files of the same name. False when one could
// not be written (the others are still written).
bool ExtractParametersArchive(const std::vector<TArchiveEntry>& entries,
                              const std::filesystem::path& programFolder);

// The entry name of an archive item ('\' read as '/', top folder spelled as above); nullopt when the
// item may not be extracted.
std::optional<std::string> SafeEntryName(const std::string& itemName);

}  // namespace kav::cfgwin

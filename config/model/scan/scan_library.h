#pragma once
// The scan library: saved scan documents (".sc" JSON files) under "SmartScan", sorted by module
// colour type into "Full Color" and "Two Color" and by scan class ("16_3.sc"), and the in-memory
// index {"ScanList":[full colour part, two colour part]} that the configuration pages read.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kav::cfg {

using ScanJson = nlohmann::ordered_json;

// Name of the library folder beside the host program and of its two colour folders.
inline constexpr std::string_view kScanFolderName = "SmartScan";
inline constexpr std::string_view kFullColorFolderName = "Full Color";
inline constexpr std::string_view kTwoColorFolderName = "Two Color";
// Optional list of the scans offered first; the library never writes it.
inline constexpr std::string_view kQuickScanFileName = "QuickScan";

// The class lists of an index part, in the order the part holds them.
inline constexpr std::string_view kQuickListName = "QuickList";
inline constexpr std::string_view kScanClassLists[] = {
    "ThirtyTwoList", "SixTeenList", "EightList", "FourList", "TwoList", "StaticList", "OtherList",
};

// "1", "2", "4", "8", "16", "32" for those scan counts, "Other" for any other.
std::string ScanClassName(std::int64_t scanCount);
// "ThirtyTwoList", "SixTeenList", "EightList", "FourList", "TwoList", "StaticList" or "OtherList".
std::string_view ScanClassListName(std::int64_t scanCount);

// <program folder>/SmartScan with its two colour folders, created when missing.
std::filesystem::path ScanLibraryFolder();
// The colour folder of an index part: 0 "Full Color", 1 "Two Color".
std::filesystem::path ScanColorFolder(const std::filesystem::path& libraryFolder, int part);
// Index part of a module type: 0 for full colour (0), 1 for single/double colour (2), -1 otherwise.
int ScanLibraryPartOfModuleType(std::int64_t moduleType);

// The first element of the description's "MPARA" array (the module parameters); an empty object
// when there is none.
const ScanJson& ModuleParameters(const ScanJson& scan);
// The module parameters' "RowsPerChn" (the rows one output channel drives); 0 when the description
// has none or a negative one.
int ModuleRowsPerChannel(const ScanJson& scan);

// An index with two parts, each with eight empty lists.
ScanJson EmptyScanLibraryIndex();

// Builds the index from the library folder: the "QuickScan" entries, then per colour folder and
// class the files <class>_0*, <class>_1*, ... up to the first missing position. A file that is not
// valid JSON throws nlohmann::json::parse_error.
void LoadScanLibrary(ScanJson& index, const std::filesystem::path& folder);

// Appends a copy of `scan` to the class list of `part`, numbers it (its "Conf_Num", also set in the
// caller's `scan`), names it `name` in both languages and writes it as <class>_<n>.sc into
// `colourFolder`.
void AddScanToLibrary(ScanJson& part, ScanJson& scan, const std::filesystem::path& colourFolder,
                      const std::string& name);

// Looks in `colourFolder` for a stored scan of the same class with the same module parameters and
// tables. On a match `name` is its Chinese name for language index 2, else its other name, the
// caller's "Conf_Num" takes the stored one, and the result is true.
bool FindSameLibraryScan(int languageIndex, ScanJson& scan, const std::filesystem::path& colourFolder,
                         std::string& name);

// Picks a stored scan of the module type and scan class. A valid `confNum` picks that position;
// otherwise the last scan of the class is taken and `scanCount` and `confNum` follow it. False (with
// the inputs unchanged) when the class list is empty or the module type has no part.
bool GetLibraryScan(std::int64_t moduleType, std::uint32_t& scanCount, std::uint32_t& confNum, ScanJson& scan,
                    const ScanJson& index, std::uint32_t& routeSeq);

// Full paths of the files (not folders) matching `mask` ('*' and '?' in the file-name part, matched
// without case), in name order; empty when the folder does not exist.
void ListFilesByMask(std::vector<std::filesystem::path>& list, const std::filesystem::path& mask);

// Equal lengths and equal "Scan_Pos", "Row_Ord" or "EMPTY_DATA" at every position.
bool SameScanPositions(const ScanJson& a, const ScanJson& b);
bool SameRowOrders(const ScanJson& a, const ScanJson& b);
bool SameEmptyData(const ScanJson& a, const ScanJson& b);

// The text a scan file holds: indented by one space, every character outside ASCII escaped, CR LF
// line ends.
std::string ScanDocumentText(const ScanJson& scan);

}  // namespace kav::cfg

/*
 * Keeps saved scans both as files on disk and as a JSON index in memory. Loading walks the colour
 * folders and fills one list per scan class, adding appends to a list and writes the matching
 * file, and lookups read either the files or the index. The two sides are tied together by
 * position: the scan at position 3 of the class 16 list is the file "16_3.sc" and carries
 * "Conf_Num" 3. Class names and list names both come from the scan count, so the helpers that map
 * it must agree with each other.
 */
#include "config/model/scan/scan_library.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "common/jsontext/nesting_depth.h"
#include "config/model/common/json_readers.h"
#include "platform/win/atomic_file.h"
#include "platform/win/program_folder.h"

namespace kav::cfg {
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kClassScanCounts[] = {32, 16, 8, 4, 2, 1};

// Scan classes in the order the loader walks them; 0 stands for "Other".
constexpr std::int64_t kLoadOrder[] = {32, 16, 8, 4, 2, 1, 0};

bool IsRegularScanCount(std::int64_t scanCount) {
    return std::find(std::begin(kClassScanCounts), std::end(kClassScanCounts), scanCount) !=
           std::end(kClassScanCounts);
}

// Integer member of an object; 0 when it is absent or not a number.
std::int64_t IntMember(const ScanJson& object, std::string_view key) {
    return ReadJsonInt(object, key, 0);
}

std::string TextMember(const ScanJson& object, std::string_view key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

// Writable counterpart of ModuleParameters. It gives null when there are no parameters, so a
// caller cannot write into the shared empty object that the read-only form returns.
ScanJson* MutableModuleParameters(ScanJson& scan) {
    if (!scan.is_object()) return nullptr;
    auto it = scan.find("MPARA");
    if (it == scan.end() || !it->is_array() || it->empty()) return nullptr;
    return &(*it)[0];
}

// The nesting depth is checked on the raw text, before a tree is built from it. A file that cannot
// be opened leaves the text empty, which is not valid JSON, so it ends in an exception and not in
// an empty scan.
ScanJson ParseFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!kav::common::JsonDepthWithin(text.str()))
        throw std::runtime_error(file.string() + ": nests too deeply");
    return ScanJson::parse(text.str());
}

// A copy that shares nothing with the original, made the way the library always copies scans.
ScanJson DeepCopy(const ScanJson& scan) {
    return ScanJson::parse(scan.dump());
}

// Greedy match that remembers only the latest '*'. On a mismatch it returns there and lets the
// star take one more character. With "*.sc" and "a.s.sc" the first ".s" matches, fails at the next
// '.', and the star grows until it covers "a.s".
bool WildcardMatch(std::string_view pattern, std::string_view text) {
    std::size_t p = 0, t = 0, starP = std::string_view::npos, starT = 0;
    auto same = [](char a, char b) {
        // The casts matter because tolower is undefined for negative char values, which bytes
        // above 127 can be.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && same(pattern[p], text[t])))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star takes nothing at first; starT marks where its text would begin to grow.
            starP = p++;
            starT = t;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Stars left over at the end match the empty text, so "16_3*" also accepts "16_3".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::optional<fs::path> FirstFileMatching(const fs::path& mask) {
    std::vector<fs::path> files;
    ListFilesByMask(files, mask);
    if (files.empty()) return std::nullopt;
    return files.front();
}

// A missing table counts as an empty one.
bool SameTable(const ScanJson& a, const ScanJson& b, std::string_view key) {
    const std::size_t sizeA = a.is_array() ? a.size() : 0;
    const std::size_t sizeB = b.is_array() ? b.size() : 0;
    if (sizeA != sizeB) return false;
    for (std::size_t i = 0; i < sizeA; ++i) {
        if (IntMember(a[i], key) != IntMember(b[i], key)) return false;
    }
    return true;
}

// The result refers into `scan` or to a shared null value, so it must not outlive `scan`. Callers
// can chain lookups and test the type only at the end.
const ScanJson& Member(const ScanJson& scan, std::string_view key) {
    static const ScanJson kNone;
    if (!scan.is_object()) return kNone;
    auto it = scan.find(key);
    return it == scan.end() ? kNone : *it;
}

}  // namespace

// The fallback is an empty object and not null because value(), as used in ModuleRowsPerChannel,
// throws on anything but an object. Otherwise the reference points into `scan` and lives only as
// long as it does.
const ScanJson& ModuleParameters(const ScanJson& scan) {
    static const ScanJson kNone = ScanJson::object();
    if (!scan.is_object()) return kNone;
    auto it = scan.find("MPARA");
    if (it == scan.end() || !it->is_array() || it->empty()) return kNone;
    return (*it)[0];
}

int ModuleRowsPerChannel(const ScanJson& scan) {
    const ScanJson& value = ModuleParameters(scan).value("RowsPerChn", ScanJson());
    return value.is_number() ? std::max(value.get<int>(), 0) : 0;
}

std::string ScanClassName(std::int64_t scanCount) {
    return IsRegularScanCount(scanCount) ? std::to_string(scanCount) : std::string("Other");
}

std::string_view ScanClassListName(std::int64_t scanCount) {
    switch (scanCount) {
        case 32:
            return "ThirtyTwoList";
        case 16:
            return "SixTeenList";
        case 8:
            return "EightList";
        case 4:
            return "FourList";
        case 2:
            return "TwoList";
        case 1:
            return "StaticList";
        default:
            return "OtherList";
    }
}

fs::path ScanLibraryFolder() {
    const fs::path folder = win::ProgramFolder() / kScanFolderName;
    // Creating a colour folder also creates the library folder above it, so that one needs no step
    // of its own.
    fs::create_directories(ScanColorFolder(folder, 0));
    fs::create_directories(ScanColorFolder(folder, 1));
    return folder;
}

fs::path ScanColorFolder(const fs::path& libraryFolder, int part) {
    return libraryFolder / (part == 0 ? kFullColorFolderName : kTwoColorFolderName);
}

// Callers must test for -1 before they use the result as an index, as GetLibraryScan does.
int ScanLibraryPartOfModuleType(std::int64_t moduleType) {
    if (moduleType == 0) return 0;
    if (moduleType == 2) return 1;
    return -1;
}

ScanJson EmptyScanLibraryIndex() {
    ScanJson parts = ScanJson::array();
    for (int p = 0; p < 2; ++p) {
        ScanJson part = ScanJson::object();
        part[std::string(kQuickListName)] = ScanJson::array();
        for (auto name : kScanClassLists)
            part[std::string(name)] = ScanJson::array();
        parts.push_back(std::move(part));
    }
    ScanJson index = ScanJson::object();
    index["ScanList"] = std::move(parts);
    return index;
}

void LoadScanLibrary(ScanJson& index, const fs::path& folder) {
    // The new index is built aside and moved into place at the very end, so a file that throws
    // while being parsed leaves the caller's index as it was.
    ScanJson result = EmptyScanLibraryIndex();
    auto& parts = result["ScanList"];

    const fs::path quickFile = folder / kQuickScanFileName;
    std::error_code ec;
    if (fs::is_regular_file(quickFile, ec)) {
        const ScanJson quick = ParseFile(quickFile);
        const ScanJson& quickParts = Member(quick, "QuickScan");
        for (std::size_t p = 0; p < 2 && quickParts.is_array() && p < quickParts.size(); ++p) {
            const ScanJson& entries = Member(quickParts[p], "ScanList");
            if (!entries.is_array()) continue;
            for (const auto& entry : entries) {
                const std::int64_t scan = IntMember(entry, "Scan");
                // The name is put together by the same rule as in AddScanToLibrary: scan 16 with
                // number 3 gives "16_3.sc", and scan 5 with number 3 gives "Other_3.sc".
                const std::string confNum = std::to_string(IntMember(entry, "Conf_Num"));
                const std::string name =
                    (IsRegularScanCount(scan) ? std::to_string(scan) : std::string("Other")) + "_" + confNum +
                    ".sc";
                const fs::path file = ScanColorFolder(folder, static_cast<int>(p)) / name;
                // An entry whose file does not exist is passed over, so positions in the quick
                // list need not match those in the file.
                if (fs::is_regular_file(file, ec))
                    parts[p][std::string(kQuickListName)].push_back(ParseFile(file));
            }
        }
    }

    for (int p = 0; p < 2; ++p) {
        const fs::path colourFolder = ScanColorFolder(folder, p);
        for (std::int64_t scanCount : kLoadOrder) {
            const std::string className = ScanClassName(scanCount);
            auto& list = parts[static_cast<std::size_t>(p)][std::string(ScanClassListName(scanCount))];
            for (int k = 0;; ++k) {
                // The mask "16_1*" also matches "16_10.sc", but '.' sorts before the digits, so
                // "16_1.sc" comes first and is the one taken.
                auto file = FirstFileMatching(colourFolder / (className + "_" + std::to_string(k) + "*"));
                // Stopping at a gap keeps the list position equal to the number in the file name,
                // which GetLibraryScan relies on when it indexes by `confNum`.
                if (!file) break;
                list.push_back(ParseFile(*file));
            }
        }
    }
    index = std::move(result);
}

// A scan without module parameters has scan count 0 here and goes to the "Other" class.
void AddScanToLibrary(ScanJson& part, ScanJson& scan, const fs::path& colourFolder, const std::string& name) {
    const std::int64_t scanCount = IntMember(ModuleParameters(scan), "Scan");
    auto& list = part[std::string(ScanClassListName(scanCount))];
    if (!list.is_array()) list = ScanJson::array();
    list.push_back(DeepCopy(scan));
    // The number is the position just filled: with three scans in the list the new one gets 3.
    // `stored` refers into the list, so another push_back could leave it dangling.
    const std::size_t n = list.size() - 1;
    ScanJson& stored = list[n];

    if (ScanJson* parameters = MutableModuleParameters(stored)) {
        (*parameters)["Conf_Num"] = n;
        (*parameters)["ScanName"] = name;
        (*parameters)["ScanName_Other"] = name;
    }
    // The caller's document takes only the number; its own names stay as they were.
    if (ScanJson* parameters = MutableModuleParameters(scan)) (*parameters)["Conf_Num"] = n;

    fs::create_directories(colourFolder);
    win::WriteFileAtomically(colourFolder / (ScanClassName(scanCount) + "_" + std::to_string(n) + ".sc"),
                             ScanDocumentText(stored));
}

// Files are tried in name order and the first match wins, so "16_10.sc" is tried before "16_2.sc".
// Parameters are compared as integers, where an absent one equals 0. Without a match `name` and
// `scan` stay untouched.
bool FindSameLibraryScan(int languageIndex, ScanJson& scan, const fs::path& colourFolder, std::string& name) {
    static constexpr std::string_view kComparedKeys[] = {
        "Scan",    "Chip_ID",   "Reserved0",   "Chip_ID_Ord", "RouteSeq",   "Decode",
        "DA",      "OE",        "Special_Tag", "ModuleType",  "M_Width",    "M_Height",
        "Red_MUX", "Green_MUX", "Blue_MUX",    "Black_MUX",   "RowsPerChn", "Fold_Num",
    };
    const ScanJson& mine = ModuleParameters(scan);
    std::vector<fs::path> files;
    ListFilesByMask(files, colourFolder / (ScanClassName(IntMember(mine, "Scan")) + "_*"));
    for (const auto& file : files) {
        const ScanJson stored = ParseFile(file);
        const ScanJson& theirs = ModuleParameters(stored);
        const bool sameParameters =
            std::all_of(std::begin(kComparedKeys), std::end(kComparedKeys),
                        [&](auto key) { return IntMember(mine, key) == IntMember(theirs, key); });
        if (!sameParameters) continue;
        if (!SameScanPositions(Member(scan, "SCAN_TABLE"), Member(stored, "SCAN_TABLE"))) continue;
        if (!SameRowOrders(Member(scan, "ROW_TABLE"), Member(stored, "ROW_TABLE"))) continue;
        if (!SameEmptyData(Member(scan, "EMPTY_TABLE"), Member(stored, "EMPTY_TABLE"))) continue;

        name = TextMember(theirs, languageIndex == 2 ? "ScanName" : "ScanName_Other");
        if (ScanJson* parameters = MutableModuleParameters(scan)) {
            (*parameters)["Conf_Num"] = IntMember(theirs, "Conf_Num");
        }
        return true;
    }
    return false;
}

// Every path that returns false does so before the first output is written. The scan handed out is
// a copy, so the caller can edit it without changing the index.
bool GetLibraryScan(std::int64_t moduleType, std::uint32_t& scanCount, std::uint32_t& confNum, ScanJson& scan,
                    const ScanJson& index, std::uint32_t& routeSeq) {
    const int part = ScanLibraryPartOfModuleType(moduleType);
    if (part < 0) return false;
    const ScanJson& parts = Member(index, "ScanList");
    if (!parts.is_array() || parts.size() <= static_cast<std::size_t>(part)) return false;
    const ScanJson& list = Member(parts[static_cast<std::size_t>(part)], ScanClassListName(scanCount));
    if (!list.is_array() || list.empty()) return false;

    if (confNum < list.size()) {
        scan = DeepCopy(list[confNum]);
        routeSeq = static_cast<std::uint32_t>(IntMember(ModuleParameters(scan), "RouteSeq"));
        return true;
    }
    // A number past the end falls back to the last scan: with three scans, 7 selects position 2.
    // The count is read back too, because "OtherList" mixes counts and a request for 5 may yield a
    // scan of another count.
    scan = DeepCopy(list.back());
    const ScanJson& parameters = ModuleParameters(scan);
    scanCount = static_cast<std::uint32_t>(IntMember(parameters, "Scan"));
    confNum = static_cast<std::uint32_t>(IntMember(parameters, "Conf_Num"));
    routeSeq = static_cast<std::uint32_t>(IntMember(parameters, "RouteSeq"));
    return true;
}

void ListFilesByMask(std::vector<fs::path>& list, const fs::path& mask) {
    list.clear();
    const fs::path folder = mask.parent_path();
    const std::string pattern = mask.filename().string();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        if (WildcardMatch(pattern, entry.path().filename().string())) list.push_back(entry.path());
    }
    // Directory order is unspecified, so FirstFileMatching and FindSameLibraryScan depend on this
    // sort for a repeatable choice.
    std::sort(list.begin(), list.end(), [](const fs::path& a, const fs::path& b) {
        const std::string x = a.filename().string(), y = b.filename().string();
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char l, char r) {
            return std::tolower(static_cast<unsigned char>(l)) < std::tolower(static_cast<unsigned char>(r));
        });
    });
}

bool SameScanPositions(const ScanJson& a, const ScanJson& b) {
    return SameTable(a, b, "Scan_Pos");
}
bool SameRowOrders(const ScanJson& a, const ScanJson& b) {
    return SameTable(a, b, "Row_Ord");
}
bool SameEmptyData(const ScanJson& a, const ScanJson& b) {
    return SameTable(a, b, "EMPTY_DATA");
}

std::string ScanDocumentText(const ScanJson& scan) {
    const std::string text = scan.dump(1, ' ', true);
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // JSON escapes line breaks inside strings, so a raw '\n' can only be a line end and this
        // step never alters a value.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace kav::cfg

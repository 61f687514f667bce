#pragma once
// Which installed document import converters read Word files, so that document import can pick them
// by number. Converters are external programs; LibreOffice, when installed, reads both Word formats.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kav::foundation {

struct ImportConverter {
    std::string name;    // e.g. "Word 97-2003 (LibreOffice)"
    std::string filter;  // file filter, e.g. "*.doc"
    std::filesystem::path program;
};

// Indexes into the converter list; -1 when no converter fits.
struct WordImportConverterIndexes {
    int doc = -1;   // "*.doc" files, a converter whose name holds "Word 97-2003"
    int docx = -1;  // "*.docx" files, a converter whose name holds "Word 2007"
    friend bool operator==(const WordImportConverterIndexes&, const WordImportConverterIndexes&) = default;
};

// The first converter whose filter equals "*.doc" ignoring case and whose name contains
// "Word 97-2003", and the first whose filter equals "*.docx" and whose name contains "Word 2007".
WordImportConverterIndexes FindWordImportConverters(std::span<const ImportConverter> converters);

// The first executable file named `program` in the folders of `searchPath` (a PATH value).
std::filesystem::path FindProgramOnPath(std::string_view program, std::string_view searchPath);

// The import converters installed on this system, given the PATH to search.
std::vector<ImportConverter> InstalledImportConverters(std::string_view searchPath);

// Looks the installed converters up once at start-up and keeps their list and the two numbers
// program-wide.
void FindWordImportConverters();
WordImportConverterIndexes WordImportConverters();
std::vector<ImportConverter> ImportConverters();

}  // namespace kav::foundation

/*
 * Finds an installed office program on the PATH and offers it as two import converters, one for
 * each Word format. FindWordImportConverters without arguments runs the search, numbers the result
 * and stores both under one mutex; the two getters return copies of what is stored. Until it has
 * run they give an empty list and -1 for both numbers.
 */
#include "player/foundation/lists/word_converters.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

namespace kav::foundation {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes above 127 can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return lower;
}

// The numbers index into the list, so the two are replaced together under the mutex.
struct Installed {
    std::mutex mutex;
    std::vector<ImportConverter> converters;
    WordImportConverterIndexes indexes;
};

Installed& Shared() {
    static Installed installed;
    return installed;
}

}  // namespace

WordImportConverterIndexes FindWordImportConverters(std::span<const ImportConverter> converters) {
    WordImportConverterIndexes indexes;
    for (size_t i = 0; i < converters.size(); ++i) {
        const std::string filter = Lower(converters[i].filter);
        const std::string& name = converters[i].name;
        // The test for a negative index keeps the first match; later ones do not replace it.
        if (indexes.doc < 0 && filter == "*.doc" && name.find("Word 97-2003") != std::string::npos)
            indexes.doc = static_cast<int>(i);
        if (indexes.docx < 0 && filter == "*.docx" && name.find("Word 2007") != std::string::npos)
            indexes.docx = static_cast<int>(i);
    }
    return indexes;
}

std::filesystem::path FindProgramOnPath(std::string_view program, std::string_view searchPath) {
    size_t start = 0;
    // For "/a::/b" the entries end at 2, 3 and 6: "/a", an empty one that is skipped, and "/b".
    // Start then becomes 7, past the size of 6, and the loop ends.
    while (start <= searchPath.size()) {
        const size_t end = std::min(searchPath.find(':', start), searchPath.size());
        const std::string_view folder = searchPath.substr(start, end - start);
        if (!folder.empty()) {
            const std::filesystem::path candidate = std::filesystem::path(folder) / program;
            std::error_code ec;
            // The error code form keeps an unreadable or missing folder from throwing; the search
            // just goes on.
            if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

std::vector<ImportConverter> InstalledImportConverters(std::string_view searchPath) {
    std::filesystem::path office = FindProgramOnPath("soffice", searchPath);
    // "soffice" is looked for in all folders first, so it wins over a "libreoffice" in an earlier
    // folder.
    if (office.empty()) office = FindProgramOnPath("libreoffice", searchPath);
    if (office.empty()) return {};
    return {ImportConverter{"Word 97-2003 (LibreOffice)", "*.doc", office},
            ImportConverter{"Word 2007 (LibreOffice)", "*.docx", office}};
}

void FindWordImportConverters() {
    const char* path = std::getenv("PATH");
    std::vector<ImportConverter> converters = InstalledImportConverters(path ? path : "");
    // The search and the numbering run before the lock is taken, so readers don't wait for the
    // disk, and before the list is moved away.
    const WordImportConverterIndexes indexes = FindWordImportConverters(converters);
    std::lock_guard lock(Shared().mutex);
    Shared().converters = std::move(converters);
    Shared().indexes = indexes;
}

WordImportConverterIndexes WordImportConverters() {
    std::lock_guard lock(Shared().mutex);
    return Shared().indexes;
}

std::vector<ImportConverter> ImportConverters() {
    std::lock_guard lock(Shared().mutex);
    return Shared().converters;
}

}  // namespace kav::foundation

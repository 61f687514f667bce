/*
 * Checks how Word converters are chosen from a list, how the office program is found on a search
 * path, and how the program-wide result follows from both. The first two tests use made-up lists
 * and temporary folders; the last one uses the real PATH of the machine.
 */
#include "player/foundation/lists/word_converters.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

TEST(WordConverters, FindsTheFirstMatchingDocAndDocxConverters) {
    struct Case {
        const char* name;
        std::vector<ImportConverter> converters;
        WordImportConverterIndexes indexes;
    };
    // In "capital filters" the RTF entry takes index 0, so the docx converter is 1 and the doc
    // converter 2, giving {2, 1}. Filters match in any case but only as a whole, while names must
    // hold the words in exact case.
    const Case cases[] = {
        {"none installed", {}, {-1, -1}},
        {"both", {{"Word 97-2003 & 6.0", "*.doc", {}}, {"Word 2007", "*.docx", {}}}, {0, 1}},
        {"capital filters",
         {{"RTF", "*.rtf", {}}, {"Word 2007 files", "*.DOCX", {}}, {"My Word 97-2003", "*.Doc", {}}},
         {2, 1}},
        {"first one wins", {{"Word 97-2003 A", "*.doc", {}}, {"Word 97-2003 B", "*.doc", {}}}, {0, -1}},
        {"filter must be equal",
         {{"Word 97-2003", "*.doc;*.dot", {}}, {"Word 2007", "*.docm", {}}},
         {-1, -1}},
        {"name must hold the words", {{"Word 97", "*.doc", {}}, {"word 2007", "*.docx", {}}}, {-1, -1}},
        {"filter decides the kind", {{"Word 2007", "*.doc", {}}, {"Word 97-2003", "*.docx", {}}}, {-1, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindWordImportConverters(c.converters), c.indexes) << c.name;
}

// Replaces the file's permissions: owner_read alone leaves no execute bit, so the search must pass
// the file over.
void MakeFile(const std::filesystem::path& file, bool executable) {
    kav::testing::WriteFileText(file, "#!/bin/sh\n");
    std::filesystem::permissions(
        file, executable ? std::filesystem::perms::owner_all : std::filesystem::perms::owner_read);
}

TEST(WordConverters, OfficeProgramOnThePathGivesBothConverters) {
    kav::testing::TempDir first;
    kav::testing::TempDir second;
    MakeFile(first / "soffice", false);  // not executable: skipped
    MakeFile(second / "soffice", true);
    // The double colon puts an empty entry between the two folders, which the search must step
    // over.
    const std::string path = first.path().string() + "::" + second.path().string();
    EXPECT_EQ(FindProgramOnPath("soffice", path), second / "soffice");
    EXPECT_TRUE(FindProgramOnPath("libreoffice", path).empty());

    const auto converters = InstalledImportConverters(path);
    ASSERT_EQ(converters.size(), 2u);
    EXPECT_EQ(converters[0].program, second / "soffice");
    EXPECT_EQ(FindWordImportConverters(converters), (WordImportConverterIndexes{0, 1}));

    // With only "libreoffice" present the second program name is tried, and again yields both
    // converters.
    kav::testing::TempDir other;
    MakeFile(other / "libreoffice", true);
    EXPECT_EQ(InstalledImportConverters(other.path().string()).size(), 2u);
    EXPECT_TRUE(InstalledImportConverters(first.path().string()).empty());
    EXPECT_TRUE(InstalledImportConverters("").empty());
}

TEST(WordConverters, ProgramWideNumbersFollowTheInstalledConverters) {
    FindWordImportConverters();
    const auto installed = ImportConverters();
    EXPECT_EQ(WordImportConverters(), FindWordImportConverters(installed));
    // Holds with or without an office program, because the lookup yields either both converters or
    // none.
    EXPECT_EQ(installed.empty(), WordImportConverters() == (WordImportConverterIndexes{-1, -1}));
}

}  // namespace
}  // namespace kav::foundation

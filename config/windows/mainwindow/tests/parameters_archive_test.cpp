// The parameters archive: what it holds, reading it back, and the names it will not extract.
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include <fstream>
#include <string>

#include "config/model/common/files.h"
#include "config/windows/mainwindow/parameters_archive.h"
#include "testing/temp_program_folder.h"

namespace kav::cfgwin {
namespace {

namespace fs = std::filesystem;

// Parent folders are made first, since an ofstream does not create them. The stream is a
// temporary, so the file is flushed and closed when the statement ends and can be read at once.
void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The marker text makes an unreadable file differ from an empty one in a failed comparison.
std::string ReadText(const fs::path& file) {
    const auto bytes = cfg::ReadFileBytes(file);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

// A 7z archive with the given names and texts, written the way another tool would.
void WriteRaw7z(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& items) {
    archive* a = archive_write_new();
    archive_write_set_format_7zip(a);
    // A failed ASSERT leaves only this helper, not the calling test, which would then go on
    // without a complete archive.
    ASSERT_EQ(archive_write_open_filename(a, file.c_str()), ARCHIVE_OK);
    for (const auto& [name, text] : items) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, name.c_str());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        // The size belongs to the header, so it has to be set before archive_write_header, and the
        // data that follows must have the same length.
        archive_entry_set_size(e, static_cast<la_int64_t>(text.size()));
        archive_write_header(a, e);
        archive_write_data(a, text.data(), text.size());
        archive_entry_free(e);
    }
    // Closing completes the 7z file, whose directory is written last; only then can it be opened
    // for reading.
    archive_write_close(a);
    archive_write_free(a);
}

// The folder mixes files to keep with files to skip. Under Config the ".sc" files are taken at any
// depth shown and in either case, while the ini file stays out; under SmartScan even "QuickScan",
// which has no extension, is taken. Firmware is not archived.
TEST(ParametersArchiveTest, HoldsTheConfigurationFilesAndTheScanLibraryAndReadsBack) {
    kav::testing::TempDir home;
    WriteText(home.path() / "Config" / "ScreenList.sc", "{\"a\":1}");
    WriteText(home.path() / "Config" / "old" / "Other.SC", "other");
    WriteText(home.path() / "Config" / "SysSetup.ini", "[x]");
    WriteText(home.path() / "SmartScan" / "Full Color" / "16_0.sc", "scan");
    WriteText(home.path() / "SmartScan" / "QuickScan", "quick");
    WriteText(home.path() / "Firmware" / "f.bin", "fw");
    std::string error;
    const fs::path file = home.path() / "out.rsc";
    ASSERT_TRUE(WriteParametersArchive(file, home.path(), error)) << error;

    const auto entries = ReadParametersArchive(file, error);
    ASSERT_TRUE(entries) << error;
    std::vector<std::string> names;
    for (const auto& e : *entries)
        names.push_back(e.name);
    // The comparison covers order as well as content, and names use forward slashes relative to
    // the program folder.
    EXPECT_EQ(names, (std::vector<std::string>{"Config/ScreenList.sc", "Config/old/Other.SC",
                                               "SmartScan/Full Color/16_0.sc", "SmartScan/QuickScan"}));

    // Extraction goes to a second, empty folder, so the texts read back cannot be the originals.
    kav::testing::TempDir other;
    ASSERT_TRUE(ExtractParametersArchive(*entries, other.path()));
    EXPECT_EQ(ReadText(other.path() / "Config" / "ScreenList.sc"), "{\"a\":1}");
    EXPECT_EQ(ReadText(other.path() / "SmartScan" / "Full Color" / "16_0.sc"), "scan");
    EXPECT_FALSE(fs::exists(other.path() / "Config" / "SysSetup.ini"));
}

TEST(ParametersArchiveTest, ItemsThatWouldLeaveTheTwoFoldersAreLeftOut) {
    struct Case {
        const char* item;
        const char* name;  // nullptr: left out
    };
    // Accepted names get forward slashes and the standard spelling of the top folder:
    // "SMARTSCAN\Two Color\8_0.sc" becomes "SmartScan/Two Color/8_0.sc". Refused are a parent
    // step, an absolute path, a drive letter, a bare file or folder name, an empty path part and a
    // foreign top folder.
    for (const Case& c :
         {Case{"Config\\ScreenList.sc", "Config/ScreenList.sc"},
          Case{"config/ScreenList.sc", "Config/ScreenList.sc"},
          Case{"SMARTSCAN\\Two Color\\8_0.sc", "SmartScan/Two Color/8_0.sc"},
          Case{"Config/../libtunora.so", nullptr}, Case{"/etc/passwd", nullptr},
          Case{"C:\\Config\\x.sc", nullptr}, Case{"libtunora.so", nullptr}, Case{"Config", nullptr},
          Case{"Config//x.sc", nullptr}, Case{"Other/x.sc", nullptr}}) {
        const auto name = SafeEntryName(c.item);
        if (c.name == nullptr) {
            EXPECT_FALSE(name) << c.item;
        } else {
            // value_or turns an unexpected refusal into a readable mismatch instead of an access
            // to an empty optional.
            EXPECT_EQ(name.value_or("<none>"), c.name) << c.item;
        }
    }
    kav::testing::TempDir home;
    const fs::path file = home.path() / "mixed.rsc";
    // One bad name does not fail the archive: reading succeeds and gives only the good item,
    // already with its slash converted.
    WriteRaw7z(file, {{"Config\\ScreenList.sc", "ok"}, {"Config/../evil.so", "bad"}});
    std::string error;
    const auto entries = ReadParametersArchive(file, error);
    ASSERT_TRUE(entries) << error;
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ((*entries)[0].name, "Config/ScreenList.sc");
}

TEST(ParametersArchiveTest, AFileThatIsNoArchiveIsRefused) {
    kav::testing::TempDir home;
    WriteText(home.path() / "plain.rsc", "not an archive at all");
    std::string error;
    EXPECT_FALSE(ReadParametersArchive(home.path() / "plain.rsc", error));
    EXPECT_FALSE(error.empty());
    // Only the result is checked here, because error may still hold the text of the call before.
    EXPECT_FALSE(ReadParametersArchive(home.path() / "missing.rsc", error));
}

}  // namespace
}  // namespace kav::cfgwin

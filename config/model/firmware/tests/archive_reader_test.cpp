/*
 * Tests the archive reader on small packages built in memory, some loaded directly as bytes and
 * others written to a temporary folder first. The extension selects the candidate formats, and
 * loading tries only those, or every format when the extension is unknown. Listing and extraction
 * then work on the loaded archive, with backslashes between folders whatever the archive stored.
 * Listing also moves a current folder kept in the reader, so the order of the listing calls
 * matters.
 */
#include "config/model/firmware/archive_reader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "config/model/firmware/tests/archive_fixtures.h"
#include "testing/temp_program_folder.h"

namespace kav::cfg {
namespace {

using Strings = std::vector<std::string>;
using test::ArchiveMember;

// One folder with one file beside two root files, enough to tell root items from nested ones. The
// listings below expect this order.
const std::vector<ArchiveMember> kPackage = {
    {"RFCG_config.xml", "<Root_Fcg><Factory_List/></Root_Fcg>"},
    {"a.fcg", "image a"},
    {"sub/", ""},
    {"sub/b.fcg", "image b"},
};

void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    // Binary mode keeps Windows from turning 0x0A bytes into two bytes and damaging the archive.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(ArchiveFormats, ExtensionTable) {
    struct Case {
        const char* ext;
        std::vector<TD7zFileType> types;
    };
    // Some extensions map to several formats, as ".EXE" does. The last two rows give the empty
    // set: ".BIN" is unknown, and ".rar" shows that the lookup itself expects upper case.
    const Case cases[] = {
        {".ZIP", {dftZip}},
        {".XPI", {dftZip}},
        {".TBZ", {dftBZ2}},
        {".RFCG", {dftRar}},
        {".R00", {dftRar}},
        {".TAZ", {dftZ}},
        {".LHA", {dftLzh}},
        {".7Z", {dft7z}},
        {".EXE", {dftNsis, dftPe}},
        {".ISO", {dftUdf, dftIso}},
        {".SYS", {dftPe}},
        {".CD", {dftHfs}},
        {".PPT", {dftCompound}},
        {".SWM", {dftWim}},
        {".LIT", {dftChm}},
        {".001", {dftSplit}},
        {".DEB", {dftDeb}},
        {".TPZ", {dftGZip}},
        {".TAR", {dftTar}},
        {".LZMA86", {dftLzma}},
        {".BIN", {}},
        {".rar", {}},
    };
    for (const auto& c : cases) {
        // The result is a set, so the order of the types in a row does not matter.
        TD7zFileTypes expected;
        for (auto t : c.types)
            expected.set(static_cast<std::size_t>(t));
        EXPECT_EQ(FileTypesFromExtension(c.ext), expected) << c.ext;
    }
}

// An empty path matches a nested item, the root path only items without a folder, and a folder
// path only its direct children: "sub\x\b.fcg" is not in "sub\".
TEST(ArchiveFormats, ItemInPath) {
    EXPECT_TRUE(IsItemInPath("", "a\\b"));
    EXPECT_TRUE(IsItemInPath(kArchiveRoot, "a.fcg"));
    EXPECT_FALSE(IsItemInPath(kArchiveRoot, "sub\\b.fcg"));
    EXPECT_TRUE(IsItemInPath("sub\\", "sub\\b.fcg"));
    EXPECT_FALSE(IsItemInPath("sub\\", "sub\\x\\b.fcg"));
    EXPECT_FALSE(IsItemInPath("sub\\", "other\\b.fcg"));
}

TEST(ArchiveReader, RarPackageListsItsFoldersAndFiles) {
    TD7zipFile file;
    ASSERT_TRUE(file.LoadFromBytes(test::MakeStoredRar(kPackage), FileTypesFromExtension(".RFCG")))
        << file.LastError();
    // The second argument picks the kind: 1 for files, 2 for folders, 0 for both.
    EXPECT_EQ(file.GetItems(file.GetCurrentDir(), 1), (Strings{"RFCG_config.xml", "a.fcg"}));
    EXPECT_EQ(file.GetItems(file.GetCurrentDir(), 2), (Strings{"sub"}));
    // Listing "sub" also makes it the current folder, as the next check shows, and adds "." and
    // "..". Listing ".." then returns to the root, where these two are absent.
    EXPECT_EQ(file.GetItems("sub", 0), (Strings{".", "..", "sub\\b.fcg"}));
    EXPECT_EQ(file.GetCurrentDir(), "sub\\");
    EXPECT_EQ(file.GetItems("..", 0), (Strings{"RFCG_config.xml", "a.fcg", "sub"}));
    EXPECT_EQ(file.GetCurrentDir(), std::string(kArchiveRoot));

    std::vector<uint8_t> xml;
    // Item names are matched without regard to case, in the folder part as well.
    ASSERT_TRUE(file.ExtractItemToBytes("rfcg_CONFIG.XML", xml));
    EXPECT_EQ(std::string(xml.begin(), xml.end()), kPackage[0].data);
    ASSERT_TRUE(file.ExtractItemToBytes("SUB\\B.fcg", xml));
    EXPECT_EQ(std::string(xml.begin(), xml.end()), "image b");
    EXPECT_FALSE(file.ExtractItemToBytes("missing.fcg", xml));

    EXPECT_TRUE(file.FileExists("a.fcg"));
    // Files and folders are kept apart: neither query answers for the other kind, while a trailing
    // backslash on a folder makes no difference.
    EXPECT_FALSE(file.FileExists("sub"));
    EXPECT_TRUE(file.DirectoryExists("sub"));
    EXPECT_TRUE(file.DirectoryExists("sub\\"));
    EXPECT_FALSE(file.DirectoryExists("a.fcg"));
}

// The same extension must cover both RAR generations. The fixture stores "sub/b.fcg" with a slash
// here, yet the item is asked for with a backslash.
TEST(ArchiveReader, Rar5PackageOpensAsWell) {
    TD7zipFile file;
    ASSERT_TRUE(file.LoadFromBytes(test::MakeStoredRar5(kPackage), FileTypesFromExtension(".RFCG")))
        << file.LastError();
    EXPECT_EQ(file.GetItems(file.GetCurrentDir(), 0), (Strings{"RFCG_config.xml", "a.fcg", "sub"}));
    std::vector<uint8_t> image;
    ASSERT_TRUE(file.ExtractItemToBytes("sub\\b.fcg", image));
    EXPECT_EQ(std::string(image.begin(), image.end()), "image b");
    EXPECT_TRUE(file.DirectoryExists("sub"));
}

TEST(ArchiveReader, TheExtensionChoosesTheFormats) {
    kav::testing::TempDir dir;
    WriteBytes(dir.path() / "pack.rfcg", test::MakeStoredRar(kPackage));
    WriteBytes(dir.path() / "seven.rfcg", test::MakeArchive("7zip", kPackage));
    WriteBytes(dir.path() / "seven.7z", test::MakeArchive("7zip", kPackage));
    WriteBytes(dir.path() / "zipped.Zip", test::MakeArchive("zip", kPackage));
    WriteBytes(dir.path() / "zipped.unknown", test::MakeArchive("zip", kPackage));
    WriteBytes(dir.path() / "tarred.gz", test::MakeArchive("pax", kPackage));

    TD7zipFile file;
    EXPECT_TRUE(file.LoadFromFile(dir.path() / "pack.rfcg"));
    EXPECT_FALSE(file.LoadFromFile(dir.path() / "seven.rfcg")) << "only the RAR reader is tried";
    // A failed load also drops the archive opened before it, so "a.fcg" from pack.rfcg is no
    // longer found.
    EXPECT_FALSE(file.Loaded());
    EXPECT_FALSE(file.FileExists("a.fcg"));
    EXPECT_TRUE(file.LoadFromFile(dir.path() / "seven.7z"));
    EXPECT_TRUE(file.FileExists("a.fcg"));
    EXPECT_TRUE(file.LoadFromFile(dir.path() / "zipped.Zip"));
    EXPECT_TRUE(file.LoadFromFile(dir.path() / "zipped.unknown")) << "every format is tried";
    EXPECT_FALSE(file.LoadFromFile(dir.path() / "tarred.gz")) << "a plain tar is no gzip stream";
    EXPECT_FALSE(file.LoadFromFile(dir.path() / "none.rfcg"));
}

TEST(ArchiveReader, EncryptedRarIsRefusedWithAClearMessage) {
    TD7zipFile file;
    // The fixture marks the files as encrypted but leaves the headers readable. The load itself
    // already fails, before any extraction is tried.
    EXPECT_FALSE(file.LoadFromBytes(test::MakeStoredRar(kPackage, true), dftRar));
    EXPECT_NE(file.LastError().find("encrypted"), std::string::npos) << file.LastError();
    EXPECT_FALSE(file.Loaded());
}

TEST(ArchiveReader, RootFilesAreExtractedAndNamesCannotLeaveTheFolder) {
    kav::testing::TempDir dir;
    const auto target = dir.path() / "rfcg";
    std::filesystem::create_directories(target);
    TD7zipFile file;
    ASSERT_TRUE(file.LoadFromBytes(
        test::MakeStoredRar({{"ok.fcg", "fine"}, {"../evil.fcg", "bad"}, {"..", "x"}}), dftRar));
    // The result is false although "ok.fcg" is written, so a caller cannot take false to mean that
    // the folder is untouched.
    EXPECT_FALSE(file.ExtractRootFilesTo(target));
    EXPECT_TRUE(std::filesystem::exists(target / "ok.fcg"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "evil.fcg"));
    // Exactly one entry in the target shows that ".." left nothing there under another name
    // either.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(target), std::filesystem::directory_iterator()), 1);

    // Loading again replaces the earlier archive in the same object; the target still holds
    // "ok.fcg".
    ASSERT_TRUE(file.LoadFromBytes(test::MakeStoredRar(kPackage), dftRar));
    EXPECT_TRUE(file.ExtractRootFilesTo(target));
    EXPECT_TRUE(std::filesystem::exists(target / "RFCG_config.xml"));
    // "b.fcg" lies in "sub", so it is skipped and not flattened into the target.
    EXPECT_FALSE(std::filesystem::exists(target / "b.fcg"));
}

}  // namespace
}  // namespace kav::cfg

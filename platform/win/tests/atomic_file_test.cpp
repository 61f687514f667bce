#include "platform/win/atomic_file.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "testing/temp_program_folder.h"

namespace kav::win {
namespace {

using kav::testing::ReadFileText;
using kav::testing::TempDir;
using kav::testing::WriteFileText;

size_t FilesIn(const std::filesystem::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++n;
    return n;
}

TEST(AtomicFile, ReplacesTheTarget) {
    TempDir dir;
    WriteFileText(dir / "project.qy", "old");
    WriteFileAtomically(dir / "project.qy", std::string_view("new content"));
    EXPECT_EQ(ReadFileText(dir / "project.qy"), "new content");
    EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(AtomicFile, InterruptedWriteLeavesTheOldFileIntact) {
    TempDir dir;
    WriteFileText(dir / "project.qy", "the user's work");
    try {
        AtomicFileWriter writer(dir / "project.qy");
        writer.Write(std::string_view("half of the new"));
        throw std::runtime_error("crash while writing");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ReadFileText(dir / "project.qy"), "the user's work");
    EXPECT_EQ(FilesIn(dir.path()), 1u) << "the temporary file must be removed";
}

TEST(AtomicFile, TemporaryFileIsBesideTheTarget) {
    TempDir dir;
    AtomicFileWriter writer(dir / "a.ini");
    EXPECT_EQ(writer.temporaryPath().parent_path(), dir.path());
    writer.Write(std::string_view("x"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.ini"));
    writer.Commit();
    EXPECT_EQ(ReadFileText(dir / "a.ini"), "x");
}

TEST(AtomicFile, MissingFolderIsAnError) {
    TempDir dir;
    EXPECT_THROW(WriteFileAtomically(dir / "no" / "such" / "file", std::string_view("x")), std::system_error);
}

TEST(AtomicFile, ModeIsApplied) {
    TempDir dir;
    {
        AtomicFileWriter writer(dir / "key",
                                std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        writer.Write(std::string_view("secret"));
        writer.Commit();
    }
    auto perms = std::filesystem::status(dir / "key").permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
}  // namespace kav::win

/*
 * Checks that a save is all or nothing: content goes to a temporary beside the target, and Commit
 * puts it in the target's place. A writer destroyed before Commit must leave the old file as it
 * was and take its temporary with it. WriteFileAtomically does the whole round in one call. The
 * tests also cover permission bits and temporaries left behind by a process that died while
 * saving.
 */
#include "platform/win/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/temp_program_folder.h"

namespace kav::win {
namespace {

using kav::testing::ReadFileText;
using kav::testing::TempDir;
using kav::testing::WriteFileText;

// Counts directory entries of every kind, so a forgotten temporary shows as 2 where the target
// alone gives 1.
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
        // Unwinding destroys the writer before Commit is reached, which is the path that must drop
        // the temporary.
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
    // The target must not appear before Commit, even though data has been written.
    EXPECT_FALSE(std::filesystem::exists(dir / "a.ini"));
    writer.Commit();
    EXPECT_EQ(ReadFileText(dir / "a.ini"), "x");
}

TEST(AtomicFile, MissingFolderIsAnError) {
    TempDir dir;
    // Neither parent folder exists, and the save must report that by throwing rather than create
    // them.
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
    // The mask keeps the nine read, write and execute bits, here 0600, and leaves out set-user-ID,
    // set-group-ID and sticky.
    EXPECT_EQ(perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A save whose process is killed leaves its temporary behind; the next save in the folder removes it,
// and only it: a living writer's temporary and other files stay.
TEST(AtomicFile, TemporariesOfKilledSavesGoWithTheNextSave) {
    TempDir dir;
    // A real second process is needed, since the leftover must belong to a writer that is no
    // longer running. The child has to end inside its branch, or it would go on to run the
    // parent's checks too.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFileWriter writer(dir / "page.pack");
        writer.Write(std::string_view("half a page pack"));
        ::_exit(0);  // as if killed: no destructor runs
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The one file is the child's temporary: page.pack was never committed. This proves there is
    // something for the next save to remove.
    ASSERT_EQ(FilesIn(dir.path()), 1u);
    // Two bystanders whose names also contain ".tmp-", with suffixes of three and seven
    // characters; the clean-up must not match them.
    WriteFileText(dir / "notes.tmp-old", "not ours");
    WriteFileText(dir / "notes.tmp-abcdefg", "not ours");
    // Stays open across the save below, so its temporary belongs to a running process and must
    // survive.
    AtomicFileWriter living(dir / "other.qy");
    living.Write(std::string_view("in progress"));

    WriteFileAtomically(dir / "project.qy", std::string_view("saved"));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename());
    // Directory order is unspecified, so the names are sorted before they are checked by position.
    std::sort(names.begin(), names.end());
    // Five files would remain without the clean-up: the child's leftover, two notes, the living
    // temporary and project.qy. Four means that the leftover has gone.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "notes.tmp-abcdefg");
    EXPECT_EQ(names[1], "notes.tmp-old");
    EXPECT_EQ(names[2], living.temporaryPath().filename());
    EXPECT_EQ(names[3], "project.qy");
    living.Commit();
    EXPECT_EQ(ReadFileText(dir / "other.qy"), "in progress");
}

TEST(AtomicFile, TheTargetKeepsItsMode) {
    TempDir dir;
    // One mode is tighter and the other looser than the 0644 a fresh file gets, so a fixed mode
    // could not pass both rounds.
    for (const auto mode : {std::filesystem::perms(0600), std::filesystem::perms(0664)}) {
        WriteFileText(dir / "ScreenList.sc", "old");
        // Set explicitly because the umask may strip bits when a file is created.
        std::filesystem::permissions(dir / "ScreenList.sc", mode);
        WriteFileAtomically(dir / "ScreenList.sc", std::string_view("new"));
        EXPECT_EQ(std::filesystem::status(dir / "ScreenList.sc").permissions() & std::filesystem::perms::all,
                  mode);
    }
    // With no earlier file there is no mode to keep, so the default applies.
    WriteFileAtomically(dir / "fresh.ini", std::string_view("x"));
    EXPECT_EQ(std::filesystem::status(dir / "fresh.ini").permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0644));
}

}  // namespace
}  // namespace kav::win

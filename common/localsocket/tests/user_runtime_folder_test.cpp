/*
 * Steers the choice of the socket folder through XDG_RUNTIME_DIR and HOME, both pointed into a
 * temporary folder. Modes, links and owners are staged on disk, then the returned paths are
 * compared. The environment belongs to the whole process, so ScopedEnv restores each variable when
 * its scope ends.
 */
#include "common/localsocket/user_runtime_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "testing/temp_program_folder.h"

namespace kav::common {
namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied because the pointer from getenv may not survive the setenv
        // below. The name is kept as a bare pointer and must outlive the object.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that was not set before is removed again, not left behind as an empty one.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserRuntimeFolder, ThePrivateRuntimeFolderIsUsedElseOneInTheHomeFolder) {
    kav::testing::TempDir dir;
    const auto runtime = dir / "runtime";
    std::filesystem::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    const ScopedEnv home("HOME", (dir / "home").string());
    {
        const ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.string());
        EXPECT_EQ(UserRuntimeFolder(), runtime);
        EXPECT_EQ(LocalSocketPath("kavrinova:42"), (runtime / "kavrinova:42").string());
    }
    // A runtime folder others may enter, a relative one, or none at all: the home folder's.
    ::chmod(runtime.c_str(), 0777);
    // The first pass has to make the home folder's `run`; the later passes find it there and must
    // accept it.
    for (const std::optional<std::string>& value :
         {std::optional<std::string>(runtime.string()), std::optional<std::string>("relative"),
          std::optional<std::string>()}) {
        const ScopedEnv xdg("XDG_RUNTIME_DIR", value);
        const auto folder = dir / "home" / ".cache" / "kavrinova" / "run";
        EXPECT_EQ(UserRuntimeFolder(), folder);
        struct stat st {};
        ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}

TEST(UserRuntimeFolder, AFolderThatIsALinkOrOpenToOthersIsNeverUsed) {
    kav::testing::TempDir dir;
    const ScopedEnv xdg("XDG_RUNTIME_DIR", std::nullopt);
    const ScopedEnv home("HOME", (dir / "home").string());
    std::filesystem::create_directories(dir / "home" / ".cache" / "kavrinova");
    std::filesystem::create_directories(dir / "elsewhere");
    // The link leads to a folder of the same user, so a check that followed links could take it
    // for a proper one.
    std::filesystem::create_directory_symlink(dir / "elsewhere",
                                              dir / "home" / ".cache" / "kavrinova" / "run");
    EXPECT_TRUE(UserRuntimeFolder().empty());
    EXPECT_TRUE(LocalSocketPath("kavrinova:1").empty());
    // A path is kept as it is; a name too long for a socket gives nothing.
    EXPECT_EQ(LocalSocketPath("/some/where/sock"), "/some/where/sock");
    // This removes the link itself, not its target, and clears the name for the real folder made
    // below.
    std::filesystem::remove(dir / "home" / ".cache" / "kavrinova" / "run");
    // A folder another user made first (only root can stage that here).
    if (::geteuid() == 0) {
        const auto run = dir / "home" / ".cache" / "kavrinova" / "run";
        std::filesystem::create_directory(run);
        ::chmod(run.c_str(), 0700);
        // The mode is already 0700, so only the owner check can turn this folder down.
        ASSERT_EQ(::chown(run.c_str(), 65534, 65534), 0);
        EXPECT_TRUE(UserRuntimeFolder().empty());
        std::filesystem::remove(run);
    }
    // With a usable folder again, this refusal comes from the length alone; the short name below
    // shows that the folder works.
    EXPECT_TRUE(LocalSocketPath(std::string(200, 'n')).empty());
    EXPECT_FALSE(LocalSocketPath("short").empty());
}

}  // namespace
}  // namespace kav::common

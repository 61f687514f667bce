#pragma once
// A stand-in for the shared temporary folder (/tmp): open to every user and keeping their files apart
// (mode 1777), in a folder every user may pass through, for tests of what one local user can do to
// another's files there.
#include <cstdlib>
#include <filesystem>

#include "testing/temp_program_folder.h"

namespace kav::testing {

class SharedTempFolder {
  public:
    SharedTempFolder() {
        std::filesystem::permissions(top_.path(), std::filesystem::perms(0755));
        std::filesystem::create_directories(path_);
        std::filesystem::permissions(path_, std::filesystem::perms(01777));
    }

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

    // For a child process: a start as if from a service without HOME, KAVRINOVA_HOME or XDG_DATA_HOME,
    // with this folder as its temporary folder.
    void StartWithoutHome() const {
        ::unsetenv("HOME");
        ::unsetenv("KAVRINOVA_HOME");
        ::unsetenv("XDG_DATA_HOME");
        ::setenv("TMPDIR", path_.c_str(), 1);
    }

  private:
    TempDir top_;
    std::filesystem::path path_ = top_ / "tmp";
};

}  // namespace kav::testing

#pragma once
// The program folder and the device tree a loaded configuration library works in: two temporary
// folders named in the environment while they live, as a host's installation names them.
#include <cstdlib>
#include <filesystem>

#include "testing/temp_program_folder.h"

namespace kav::cfg::test {

class LibraryHome {
  public:
    LibraryHome() {
        setenv("KAVRINOVA_HOME", home_.path().c_str(), 1);
        setenv("KAVRINOVA_DEVICE_TREE", tree_.path().c_str(), 1);
    }
    LibraryHome(const LibraryHome&) = delete;
    LibraryHome& operator=(const LibraryHome&) = delete;
    ~LibraryHome() { unsetenv("KAVRINOVA_DEVICE_TREE"); }

    const std::filesystem::path& path() const { return home_.path(); }

  private:
    kav::testing::TempDir home_;
    kav::testing::TempDir tree_;
};

}  // namespace kav::cfg::test

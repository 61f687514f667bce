#pragma once
// One running capture sender per program folder: the first start holds a lock file named after the
// program's instance name; a later start finds it held and ends silently.
#include <QLockFile>
#include <filesystem>
#include <memory>
#include <string>

namespace kav::fencel {

inline constexpr const char* kInstanceName = "VADEV-CPPSCREEN";

class InstanceLock {
  public:
    // `runtimeFolder` holds the lock (default: the user's runtime folder).
    explicit InstanceLock(const std::filesystem::path& programFolder,
                          std::filesystem::path runtimeFolder = {});
    // True when this start holds the lock; a lock left by a process that is gone is taken over.
    bool Acquire();
    std::filesystem::path lockFile() const { return path_; }

  private:
    std::filesystem::path path_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace kav::fencel

#pragma once
// A fresh temporary program folder for one test: KAVRINOVA_HOME points at it while the object lives,
// and the folder with everything in it is removed afterwards.
#include <filesystem>
#include <optional>
#include <string>

namespace kav::testing {

class TempProgramFolder {
  public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

  private:
    std::filesystem::path path_;
    std::optional<std::string> previousHome_;
};

// A fresh temporary directory that is removed with everything in it when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

  private:
    std::filesystem::path path_;
};

// Reads a whole file as bytes in a string; empty when it cannot be read.
std::string ReadFileText(const std::filesystem::path& file);
// Writes a whole file (not atomically: fixtures only).
void WriteFileText(const std::filesystem::path& file, const std::string& text);

}  // namespace kav::testing

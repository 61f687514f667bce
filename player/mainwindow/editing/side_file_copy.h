#pragma once
// Copies of element side files for a paste, made all or nothing: every file is first written beside
// its target under a staging name, and only when all are written are they renamed into place. Both
// ends of every copy must lie inside one of the allowed folders (the program's work folders).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kav::mainwindow {

struct SideFileCopy {
    std::filesystem::path from;
    std::filesystem::path to;
};

class SideFileTransaction {
  public:
    explicit SideFileTransaction(std::vector<std::filesystem::path> allowedFolders);
    SideFileTransaction(const SideFileTransaction&) = delete;
    SideFileTransaction& operator=(const SideFileTransaction&) = delete;
    // Removes every staged file that was not committed.
    ~SideFileTransaction();

    // Stages the copies; a source that does not exist is skipped. On the first failure every file
    // staged so far is removed and the error names the file that failed.
    std::optional<std::string> Stage(const std::vector<SideFileCopy>& copies);
    // Renames the staged files into place; on a failure the files not yet placed are removed and the
    // error names the file.
    std::optional<std::string> Commit();
    // Removes the staged files.
    void Rollback();
    // Number of files staged (sources that existed).
    size_t StagedCount() const { return staged_.size(); }

  private:
    bool Inside(const std::filesystem::path& path) const;

    std::vector<std::filesystem::path> allowed_;
    std::vector<SideFileCopy> staged_;  // from = staging file, to = target
};

}  // namespace kav::mainwindow

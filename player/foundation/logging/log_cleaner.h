#pragma once
// Deleting old daily log files. Only files named "<program>_<yyyymmdd>.log" are ever touched: other
// files in the folder, folders and links stay, and so does a file that another writer holds open.
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/win/clock.h"

namespace kav::foundation {

// The date of a log file name ("Kavrinova_20240305.log" gives 20240305); nullopt for other names.
std::optional<int> LogFileDate(std::string_view fileName);

// True when a writer holds the file open (log writers keep a shared lock on their open file).
bool IsHeldByWriter(const std::filesystem::path& file);

// Deletes the log files below `folder` (subfolders included, links not followed) whose date plus
// `keepDays` is below `today` (both eight-digit numbers yyyymmdd, compared as numbers). Errors on
// one file are skipped. Returns the deleted files.
std::vector<std::filesystem::path> DeleteOldLogFiles(const std::filesystem::path& folder, int keepDays,
                                                     int today);

// The background clean-up: scans, deletes, then sleeps 300 ms on the clock, until its owner stops it.
class LogDeletionThread {
  public:
    LogDeletionThread(std::filesystem::path folder, int keepDays, kav::win::Clock& clock);
    // Stops the thread and waits for it.
    ~LogDeletionThread();
    LogDeletionThread(const LogDeletionThread&) = delete;
    LogDeletionThread& operator=(const LogDeletionThread&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    int keepDays() const { return keepDays_; }

  private:
    void Run(std::stop_token stop);

    std::filesystem::path folder_;
    int keepDays_;
    kav::win::Clock& clock_;
    std::jthread thread_;
};

}  // namespace kav::foundation

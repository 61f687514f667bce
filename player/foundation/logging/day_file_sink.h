#pragma once
// The log's file writer: one file per day, "<program>_<yyyymmdd>.log" in the log folder, switched to
// the new day's file at the first event of each day; optionally a background clean-up of old files.
#include <spdlog/sinks/base_sink.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/win/clock.h"
#include "player/foundation/logging/log_cleaner.h"

namespace kav::foundation {

class DayFileSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    // `programName` is the program file's name without extension; `defaultFolder` is used while no
    // "filePath" option is set.
    DayFileSink(kav::win::Clock& clock, std::string programName, std::filesystem::path defaultFolder);
    // Closes the file; stops and joins the clean-up thread.
    ~DayFileSink() override;

    // Appender options, applied under the writer's lock; an option with an empty value is ignored:
    // "append" (true/false), "fileName" (opens that file), "deleteFileDay" (days to keep, 10 when not a
    // number; starts the clean-up of the log folder), "filePath" (the log folder), "dayfilename"
    // ("true" in any case: switch to the current day's file).
    void SetOption(std::string_view name, std::string_view value);
    void SetLayout(std::string pattern, std::string dateFormat);

    // The open file ("" when none).
    std::filesystem::path FileName();
    // The file of the day of `time`.
    std::filesystem::path DayFileName(std::chrono::system_clock::time_point time);
    bool HasDeletionThread();

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override;

  private:
    std::filesystem::path Folder() const;
    std::filesystem::path DayFileNameLocked(std::chrono::system_clock::time_point time) const;
    void SwitchToCurrentDayFile();
    void OpenFile(const std::filesystem::path& file);
    void CloseFile();
    void ReportError(const std::string& what);

    kav::win::Clock& clock_;
    std::string programName_;
    std::filesystem::path defaultFolder_;
    bool FAppend = true;
    std::filesystem::path FFileName;
    std::filesystem::path FFilePath;
    std::string pattern_ = "%d %p - %m%n";
    std::string dateFormat_ = "yyyy.mm.dd hh:nn:ss.zzz";
    int fd_ = -1;
    bool errorReported_ = false;
    std::unique_ptr<LogDeletionThread> DelLogThread;
};

}  // namespace kav::foundation

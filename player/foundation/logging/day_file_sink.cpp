/*
 * Writes log lines straight to the current day's file and changes files when the date changes.
 * Each message passes through sink_it_, which first makes sure that the right file is open, then
 * formats the line and writes it without a buffer of its own. Options, layout, file state and the
 * clean-up thread are shared under the base sink's mutex; the private helpers expect it to be held
 * already. File errors never reach the logging code; the first one goes to stderr.
 */
#include "player/foundation/logging/day_file_sink.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "player/foundation/logging/log_line_format.h"

namespace kav::foundation {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Setting bit 0x20 turns an ASCII capital into its small letter, 'T' (0x54) into 't'
        // (0x74).
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    }
    return true;
}

std::optional<int> ParseDays(std::string_view text) {
    // At most six digits, so the sum stays within 999999 and cannot overflow; a longer number
    // counts as no number.
    if (text.empty() || text.size() > 6) return std::nullopt;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

DayFileSink::DayFileSink(kav::win::Clock& clock, std::string programName, std::filesystem::path defaultFolder)
    : clock_(clock), programName_(std::move(programName)), defaultFolder_(std::move(defaultFolder)) {}

DayFileSink::~DayFileSink() {
    std::unique_ptr<LogDeletionThread> thread;
    {
        std::lock_guard lock(mutex_);
        CloseFile();
        // Moved out under the lock but destroyed after it, because the join waits for a running
        // clean-up pass.
        thread = std::move(DelLogThread);
    }
    thread.reset();  // stops and joins outside the writer's lock
}

void DayFileSink::SetOption(std::string_view name, std::string_view value) {
    if (value.empty()) return;
    // Declared before the lock and so destroyed after it is released: joining the old thread does
    // not hold up writers.
    std::unique_ptr<LogDeletionThread> replaced;
    std::lock_guard lock(mutex_);
    // Any other value leaves the setting as it was.
    if (name == "append") {
        if (EqualsNoCase(value, "true") || value == "1") FAppend = true;
        if (EqualsNoCase(value, "false") || value == "0") FAppend = false;
    } else if (name == "fileName") {
        CloseFile();
        OpenFile(std::filesystem::path(std::string(value)));
    } else if (name == "deleteFileDay") {
        replaced = std::move(DelLogThread);
        // The thread copies the folder as it is now, so a "filePath" applied later does not reach
        // it.
        DelLogThread = std::make_unique<LogDeletionThread>(Folder(), ParseDays(value).value_or(10), clock_);
    } else if (name == "filePath") {
        std::string path(value);
        // Keeps the last character, so "/logs//" becomes "/logs" while "/" stays the root.
        while (path.size() > 1 && (path.back() == '\\' || path.back() == '/'))
            path.pop_back();
        FFilePath = path;
    } else if (name == "dayfilename") {
        if (EqualsNoCase(value, "true")) SwitchToCurrentDayFile();
    }
}

void DayFileSink::SetLayout(std::string pattern, std::string dateFormat) {
    std::lock_guard lock(mutex_);
    pattern_ = std::move(pattern);
    dateFormat_ = std::move(dateFormat);
}

std::filesystem::path DayFileSink::FileName() {
    std::lock_guard lock(mutex_);
    return FFileName;
}

std::filesystem::path DayFileSink::DayFileName(std::chrono::system_clock::time_point time) {
    std::lock_guard lock(mutex_);
    return DayFileNameLocked(time);
}

std::filesystem::path DayFileSink::DayFileNameLocked(std::chrono::system_clock::time_point time) const {
    char date[16];
    std::snprintf(date, sizeof date, "%08d", LocalDateNumber(time));
    return Folder() / (programName_ + "_" + date + ".log");
}

bool DayFileSink::HasDeletionThread() {
    std::lock_guard lock(mutex_);
    return DelLogThread != nullptr;
}

std::filesystem::path DayFileSink::Folder() const {
    return FFilePath.empty() ? defaultFolder_ : FFilePath;
}

void DayFileSink::SwitchToCurrentDayFile() {
    const std::filesystem::path day = DayFileNameLocked(clock_.Now());
    // After a failed open fd_ is still -1, so the next message tries again even though the name
    // matches.
    if (fd_ >= 0 && FFileName == day) return;
    CloseFile();
    OpenFile(day);
}

void DayFileSink::OpenFile(const std::filesystem::path& file) {
    FFileName = file;
    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec);
    // Every line goes to the file's end at the moment it is written, also when another process of the
    // same program folder (a second watchdog, say) writes the same day's file.
    int flags = O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC;
    // Without "append" every open empties the file. A folder that cannot be created is not
    // reported here but shows as a failed open below.
    if (!(FAppend && exists)) {
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        flags |= O_TRUNC;
    }
    fd_ = ::open(file.c_str(), flags, 0644);
    if (fd_ < 0) {
        ReportError("cannot open log file " + file.string() + ": " + std::strerror(errno));
        return;
    }
    // A shared lock marks the file as held by a writer, so that clean-up leaves it alone.
    ::flock(fd_, LOCK_SH | LOCK_NB);
}

void DayFileSink::CloseFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void DayFileSink::ReportError(const std::string& what) {
    // One report per sink, as a full disk would otherwise print a line for every message.
    if (errorReported_) return;
    errorReported_ = true;
    std::fprintf(stderr, "log: %s\n", what.c_str());
}

void DayFileSink::sink_it_(const spdlog::details::log_msg& msg) {
    // The base sink calls this with its mutex held, so the file cannot change during the write.
    SwitchToCurrentDayFile();
    if (fd_ < 0) return;
    const std::string line = FormatLogLine(pattern_, dateFormat_, clock_.Now(), LogLevelName(msg.level),
                                           std::string_view(msg.payload.data(), msg.payload.size()));
    const char* data = line.data();
    size_t left = line.size();
    // write may take only part of the line: with 50 of 80 bytes taken, the pointer moves on by 50
    // and 30 remain. An interrupted call is repeated; any other failure gives up the rest of the
    // line.
    while (left > 0) {
        ssize_t n = ::write(fd_, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ReportError("cannot write log file " + FFileName.string() + ": " + std::strerror(errno));
            return;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
}

// Nothing to do, since each line has already been handed to the system.
void DayFileSink::flush_() {}

}  // namespace kav::foundation

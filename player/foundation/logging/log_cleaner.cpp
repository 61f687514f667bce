/*
 * Deletes dated log files from a folder tree in the background. LogDeletionThread runs a pass,
 * pauses and repeats until it is stopped; a pass picks files by the date in their names, not by
 * their time stamps, and leaves those a writer holds. The writer's shared lock and the exclusive
 * lock tried here are what keep open log files in place.
 */
#include "player/foundation/logging/log_cleaner.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "player/foundation/logging/log_line_format.h"

namespace kav::foundation {

std::optional<int> LogFileDate(std::string_view name) {
    constexpr std::string_view ext = ".log";
    // The shortest name that fits is 14 characters, such as "a_20240131.log".
    if (name.size() < ext.size() + 10) return std::nullopt;
    std::string_view tail = name.substr(name.size() - ext.size());
    for (size_t i = 0; i < ext.size(); ++i) {
        if ((tail[i] | 0x20) != ext[i]) return std::nullopt;
    }
    std::string_view stem = name.substr(0, name.size() - ext.size());
    // The last underscore counts, so program names may hold some: "my_player_20240131.log" gives
    // 20240131.
    auto underscore = stem.rfind('_');
    if (underscore == std::string_view::npos || underscore == 0 || stem.size() - underscore - 1 != 8) {
        return std::nullopt;
    }
    int date = 0;
    for (char c : stem.substr(underscore + 1)) {
        if (c < '0' || c > '9') return std::nullopt;
        date = date * 10 + (c - '0');
    }
    return date;
}

bool IsHeldByWriter(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return true;  // cannot be opened: leave it alone
    // An exclusive lock is refused while any shared one exists. The lock gained here ends with the
    // close below.
    bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

std::vector<std::filesystem::path> DeleteOldLogFiles(const std::filesystem::path& folder, int keepDays,
                                                     int today) {
    namespace fs = std::filesystem;
    std::vector<fs::path> deleted;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) return deleted;
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::error_code typeError;
        // is_regular_file follows links, so links need their own test to be left out.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        auto date = LogFileDate(it->path().filename().string());
        if (!date || static_cast<long long>(*date) + keepDays >= today) continue;
        if (IsHeldByWriter(it->path())) continue;
        std::error_code removeError;
        // A file that cannot be removed is just not listed; the next pass meets it again.
        if (fs::remove(it->path(), removeError)) deleted.push_back(it->path());
    }
    return deleted;
}

LogDeletionThread::LogDeletionThread(std::filesystem::path folder, int keepDays, kav::win::Clock& clock)
    : folder_(std::move(folder)), keepDays_(keepDays), clock_(clock) {
    // Started in the body, after the members that Run reads have been set.
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

LogDeletionThread::~LogDeletionThread() {
    thread_.request_stop();
    // Waits for a running pass to finish, so destruction can take as long as one pass.
    if (thread_.joinable()) thread_.join();
}

void LogDeletionThread::Run(std::stop_token stop) {
    while (!stop.stop_requested()) {
        DeleteOldLogFiles(folder_, keepDays_, LocalDateNumber(clock_.Now()));
        // The stop token goes into the pause as well; a false result ends the loop.
        if (!clock_.SleepFor(std::chrono::milliseconds(300), stop)) break;
    }
}

}  // namespace kav::foundation

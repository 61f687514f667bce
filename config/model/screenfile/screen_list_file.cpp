/*
 * Moves the screen configuration between disk and the model objects. Loading checks in stages: the
 * file must be readable, its text must parse as JSON and its outer shape must fit before
 * ReadScreenListJson fills the model. A failure after the file was read ends in one recovery path
 * that keeps a copy, logs the reason and fills the model with the defaults. Saving builds the
 * complete JSON object first and only then touches the disk.
 */
#include "config/model/screenfile/screen_list_file.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/win/atomic_file.h"

namespace kav::cfg {

namespace fs = std::filesystem;

namespace {

// Reads the whole file with other writers shut out while it is open.
std::optional<std::string> ReadLocked(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    ::flock(fd, LOCK_SH);
    std::string text;
    char buf[65536];
    // One read may deliver less than the buffer holds, so the loop goes on until the end of the
    // file and appends just the n bytes received.
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

std::string Stamp(const kav::win::Clock& clock) {
    const std::time_t t = std::chrono::system_clock::to_time_t(clock.Now());
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Appends to the full name, so "ScreenList.sc" becomes "ScreenList.sc.damaged-" plus the stamp; a
// second copy within the same second replaces the first. The error_code form keeps a failed copy
// from throwing, so the caller still gets to load the defaults; the empty path tells it that no
// copy exists.
fs::path KeepDamagedCopy(const fs::path& file, const kav::win::Clock& clock) {
    fs::path backup = file;
    backup += ".damaged-" + Stamp(clock);
    std::error_code ec;
    fs::copy_file(file, backup, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        spdlog::error("screen configuration: cannot keep a copy of {}: {}", file.string(), ec.message());
        return {};
    }
    return backup;
}

// The outer shape every configuration file has: an object whose lists are lists. Anything else would
// load as the defaults and be overwritten by the next save.
bool LooksLikeAConfiguration(const ConfigJson& object) {
    if (!object.is_object()) return false;
    // An absent list passes, so "{}" counts as a configuration, but a list present as null or as
    // an object is refused.
    for (const char* list : {"Txcs", "Screens", "TimerSwitchs", "TimerBrights", "Qiv", "QIV_TaskLists"}) {
        const auto it = object.find(list);
        if (it != object.end() && !it->is_array()) return false;
    }
    return true;
}

}  // namespace

bool LoadJsonFile(const fs::path& file, std::optional<ConfigJson>& object) {
    object.reset();
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    const auto text = ReadLocked(file);
    if (!text) return false;
    object = ParseConfigJsonText(*text);
    return true;
}

bool SaveJsonFile(const fs::path& file, const ConfigJson& object) {
    const fs::path folder = file.parent_path();
    std::error_code ec;
    // A bare file name has an empty parent path and goes to the current folder, so there is
    // nothing to create.
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        if (!fs::create_directory(folder, ec) || ec) return false;
    }
    kav::win::WriteFileAtomically(file, WriteConfigJsonText(object));
    return true;
}

TScreenListLoadReport LoadScreenListFile(const fs::path& file, const TScreenListEnv& env,
                                         TScreenListModel& model) {
    TScreenListLoadReport report;
    const kav::win::Clock& clock = env.clock != nullptr ? *env.clock : kav::win::SystemClock();
    std::optional<ConfigJson> object;
    report.found = LoadJsonFile(file, object);
    if (report.found && !object) {
        report.error = "the file is not valid JSON";
    } else if (report.found && !LooksLikeAConfiguration(*object)) {
        report.error = "the file does not hold a screen configuration";
    } else {
        try {
            ReadScreenListJson(object ? &*object : nullptr, env, model);
            return report;
        } catch (const std::exception& e) {
            report.error = e.what();
        }
    }
    report.damaged = true;
    report.backup = KeepDamagedCopy(file, clock);
    spdlog::error(
        "screen configuration {} cannot be read ({}); kept as {}, the default configuration is used",
        file.string(), report.error, report.backup.string());
    // The failed attempt may have left half-filled objects in the model. This second call replaces
    // all three with new ones, so no value of the damaged file survives.
    ReadScreenListJson(nullptr, env, model);
    return report;
}

bool SaveScreenListFile(const fs::path& file, const TTx& tx, const Tqiv& qiv,
                        const kav::link::TCommunication& communication, const TScreenListEnv& env) {
    ConfigJson object;
    BuildScreenListJson(object, tx, qiv, communication, env);
    return SaveJsonFile(file, object);
}

}  // namespace kav::cfg

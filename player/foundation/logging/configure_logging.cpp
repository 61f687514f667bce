/*
 * Builds the program's logger from log4d-style properties and registers it with spdlog under its
 * fixed name. ConfigureLogging supplies the built-in text, program name and log folder;
 * ConfigureLoggingFrom turns each file appender named on the logger's line into a DayFileSink.
 * ProgramLogger then finds the logger through spdlog's registry, and ShutdownLogging takes it out
 * again. The sinks keep a reference to the clock, so the clock must outlive every holder of the
 * logger.
 */
#include "player/foundation/logging/configure_logging.h"

#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <stdexcept>
#include <vector>

#include "platform/win/program_folder.h"
#include "platform/win/resources.h"
#include "player/foundation/logging/day_file_sink.h"
#include "player/foundation/logging/log_properties.h"

namespace kav::foundation {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        c = static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
    return out;
}

// No value means that the word is not a level, which the caller takes as the name of an appender.
std::optional<spdlog::level::level_enum> LevelOf(std::string_view word) {
    const std::string w = Lower(word);
    if (w == "trace" || w == "all") return spdlog::level::trace;
    if (w == "debug") return spdlog::level::debug;
    if (w == "info") return spdlog::level::info;
    if (w == "warn") return spdlog::level::warn;
    if (w == "error") return spdlog::level::err;
    if (w == "fatal") return spdlog::level::critical;
    if (w == "off") return spdlog::level::off;
    return std::nullopt;
}

// Splits at commas, trims spaces and drops empty parts: "info, A,,B" gives "info", "A" and "B".
std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> parts;
    while (!text.empty()) {
        auto comma = text.find(',');
        std::string_view part = text.substr(0, comma);
        while (!part.empty() && part.front() == ' ')
            part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ')
            part.remove_suffix(1);
        if (!part.empty()) parts.emplace_back(part);
        // Without a further comma the part was the rest of the text; npos + 1 would wrap to 0 and
        // the loop would never end.
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return parts;
}

}  // namespace

std::shared_ptr<spdlog::logger> ConfigureLoggingFrom(std::string_view config, kav::win::Clock& clock,
                                                     std::string programName,
                                                     std::filesystem::path logFolder) {
    const LogProperties props = LogProperties::Parse(config);
    const std::string loggerKey = "log4d.logger." + std::string(kProgramLoggerName);
    // The logger's own line replaces the root line completely; they are not merged. With neither,
    // the logger has level info and no sinks.
    const std::string line = props.Get(loggerKey).value_or(props.Get("log4d.rootLogger").value_or(""));

    // The logger's line names its level and its appenders in any order.
    spdlog::level::level_enum level = spdlog::level::info;
    bool levelSeen = false;
    std::vector<spdlog::sink_ptr> sinks;
    for (const auto& word : SplitList(line)) {
        if (auto l = LevelOf(word)) {
            // The first level word wins; later ones are skipped but still not taken for appenders.
            if (!levelSeen) level = *l;
            levelSeen = true;
            continue;
        }
        // Only file appenders have a home on this platform; the debugger-output appender has none.
        if (props.Get("log4d.appender." + word).value_or("") != "TLogFileAppender") continue;
        // Each appender gets its own sink, so the program name and folder are copied and not
        // moved.
        auto sink = std::make_shared<DayFileSink>(clock, programName, logFolder);
        sink->SetLayout(
            props.Get("log4d.appender." + word + ".layout.pattern").value_or("%d %p - %m%n"),
            props.Get("log4d.appender." + word + ".layout.dateFormat").value_or("yyyy.mm.dd hh:nn:ss.zzz"));
        // Options take effect one by one in the order AppenderOptions gives them, and some act at
        // once by opening a file or starting the clean-up.
        for (const auto& [option, value] : props.AppenderOptions(word))
            sink->SetOption(option, value);
        sinks.push_back(std::move(sink));
    }
    auto logger =
        std::make_shared<spdlog::logger>(std::string(kProgramLoggerName), sinks.begin(), sinks.end());
    // The level is set on the logger alone, so it applies to all its sinks alike.
    logger->set_level(level);
    logger->flush_on(spdlog::level::trace);
    // Registering a name that is already taken throws, so an earlier logger is dropped first; this
    // allows configuring again.
    spdlog::drop(std::string(kProgramLoggerName));
    spdlog::register_logger(logger);
    return logger;
}

std::shared_ptr<spdlog::logger> ConfigureLogging(kav::win::Clock& clock) {
    auto text = kav::win::LoadResourceText("log4dconfig");
    if (!text) throw std::runtime_error("logging: built-in configuration \"log4dconfig\" missing");
    return ConfigureLoggingFrom(*text, clock, kav::win::ExecutablePath().stem().string(),
                                kav::win::ProgramFolder() / "Log");
}

std::shared_ptr<spdlog::logger> ProgramLogger() {
    if (auto logger = spdlog::get(std::string(kProgramLoggerName))) return logger;
    // Created once and never registered, so it cannot be mistaken for the configured logger.
    static auto silent =
        std::make_shared<spdlog::logger>("silent", std::make_shared<spdlog::sinks::null_sink_mt>());
    return silent;
}

void ShutdownLogging() {
    // Only the registry lets go here; code that still holds the logger can go on writing.
    spdlog::drop(std::string(kProgramLoggerName));
}

}  // namespace kav::foundation

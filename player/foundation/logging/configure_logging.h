#pragma once
// The program's one logger, "DataExchange", configured from the built-in "log4dconfig" text.
#include <spdlog/logger.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/win/clock.h"

namespace kav::foundation {

inline constexpr std::string_view kProgramLoggerName = "DataExchange";

// Configures the logger from the built-in resource: the program's file name (without extension)
// names the day files and the "Log" folder of the program folder holds them. Called first at start-up.
// Throws std::runtime_error when the resource is missing.
std::shared_ptr<spdlog::logger> ConfigureLogging(kav::win::Clock& clock = kav::win::SystemClock());

// The same from a given configuration text, program name and default log folder.
std::shared_ptr<spdlog::logger> ConfigureLoggingFrom(std::string_view config, kav::win::Clock& clock,
                                                     std::string programName,
                                                     std::filesystem::path logFolder);

// The configured program logger; a logger that drops everything before configuration.
std::shared_ptr<spdlog::logger> ProgramLogger();

// Unregisters the program logger at program end; its files close when the last holder lets go.
void ShutdownLogging();

}  // namespace kav::foundation

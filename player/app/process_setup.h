#pragma once
// Process-wide settings made at start-up: scheduling priority and the system's version.
#include <string>
#include <string_view>

namespace kav::app {

// Asks for real-time scheduling (round robin at its lowest level), else for the highest nice level
// the system allows. True only when the priority was raised.
bool RaiseProcessPriority();

// "major.minor" of a kernel release text such as "6.1.0-18-amd64"; the text itself when it has no dot.
std::string MajorMinorOfRelease(std::string_view release);

// The running kernel's "major.minor".
std::string OsVersionText();

}  // namespace kav::app

#pragma once
// The program's version as text.
#include <string>

namespace kav::foundation {

// "major.minor.release.build".
std::string FormatVersionText(int major, int minor, int release, int build);
// The running program's version in that form.
std::string GetExeVersionText();

}  // namespace kav::foundation

#pragma once
// How the readings are graded and written in the result rows.
#include <string>

namespace kav::envcheck {

// States of a result row, which are also the indexes of its state pictures.
enum class CheckState { Passed = 0, Warning = 1, Failed = 2 };

// n logical processors at c GHz: failed below 1.0 GHz with no processor counted; a warning below
// 1.5 GHz with fewer than two processors, or below 2.0 GHz with none counted; passed otherwise.
CheckState ProcessorGrade(int processorCount, double ghz);

// Memory in MB: failed below 1019, a warning below 2043, passed from 2043 on.
CheckState MemoryGrade(int megabytes);
// "4.00 GB" for 4096 MB.
std::string MemoryText(int megabytes);

// The processor row: "<name> <n>核" when the kernel names the processor, else "<n> CPU @ <GHz>".
std::string ProcessorText(const std::string& name, int processorCount, double ghz);

}  // namespace kav::envcheck

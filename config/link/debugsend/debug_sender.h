#pragma once
// The debug sender: one raw command composed in the raw-command console, or a list of reads dumped
// into text files under the program folder's "Debug" folder; and the memory dump used by the
// parameter readback.
#include <cstdint>
#include <filesystem>
#include <string>

#include "config/link/commands/command_primitives.h"
#include "config/link/debugsend/debug_text.h"

namespace kav::link {

inline constexpr const char* kEmptyDebugDataText = "发送信息不能为空，请输入后再重新尝试！";

// Sends the console's command; `debugFolder` receives the dumps of the list commands. An empty or
// unreadable data text shows the box, sends nothing (false), posts WM_DEBUG_DATA_EMPTY to the call's
// window and leaves the box's text as the status.
bool SendDebugCommands(TCommandCall& call, const std::string& label, const TDebugConsoleFields& fields,
                       const std::filesystem::path& debugFolder);

// Reads `count` bytes of the addressed card's memory at `address` and writes them as units of
// `unitSize` bytes, one per line, to `file` (created or emptied; left empty when the read fails).
bool DumpMemoryToFile(TCommandCall& call, const std::filesystem::path& file, uint32_t unitSize,
                      uint32_t address, uint32_t count);

}  // namespace kav::link

namespace kav::link {
struct TWorkerJob;
// The request SendType_Debug carries the console's fields as it was when Send was pressed.
struct TDebugRequest {
    TDebugConsoleFields Fields;
};
bool RunDebugRequest(TWorkerJob& job);
}  // namespace kav::link

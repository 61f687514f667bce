#pragma once
// What the firmware page needs of the WiFi module's ".REL" firmware file and of the transfer progress
// text. The parser and the formatter are those of the command-layer utilities; the opener hands them
// in, so that this dialog stays free of their home.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kav::vp {

// The parts of a parsed ".REL" file that the page shows and sends.
struct TWifiRelFile {
    uint16_t ControllerType = 0;
    std::string FirmwareVersion;
    std::string Firmwaredatetime;
    std::vector<uint8_t> REL_data;  // the whole file: header and checksum go to the module too
};

struct TWifiFirmwareServices {
    // 0 for a good file (filling the record), else the parser's error code.
    std::function<uint16_t(std::span<const uint8_t> bytes, TWifiRelFile& file)> parse;
    // "done/total" with units, for the progress pane.
    std::function<std::string(uint32_t done, uint32_t total)> formatProgress;
};

}  // namespace kav::vp

// Project files: the parser, then the writer that every copy of a project goes through.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "player/mainwindow/project/project_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto document = kav::mainwindow::ParseProjectText(text)) {
        const std::string written = kav::mainwindow::ProjectFileText(*document);
        if (kav::mainwindow::ParseProjectText(written) != document) __builtin_trap();  // must read back
    }
    return 0;
}

// INI files: loading, every read of what was loaded, a write and the text written back.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "platform/win/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kav::win::IniFile ini("");
    ini.LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const std::string& section : ini.ReadSections()) {
        for (const auto& [key, value] : ini.ReadSectionValues(section)) {
            ini.ReadInteger(section, key, 0);
            ini.ReadFloat(section, key, 0.0);
            ini.ReadBool(section, key, false);
        }
    }
    try {
        ini.WriteString("Fuzz", "Key", "value");
    } catch (const std::exception&) {
        __builtin_trap();  // a plain value is always written
    }
    kav::win::IniFile again("");
    again.LoadText(ini.ToText());
    if (again.ReadString("Fuzz", "Key", "") != "value") __builtin_trap();
    ini.LoadText("");  // nothing left to write back when it goes (it has no file)
    return 0;
}

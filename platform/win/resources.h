#pragma once
// Named built-in resources, embedded at build time from resources/builtin/<TYPE>/<NAME>.
// Look-ups ignore the case of the name and the type, as Windows resource look-ups do.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kav::win {

std::optional<std::vector<uint8_t>> LoadResource(std::string_view name, std::string_view type = "RCDATA");
std::optional<std::string> LoadResourceText(std::string_view name, std::string_view type = "RCDATA");
// A resource of a loaded resource library (a module made by kav_add_resource_library): the library
// names the root of its embedded files through the export kModuleResourceRootExport. Nothing when the
// module is null, is no resource library or lacks the resource.
std::optional<std::vector<uint8_t>> LoadModuleResource(void* module, std::string_view name,
                                                       std::string_view type);
inline constexpr const char* kModuleResourceRootExport = "kav_resource_root";

// Names of every resource of one type.
std::vector<std::string> ResourceNames(std::string_view type = "RCDATA");

}  // namespace kav::win

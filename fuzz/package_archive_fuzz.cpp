// Project packages: the archive is unpacked into a fresh project folder; every member must land
// inside it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "player/mainwindow/package/project_package.h"
#include "testing/temp_program_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kav::testing::TempDir folder;
    const auto package = folder / "input.qyz";
    const auto root = folder / "projects";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    std::ofstream(package, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    kav::mainwindow::ImportProjectPackage(package, root);
    // Nothing may appear beside the project folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const auto name = entry.path().filename();
        if (name != "input.qyz" && name != "projects") __builtin_trap();
    }
    return 0;
}

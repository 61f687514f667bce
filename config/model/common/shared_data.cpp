/*
 * Derives the fixed paths from the program folder by joining names, without touching the disk, and
 * holds the one shared state object, built on the first SharedData call.
 */
#include "config/model/common/shared_data.h"

namespace kav::cfg {

TSharedPaths MakeSharedPaths(const std::filesystem::path& programFolder) {
    TSharedPaths paths;
    paths.ProgramFolder = programFolder;
    paths.ScanFolder = programFolder / "SmartScan";
    paths.FirmwareFolder = programFolder / "Firmware";
    paths.SilanFolder = programFolder / "Silan";
    paths.ConfigFolder = programFolder / "Config";
    // ConfigFolder must already be set here, since this path and the next build on it.
    paths.ScreenListPath = paths.ConfigFolder / "ScreenList.sc";
    paths.SysSetupPath = paths.ConfigFolder / "SysSetup.ini";
    paths.GammaListPath = programFolder / "Gamma_List.xml";
    return paths;
}

TSharedData& SharedData() {
    static TSharedData data;
    return data;
}

}  // namespace kav::cfg

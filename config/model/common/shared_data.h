#pragma once
// The library-wide state of the configuration library: set up once by the library start-up and kept
// for the library's lifetime. One instance per process, reached through SharedData().
#include <filesystem>

#include <nlohmann/json.hpp>

#include "config/model/common/records.h"

namespace kav::cfg {

// Folders and files that live beside the host program.
struct TSharedPaths {
    std::filesystem::path ProgramFolder;
    std::filesystem::path ScanFolder;      // "SmartScan"
    std::filesystem::path FirmwareFolder;  // "Firmware"
    std::filesystem::path SilanFolder;     // "Silan"
    std::filesystem::path ConfigFolder;    // "Config"
    std::filesystem::path ScreenListPath;  // "Config/ScreenList.sc"
    std::filesystem::path SysSetupPath;    // "Config/SysSetup.ini"
    std::filesystem::path GammaListPath;   // "Gamma_List.xml"
};

// The paths above for a given program folder (nothing is created).
TSharedPaths MakeSharedPaths(const std::filesystem::path& programFolder);

struct TSharedData {
    tag_SysParameter SysParameter;
    TSharedPaths Paths;
    nlohmann::ordered_json ScreenListJson = nlohmann::ordered_json::object();
    nlohmann::ordered_json ScanLibrary = nlohmann::ordered_json::object();
    Ttag_adapterInfos WiredAdapters;
    Ttag_adapterInfos WirelessAdapters;
    TArray_tag_TxcInfo SearchedTxcInfos;  // sending cards or video processors of the last search

    // Empties every variable, as the library does when it is unloaded.
    void Clear() { *this = TSharedData{}; }
};

TSharedData& SharedData();

}  // namespace kav::cfg

#pragma once
// What the firmware pages share: the check of a chosen firmware file (header, kind, checksum and the
// controller class it is made for), the controller names of version replies, the texts of their
// boxes, and queuing a request with the worker from a page.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "config/link/search/controller_lookup.h"
#include "config/link/worker/worker_request.h"
#include "config/model/firmware/firmware_formats.h"
#include "platform/win/prompt.h"

namespace kav::api {
struct LibraryState;
}

namespace kav::cfgwin {

class TConfigWindowHost;

inline constexpr const char* kInvalidFileText = "Unable to open an invalid file, please try again!";
inline constexpr const char* kUnrecognisedFileText =
    "Unrecognized file type or file version number, please upgrade the latest Kavrinova software and try "
    "again!";
inline constexpr const char* kUnknownControllerText = "Detected the unknown controller type";
inline constexpr const char* kUpdateSoftwareText = ", please update the software!";

// The kind of a firmware file by its extension (any letter case).
enum class TFirmwareFileKind { Fcg, Acg, Mfcg, Rfcg, Other };
TFirmwareFileKind FirmwareFileKindOf(const std::filesystem::path& file);

// What a firmware file says about itself, as the pages show it.
struct TFirmwareFileInfo {
    bool readable = false;      // the file could be read
    bool headerRead = false;    // its header parsed, with the right file type and version
    bool unrecognised = false;  // another file type or a newer format: "upgrade the software"
    bool fileRed = false;
    bool controllerRed = false;
    bool usable = false;  // made for the wanted controller class
    std::optional<uint16_t> controllerType;
    std::string controller;  // "Unknown" until known
    std::string version;
    std::string createTime;
};

// Checks an image (".fcg": file type 1; ".acg": type 2) or a package (".mfcg", its first image of
// type 1), header version 0x10, data sums verified, against `wantedClass` of the controller catalog.
TFirmwareFileInfo CheckFirmwareFile(std::span<const uint8_t> bytes, TFirmwareFileKind kind,
                                    int64_t wantedClass, const link::TControllerLookup& catalog);

// The catalog name of a controller type; "Unknown" (and `unknown` raised) when the catalog lacks it.
std::string ControllerNameOf(uint16_t type, const link::TControllerLookup& catalog, bool& unknown);

// The box of a page; the prompter of the library, or none (no box) when it has none.
win::PromptResult PageBox(api::LibraryState& state, const std::string& text, win::PromptIcon icon,
                          win::PromptButtons buttons = win::PromptButtons::Ok);

// Queues a request of `kind` unless the link is busy (IsLinkBusy shows its box then).
bool QueuePageRequest(api::LibraryState& state, win::WindowHandle wnd, cfg::TSendType kind,
                      const std::string& text, link::TRequestArgs args = {});

// The report of a page's request with the id, taken from the mailbox: the status text and progress
// go to the window's status bar. Nothing when the report is gone.
std::optional<link::TStatusReport> TakePageReport(api::LibraryState& state, TConfigWindowHost& host,
                                                  win::LParam id);

// At the end of a version request: warns once when a reply named a controller type missing from the
// catalog (or the request ended with seUnknowntype), and lowers the flag.
void WarnUnknownController(api::LibraryState& state, bool& unknownControllerFound, cfg::TSendResult result);

}  // namespace kav::cfgwin

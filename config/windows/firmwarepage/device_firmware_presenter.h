#pragma once
// What the firmware pages of the sending devices and of the multi-function cards do apart from their
// widgets: the version check of the devices with one line per device, the check of a chosen firmware
// file, and the update request. What differs between the two pages is a TDeviceFirmwareKind.
#include <filesystem>
#include <string>
#include <vector>

#include "config/windows/firmwarepage/firmware_page_support.h"
#include "config/windows/pages/config_page.h"

namespace kav::cfgwin {

// One line of the version list for a device's version record; raises `unknownControllerFound` when
// the catalog lacks the device's controller type.
using TVersionLineFn = std::string (*)(const cfg::tag_ReadVersion& version,
                                       const link::TControllerLookup& catalog, bool& unknownControllerFound);

// The parts of a version line: "Caption: " before a field, and the separator between fields.
inline constexpr const char* kVersionLineSeparator = ",   ";
std::string VersionLineLabel(const char* caption);

// The name of the update request as the status bar shows it.
using TUpdateTextFn = std::string (*)(const api::LibraryState& state);

// What one page of this kind asks for and how it reads the answers.
struct TDeviceFirmwareKind {
    cfg::TSendType versionRequest;   // the version check
    cfg::TSendType firmwareRequest;  // the update
    const char* checkText;           // the name of the version check (translated when queued)
    int64_t controllerClass;         // the controller class a usable file is made for
    bool aggregateImages;            // ".acg" images are checked too (besides ".fcg" and ".mfcg")
    TVersionLineFn versionLine;
    TUpdateTextFn updateText;
};

class TDeviceFirmwarePresenter {
  public:
    TDeviceFirmwarePresenter(const TConfigPageContext& context, link::TControllerLookup catalog,
                             const TDeviceFirmwareKind& kind);

    // "Check": false when nothing was queued.
    bool btn_CheckVersionClick();
    // A chosen file (the dialog's answer).
    void OpenFile(const std::filesystem::path& file);
    // "Update": false when nothing was queued.
    bool btn_UpdateClick();
    // A report of the worker handed on by the window.
    void OnSendStatus(win::LParam id);

    // What the controls show.
    const std::vector<std::string>& Lines() const { return lines_; }
    const TFirmwareFileInfo& File() const { return file_; }
    const std::string& FileName() const { return fileName_; }
    bool UpdateEnabled() const { return updateEnabled_; }
    bool UnknownControllerFound() const { return unknownControllerFound_; }

  private:
    bool LinkFree() const;
    bool Checks(TFirmwareFileKind kind) const;

    // All owned by the UI thread.
    TDeviceFirmwareKind kind_;
    TConfigPageContext context_;
    link::TControllerLookup catalog_;
    std::vector<std::string> lines_;
    TFirmwareFileInfo file_;
    std::string fileName_;
    bool updateEnabled_ = false;
    bool unknownControllerFound_ = false;
};

}  // namespace kav::cfgwin

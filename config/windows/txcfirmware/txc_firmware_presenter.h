#pragma once
// What the "Send device firmware" page does apart from its widgets: the version check of the sending
// devices (or video processors) with one line per device, the check of a chosen firmware file, and
// the update request.
#include <filesystem>
#include <string>
#include <vector>

#include "config/windows/pages/config_page.h"
#include "config/windows/rxcfirmware/firmware_page_support.h"

namespace kav::cfgwin {

// One line of the version list for a device's version record.
std::string TxcVersionLine(const cfg::tag_ReadVersion& version, const link::TControllerLookup& catalog,
                           bool& unknownControllerFound);

class TTxcFirmwarePresenter {
  public:
    TTxcFirmwarePresenter(const TConfigPageContext& context, link::TControllerLookup catalog);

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
    // All owned by the UI thread.
    TConfigPageContext context_;
    link::TControllerLookup catalog_;
    std::vector<std::string> lines_;
    TFirmwareFileInfo file_;
    std::string fileName_;
    bool updateEnabled_ = false;
    bool unknownControllerFound_ = false;
};

}  // namespace kav::cfgwin

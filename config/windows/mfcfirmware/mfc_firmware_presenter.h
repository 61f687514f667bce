#pragma once
// What the "Multi function card firmware" page does apart from its widgets: the version check of
// the multi-function cards with one line per card, the check of a chosen image or package, and the
// update request.
#include <filesystem>
#include <string>
#include <vector>

#include "config/windows/pages/config_page.h"
#include "config/windows/rxcfirmware/firmware_page_support.h"

namespace kav::cfgwin {

// One line of the card list for a card's version record.
std::string MfcVersionLine(const cfg::tag_ReadVersion& version, const link::TControllerLookup& catalog,
                           bool& unknownControllerFound);

class TMfcFirmwarePresenter {
  public:
    TMfcFirmwarePresenter(const TConfigPageContext& context, link::TControllerLookup catalog);

    bool btn_CheckVersionClick();
    void OpenFile(const std::filesystem::path& file);
    bool btn_UpdateClick();
    void OnSendStatus(win::LParam id);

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

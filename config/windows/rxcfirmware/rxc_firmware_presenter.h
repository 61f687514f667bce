#pragma once
// What the "Receiver card firmware" page does apart from its widgets: the list of receiving cards
// with their versions and check boxes, opening a package (".rfcg", unpacked into the extraction
// folder and chosen by chip, module and cascade direction) or an image (".fcg", ".acg"), and the
// update of the checked cards.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "config/model/catalogs/catalog_document.h"
#include "config/windows/firmwarepage/firmware_page_support.h"
#include "config/windows/pages/config_page.h"

namespace kav::cfgwin {

// One card row of the list.
struct TRxcRow {
    std::string controller, version, subversion, functionCode, status, location, protection;
    uint16_t txc = 0, port = 0, rxc = 0;
    bool hasCheck = false;
    bool checked = false;
};

// A grid column: its title and width.
struct TRxcColumn {
    std::string title;
    int width = 0;
};
// The columns for a link mode ("Number" and the check-box column "All" first).
std::vector<TRxcColumn> RxcGridColumns(cfg::Tx_Mode mode);
// The texts of a row in the column order of the mode (the check-box column empty).
std::vector<std::string> RxcRowCells(const TRxcRow& row, int number, cfg::Tx_Mode mode);
// The function-code text: "Unknown" for 0xFFFF, 2 hexadecimal digits below 256, else 4.
std::string FunctionCodeText(uint32_t code);
// A line of the service view for a firmware-list entry.
std::string FirmwareListLine(const cfg::tag_FirmwareInfo& info);

class TRxcFirmwarePresenter {
  public:
    TRxcFirmwarePresenter(const TConfigPageContext& context, link::TControllerLookup catalog);
    ~TRxcFirmwarePresenter();
    TRxcFirmwarePresenter(const TRxcFirmwarePresenter&) = delete;
    TRxcFirmwarePresenter& operator=(const TRxcFirmwarePresenter&) = delete;

    void InitFrameInfo();
    void InitRxcGrid();
    bool btn_CheckVersionClick();
    // The service view's firmware lists of card `readCard` (from 0) of each device's first port.
    bool btn_1Click(int readCard);
    void OpenFile(const std::filesystem::path& file);
    // A selector changed: indexes of chip, module, refresh mode and direction (the maker list stays
    // empty).
    void cbb_controllerChange(int chip, int module, int refresh, int direction);
    // Row 0: the header box "All"; else the card row's box.
    void CheckBoxClick(int row, bool checked);
    bool btn_UpgradeClick();
    void OnSendStatus(win::LParam id);

    // What the controls show.
    cfg::Tx_Mode Mode() const;
    const std::vector<TRxcRow>& Rows() const { return rows_; }
    bool AllChecked() const { return m_Allcheck; }
    bool UpgradeEnabled() const { return upgradeEnabled_; }
    bool HintVisible() const { return hintVisible_; }
    bool FcgPanelVisible() const { return fcgPanel_; }
    bool RfcgPanelVisible() const { return rfcgPanel_; }
    const std::string& FileName() const { return fileName_; }
    const TFirmwareFileInfo& Fcg() const { return fcg_; }
    const std::vector<std::string>& ChipItems() const { return chips_; }
    const std::vector<std::string>& ModuleItems() const { return modules_; }
    const std::vector<std::string>& RefreshItems() const { return refreshModes_; }
    const std::vector<std::string>& DirectionItems() const { return directions_; }
    const std::array<int, 4>& SelectorIndexes() const { return selected_; }
    const std::vector<std::string>& FcgListLines() const { return fcgList_; }
    const std::vector<std::string>& FirmwareListLines() const { return firmwareList_; }
    const std::vector<uint16_t>& ControllerTypes() const { return m_Controllertype; }
    const std::filesystem::path& ExtractionFolder() const { return m_route; }
    bool UpdateAllowed() const { return m_Update; }
    bool UnknownControllerFound() const { return unknownControllerFound_; }
    // "Check RFCG file when opening" (hidden, unchecked).
    bool chk_Config = false;

  private:
    void AddRxcVersionRow(const cfg::tag_ReadVersion& version);
    void UpdateRxcVersionRow(const cfg::tag_ReadVersion& version);
    void FillRow(TRxcRow& row, const cfg::tag_ReadVersion& version);
    void RefreshRxcCheckBoxes();
    void ResetRfcgSelection();
    void ResetFcgSelection();
    bool FillRfcgSelectors(int chip, int module, int direction, bool& unrecognised);
    void ShowRfcgFirmwareList(const std::vector<cfg::tag_RFCGInfo>& list, bool unrecognised);
    bool CheckRfcgConfig(bool& unrecognised);
    void OpenPackage(const std::filesystem::path& file);
    void OpenImage(const std::filesystem::path& file, TFirmwareFileKind kind);
    void ClearFileName();
    bool TypeListed(uint16_t type) const;
    std::string RefreshText() const;
    std::string DirectionText() const;

    // All owned by the UI thread.
    TConfigPageContext context_;
    link::TControllerLookup catalog_;
    std::vector<TRxcRow> rows_;
    std::filesystem::path m_route;
    bool m_Allcheck = true;
    bool m_Update = false;
    std::vector<uint16_t> m_Controllertype;
    std::array<int, 4> selected_{};  // chip, module, refresh mode, direction
    std::vector<std::string> chips_, modules_, refreshModes_, directions_;
    std::vector<std::string> fcgList_;
    std::vector<std::string> firmwareList_;
    bool upgradeEnabled_ = false;
    bool hintVisible_ = false;
    bool fcgPanel_ = false;
    bool rfcgPanel_ = false;
    std::string fileName_;
    TFirmwareFileInfo fcg_;
    bool unknownControllerFound_ = false;
    // The package's "RFCG_config.xml" and the container below the chosen refresh mode.
    cfg::TCatalog rfcgDocument_;
    pugi::xml_node selectedRefreshNode_;
};

}  // namespace kav::cfgwin

/*
 * Holds the state behind the receiver card firmware page and turns clicks into requests on the
 * link. Version reports fill rows_, while opening a file fills m_Controllertype with the
 * controller types it serves; RefreshRxcCheckBoxes brings the two together and gives a box only to
 * rows that fit. A package is unpacked to m_route and narrowed by its selectors to a set of
 * firmware files; a single image is checked directly. m_Update says the file can be sent,
 * upgradeEnabled_ that a ticked row can take it. btn_UpgradeClick joins rows and file into one
 * request, whose reports come back through OnSendStatus.
 */
#include "config/windows/rxcfirmware/rxc_firmware_presenter.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>

#include "config/api/library_state.h"
#include "config/link/firmwarelist/rxc_firmware_lists.h"
#include "config/link/screensend/screen_requests.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/catalogs/factory_list.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/common/files.h"
#include "config/model/common/text_convert.h"
#include "config/model/firmware/archive_reader.h"
#include "config/model/firmware/firmware_list_check.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

constexpr const char* kSelectCardsText =
    "Please select the valid receiver card in the receiver card query list "
    "before upgrading!";
// N_ only marks the text for translation; win::_ looks it up when it is shown, so the language in
// force at that moment counts.
constexpr const char* kNoProgramText = win::N_(
    "Failed to retrieve the receiver card program under the selected conditions, please reselection!");
constexpr const char* kCannotUpgradeText = win::N_(
    "Under the currently selected upgrade parameters, in the receive card list, model %s receiver card "
    "can not be upgraded, whether to upgrade?");

// `digits` is a least width, filled with zeros and not a limit: 0x1F with 4 digits gives 001F,
// while 0x12345 with 4 gives 12345. Eight digits are the most a 32-bit value needs, so the buffer
// suffices.
std::string Hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// Uses the error_code forms, so a missing or locked folder is passed over without an exception;
// the destructor depends on that. An empty path means no package folder is set.
void RemoveFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!folder.empty() && std::filesystem::is_directory(folder, ec)) std::filesystem::remove_all(folder, ec);
}

// The catalog type of a controller name; 0 when the catalog lacks it.
uint16_t ControllerTypeOfName(const std::string& name) {
    auto& catalogs = cfg::LibraryCatalogs();
    // The lock covers both the search and the reading of the attribute, because the match refers
    // to a node of the shared catalog. Only the number leaves it.
    std::lock_guard lock(catalogs.mutex);
    const auto match = cfg::FindControllerByName(catalogs.controllers.list, name);
    if (!match.controller) return 0;
    return static_cast<uint16_t>(match.controller.attribute("Controller_Type").as_int());
}

// The container below the first chip (of any maker) whose shown name is `text`; null when none is.
pugi::xml_node FindChipContainer(pugi::xml_node factories, const std::string& text) {
    // Chips lie in the first child of their maker, and the chip's own first child is what is
    // returned, so a chip without children also gives null. The translated name is compared
    // because `text` comes from the list shown to the user.
    for (pugi::xml_node maker : factories.children())
        for (pugi::xml_node chip : maker.first_child().children())
            if (win::_(chip.attribute("ChipType_Name").value()) == text) return chip.first_child();
    return {};
}

}  // namespace

// Titles and widths in the order of the cells from RxcRowCells; a change here needs the same
// change there. Nic_Mode has 10 columns, the other modes 12, as they also show the sending device
// and its net port.
std::vector<TRxcColumn> RxcGridColumns(cfg::Tx_Mode mode) {
    std::vector<TRxcColumn> columns{{win::_("Number"), 50},           {win::_("All"), 60},
                                    {win::_("Controller type"), 120}, {win::_("Version"), 80},
                                    {win::_("Subversion"), 70},       {win::_("Function code"), 60}};
    if (mode == cfg::Nic_Mode) {
        columns.push_back({win::_("Receiver card"), 80});
        columns.push_back({win::_("Status"), 60});
        columns.push_back({win::_("Location"), 50});
        columns.push_back({win::_("Firmware protection"), 90});
        return columns;
    }
    columns.push_back({mode == cfg::QIV_Mode ? win::_("Video processor") : win::_("Send card"), 60});
    columns.push_back({win::_("Net port"), 60});
    columns.push_back({win::_("Receiver card"), 80});
    columns.push_back({win::_("Status"), 60});
    columns.push_back({win::_("Location"), 50});
    columns.push_back({win::_("Firmware protection"), 90});
    return columns;
}

// The second cell stays empty because the page puts the check box there. Sending card and port are
// left out in Nic_Mode, just as in RxcGridColumns.
std::vector<std::string> RxcRowCells(const TRxcRow& row, int number, cfg::Tx_Mode mode) {
    std::vector<std::string> cells{std::to_string(number), "", row.controller, row.version, row.subversion,
                                   row.functionCode};
    if (mode != cfg::Nic_Mode) {
        cells.push_back(std::to_string(row.txc));
        cells.push_back(std::to_string(row.port));
    }
    cells.push_back(std::to_string(row.rxc));
    cells.push_back(row.status);
    cells.push_back(row.location);
    cells.push_back(row.protection);
    return cells;
}

// 0xFFFF is shown as unknown. Codes below 256 take two digits and larger ones four: 0x1A gives 1A
// and 0x1A0 gives 01A0.
std::string FunctionCodeText(uint32_t code) {
    if (code == 0xFFFF) return win::_("Unknown");
    return Hex(code, code < 256 ? 2 : 4);
}

// Location 255 marks an invalid entry, whose remaining fields are left out, so the line ends after
// the note.
std::string FirmwareListLine(const cfg::tag_FirmwareInfo& info) {
    std::string line = info.Firmware_Type != 0 ? "MCU" : "FPGA";
    if (info.Firmware_Location == 255) return line + ";  " + win::_("Invalid firmware");
    line += ";  " + win::_("Location") + ": " + std::to_string(info.Firmware_Location);
    line +=
        ";  " + win::_("Function code") + ": " + Hex(info.Function_Code, info.Function_Code < 256 ? 2 : 4);
    line += ";  " + win::_("Address") + ": " + Hex(info.Firmware_Address, 8);
    line += ";  " + win::_("Version") + ": " + info.Firmware_Version;
    return line;
}

TRxcFirmwarePresenter::TRxcFirmwarePresenter(const TConfigPageContext& context,
                                             link::TControllerLookup catalog)
    : context_(context), catalog_(catalog) {}

TRxcFirmwarePresenter::~TRxcFirmwarePresenter() {
    // The extraction folder lives only while its package is open.
    RemoveFolder(m_route);
}

// Without a link the page acts as in Sync_Mode, so the grid has its send card and net port columns
// before anything is connected.
cfg::Tx_Mode TRxcFirmwarePresenter::Mode() const {
    return context_.state.link ? context_.state.link->Tx_Mode : cfg::Sync_Mode;
}

// The folder is removed while m_route still names it, then the path is emptied, so the removal in
// ResetRfcgSelection finds nothing to do. The rows go before that call too, as it walks them to
// renew their boxes.
void TRxcFirmwarePresenter::InitFrameInfo() {
    RemoveFolder(m_route);
    m_route.clear();
    selected_ = {};
    m_Allcheck = true;
    fcgPanel_ = rfcgPanel_ = false;
    InitRxcGrid();
    ResetRfcgSelection();
}

void TRxcFirmwarePresenter::InitRxcGrid() {
    rows_.clear();
}

// Asks for the versions of the cards; the rows arrive later through OnSendStatus. On a busy link
// it returns before anything is cleared, so the list on screen survives.
bool TRxcFirmwarePresenter::btn_CheckVersionClick() {
    api::LibraryState& s = context_.state;
    // The two null tests must come first, since the busy test dereferences both guard and link.
    if (!s.guard || !s.link ||
        s.guard->IsLinkBusy(*s.link, context_.host.ReportWindow()) == link::AcquireResult::Busy)
        return false;
    // Cleared before the request is queued, because each report appends a row and a second read
    // would otherwise double the list.
    InitRxcGrid();
    unknownControllerFound_ = false;
    link::TVersionReadRequest request;
    request.Tx = s.tx.get();
    return QueuePageRequest(s, context_.host.ReportWindow(), cfg::SendType_Rxc_Version,
                            win::_("Check receiver card"), request);
}

bool TRxcFirmwarePresenter::btn_1Click(int readCard) {
    api::LibraryState& s = context_.state;
    if (!s.guard || !s.link ||
        s.guard->IsLinkBusy(*s.link, context_.host.ReportWindow()) == link::AcquireResult::Busy)
        return false;
    firmwareList_.clear();
    link::TFirmwareListRequest request;
    // A negative card number becomes 0; cast directly, -1 would turn into 4294967295.
    request.ReadCard = static_cast<uint32_t>(std::max(readCard, 0));
    return QueuePageRequest(s, context_.host.ReportWindow(), cfg::SendType_RxcFirmwareList,
                            win::_("读取接收卡固件列表"), request);
}

// Writes only what an upgrade can change. Controller name, position and tick stay, which lets
// UpdateRxcVersionRow use it on a row the user has already ticked. Series 2 reports its subversion
// as text, the others as a number.
void TRxcFirmwarePresenter::FillRow(TRxcRow& row, const cfg::tag_ReadVersion& v) {
    row.version = v.Firmware_Version;
    row.subversion = v.Protocol_Series == 2 ? v.MCU_Version : std::to_string(v.Mcu_Ver);
    row.functionCode = FunctionCodeText(v.Function_Code);
    row.status = v.Firmware_Status == 1 ? win::_("Inactive") : win::_("Normal");
    row.location = std::to_string(v.Firmware_Location);
    row.protection = v.Flash_Protection == 1 ? win::_("Opened") : win::_("Closed");
}

bool TRxcFirmwarePresenter::TypeListed(uint16_t type) const {
    return std::find(m_Controllertype.begin(), m_Controllertype.end(), type) != m_Controllertype.end();
}

// Appends a row for each report without looking for an earlier row of the same card; that is why a
// new read starts by clearing rows_. unknownControllerFound_ is handed to the name lookup and
// evaluated once the read has its result.
void TRxcFirmwarePresenter::AddRxcVersionRow(const cfg::tag_ReadVersion& v) {
    TRxcRow row;
    row.controller = ControllerNameOf(v.Controller_Type, catalog_, unknownControllerFound_);
    FillRow(row, v);
    row.txc = v.Txc_Locationnum;
    row.port = v.Port_Locationnum;
    row.rxc = v.Rxc_Locationnum;
    // A file may have been opened before the cards were read, so the row is matched against it
    // here. It takes the state of the header box, and a ticked row is enough to allow the upgrade.
    if (TypeListed(v.Controller_Type)) {
        row.hasCheck = true;
        row.checked = m_Allcheck;
        if (row.checked && m_Update) {
            upgradeEnabled_ = true;
            hintVisible_ = false;
        }
    }
    rows_.push_back(std::move(row));
}

// Finds the row by position and renews its firmware fields; a report for a card not in the list is
// dropped. In Nic_Mode the rows are told apart by the receiver card alone, so only reports from
// card 1, port 1 are accepted.
void TRxcFirmwarePresenter::UpdateRxcVersionRow(const cfg::tag_ReadVersion& v) {
    const bool nic = Mode() == cfg::Nic_Mode;
    if (nic && (v.Txc_Locationnum != 1 || v.Port_Locationnum != 1)) return;
    for (TRxcRow& row : rows_) {
        if (row.rxc != v.Rxc_Locationnum) continue;
        if (!nic && (row.txc != v.Txc_Locationnum || row.port != v.Port_Locationnum)) continue;
        FillRow(row, v);
        return;
    }
}

// Matches rows to the open file after m_Controllertype has changed, so callers fill or clear that
// list first. A row that already had a box keeps its tick, a newly fitting row takes the header's
// state, and a row that no longer fits loses both.
void TRxcFirmwarePresenter::RefreshRxcCheckBoxes() {
    bool removed = false;
    for (TRxcRow& row : rows_) {
        // A row keeps the controller's name and not its type, so each type is turned into its
        // catalog name for the comparison. A type the catalog lacks matches no row.
        const bool listed = std::any_of(m_Controllertype.begin(), m_Controllertype.end(), [&](uint16_t type) {
            const auto entry = catalog_.Find(type);
            return entry && entry->Name == row.controller;
        });
        if (listed) {
            if (!row.hasCheck) {
                row.hasCheck = true;
                row.checked = m_Allcheck;
                if (m_Allcheck && m_Update) upgradeEnabled_ = true;
            }
        } else if (row.hasCheck) {
            row.hasCheck = row.checked = false;
            removed = true;
        }
    }
    // Losing boxes can take away the last ticked row. With two ticked rows of which one loses its
    // box, the upgrade stays allowed; when the other goes too, it is switched off.
    if (removed && upgradeEnabled_ &&
        std::none_of(rows_.begin(), rows_.end(), [](const TRxcRow& r) { return r.hasCheck && r.checked; }))
        upgradeEnabled_ = false;
    // The hint appears only when the file is usable and what is missing is a ticked card.
    hintVisible_ = m_Update && !upgradeEnabled_;
}

// Forgets the package. Types are cleared before the boxes are renewed, so rows lose their boxes,
// and m_Update is already false, so the hint stays hidden. selected_ is kept, which lets the next
// package open at the same positions where it has them.
void TRxcFirmwarePresenter::ResetRfcgSelection() {
    m_Update = false;
    hintVisible_ = false;
    chips_.clear();
    modules_.clear();
    refreshModes_.clear();
    directions_.clear();
    fcgList_.clear();
    m_Controllertype.clear();
    rfcgPanel_ = false;
    RemoveFolder(m_route);
    RefreshRxcCheckBoxes();
}

// The counterpart for a single image: it clears the file's details and types but leaves the
// package's lists and folder alone.
void TRxcFirmwarePresenter::ResetFcgSelection() {
    m_Update = false;
    hintVisible_ = false;
    fcg_ = TFirmwareFileInfo{};
    m_Controllertype.clear();
    fcgPanel_ = false;
    RefreshRxcCheckBoxes();
}

void TRxcFirmwarePresenter::ClearFileName() {
    fileName_.clear();
}

// Chooses the path by the kind of file. A missing file resets both kinds of selection, since
// either may have been open before.
void TRxcFirmwarePresenter::OpenFile(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) {
        PageBox(context_.state, win::_(kInvalidFileText), win::PromptIcon::Warning);
        ResetFcgSelection();
        ResetRfcgSelection();
        ClearFileName();
        return;
    }
    const TFirmwareFileKind kind = FirmwareFileKindOf(file);
    if (kind == TFirmwareFileKind::Rfcg) {
        OpenPackage(file);
        return;
    }
    if (kind == TFirmwareFileKind::Fcg || kind == TFirmwareFileKind::Acg) {
        OpenImage(file, kind);
        return;
    }
    // Other kinds are only named on the page; btn_UpgradeClick returns false for them.
    fcgPanel_ = rfcgPanel_ = false;
    fileName_ = file.string();
}

// Unpacks the package, reads its configuration and fills the selectors from it. The steps depend
// on each other: the configuration lies among the extracted files, and the selectors read both the
// document and the files in m_route.
void TRxcFirmwarePresenter::OpenPackage(const std::filesystem::path& file) {
    fcgPanel_ = false;
    rfcgPanel_ = true;
    m_route = context_.state.paths.ProgramFolder / "rfcg";
    std::error_code ec;
    // Members of an earlier package left in the folder could be taken for files of this one.
    if (std::filesystem::is_directory(m_route, ec)) {
        cfg::ClearFolderTree(m_route);
    } else {
        std::filesystem::create_directories(m_route, ec);
    }
    cfg::TD7zipFile archive;
    if (!archive.LoadFromFile(file)) return;
    // Members whose names would leave the folder are refused and not written.
    archive.ExtractRootFilesTo(m_route);
    // Shows the message, then drops the half-opened package together with its folder and name. It
    // returns nothing, so the checks below can leave the method with it in one statement.
    auto fail = [&](const char* text) {
        PageBox(context_.state, win::_(text), win::PromptIcon::Warning);
        ResetRfcgSelection();
        ClearFileName();
    };
    const std::filesystem::path config = m_route / "RFCG_config.xml";
    if (!std::filesystem::exists(config)) return fail(kInvalidFileText);
    try {
        rfcgDocument_ = cfg::LoadFcgFile(config);
    } catch (const cfg::TCatalogError&) {
        return fail(kInvalidFileText);
    }
    if (!rfcgDocument_.list) return fail(kInvalidFileText);
    bool unrecognised = false;
    // Walks the whole configuration, but only when chk_Config is set. Otherwise just the branch
    // picked by the selectors is examined, in FillRfcgSelectors. The flag tells a file that is too
    // new or unknown from a broken one, and so picks the message.
    if (chk_Config && !CheckRfcgConfig(unrecognised))
        return fail(unrecognised ? kUnrecognisedFileText : kInvalidFileText);
    // Passes the positions chosen before, so reopening a package keeps them where they exist. The
    // refresh mode is not passed because the call starts it at 0.
    if (!FillRfcgSelectors(selected_[0], selected_[1], selected_[3], unrecognised))
        return fail(unrecognised ? kUnrecognisedFileText : kInvalidFileText);
    // Stored only after the checks have passed; btn_UpgradeClick later tells the kind of file from
    // this name.
    fileName_ = file.string();
}

// Reads a single image, shows its details and derives from it whether it can be sent and to which
// controller type.
void TRxcFirmwarePresenter::OpenImage(const std::filesystem::path& file, TFirmwareFileKind kind) {
    fcgPanel_ = true;
    rfcgPanel_ = false;
    m_Controllertype.clear();
    fcg_ = TFirmwareFileInfo{};
    // Stays on the page when the file cannot be read; after a successful read the whole record is
    // replaced by the result of the check.
    fcg_.controller = fcg_.version = fcg_.createTime = win::_("Unknown");
    const auto bytes = cfg::ReadFileBytes(file);
    if (bytes) {
        fcg_ = CheckFirmwareFile(*bytes, kind, cfg::kControllerClassReceiverCard, catalog_);
        m_Update = fcg_.usable;
        if (fcg_.unrecognised) {
            m_Update = false;
            upgradeEnabled_ = false;
            PageBox(context_.state, win::_(kUnrecognisedFileText), win::PromptIcon::Warning);
            return;
        }
        // Adds at most one type, and btn_UpgradeClick requires exactly one before it sends an
        // image.
        if (fcg_.usable && fcg_.controllerType) m_Controllertype.push_back(*fcg_.controllerType);
    } else {
        m_Update = false;
    }
    if (!m_Update) upgradeEnabled_ = false;
    if (!m_Controllertype.empty()) RefreshRxcCheckBoxes();
    // Worked out again here because RefreshRxcCheckBoxes, which also sets it, is skipped when no
    // type is known.
    hintVisible_ = m_Update && !upgradeEnabled_;
    fileName_ = file.string();
}

// An empty list gives an empty text; otherwise the index must lie within the list, which
// FillRfcgSelectors sees to when it fills it. DirectionText works alike.
std::string TRxcFirmwarePresenter::RefreshText() const {
    return refreshModes_.empty() ? std::string() : refreshModes_[static_cast<std::size_t>(selected_[2])];
}

std::string TRxcFirmwarePresenter::DirectionText() const {
    return directions_.empty() ? std::string() : directions_[static_cast<std::size_t>(selected_[3])];
}

// Walks down the configuration from chip to module, refresh mode and direction. Each list is read
// from the node chosen one level above, so the order is fixed. False means that a needed level is
// missing or the firmware files could not be collected; a module without refresh modes still
// counts as success.
bool TRxcFirmwarePresenter::FillRfcgSelectors(int chip, int module, int direction, bool& unrecognised) {
    unrecognised = false;
    const pugi::xml_node factories = rfcgDocument_.list;
    // Keeps the wanted position if the new list has it, else takes the first: with three items, 2
    // stays 2, while 3 and -1 become 0.
    auto choose = [](int wanted, const std::vector<std::string>& items) {
        return wanted >= 0 && wanted < static_cast<int>(items.size()) ? wanted : 0;
    };
    cfg::ListCatalogTexts(factories, "ChipType_Name", chips_, true, cfg::TCatalogTextKind::GrandChildren);
    if (chips_.empty()) return false;
    selected_[0] = choose(chip, chips_);
    const pugi::xml_node chipNode =
        FindChipContainer(factories, chips_[static_cast<std::size_t>(selected_[0])]);
    if (!chipNode) return false;
    cfg::ListCatalogTexts(chipNode, "ModuleType", modules_, true, cfg::TCatalogTextKind::ModuleType);
    if (modules_.empty()) return false;
    selected_[1] = choose(module, modules_);
    const pugi::xml_node moduleNode = cfg::FindCatalogNodeByText(
        chipNode, "ModuleType", modules_[selected_[1]], true, cfg::TCatalogTextKind::ModuleType);
    if (!moduleNode) return false;
    cfg::ListCatalogTexts(moduleNode, "HighRefresh_Code", refreshModes_, true,
                          cfg::TCatalogTextKind::DisplayMode);
    // The refresh mode is not chosen by the user here: the first one is taken whatever was
    // selected before.
    selected_[2] = 0;
    directions_.clear();
    if (refreshModes_.empty()) return true;
    // Kept as a member because btn_UpgradeClick collects the files from this node again. It refers
    // into rfcgDocument_ and is of use only as long as that document stays loaded.
    selectedRefreshNode_ = cfg::FindCatalogNodeByText(moduleNode, "HighRefresh_Code", refreshModes_[0], true,
                                                      cfg::TCatalogTextKind::DisplayMode);
    if (!selectedRefreshNode_) return true;
    cfg::ListCatalogTexts(selectedRefreshNode_, "DisplayType", directions_, true,
                          cfg::TCatalogTextKind::Directions);
    selected_[3] = choose(direction, directions_);
    std::vector<cfg::tag_RFCGInfo> list;
    // Only types and versions are needed for the list here. btn_UpgradeClick repeats the call with
    // true as the last argument and then uses the file data as well.
    if (!cfg::CollectRxcFirmwareFiles(selectedRefreshNode_, RefreshText(), DirectionText(), m_route, list,
                                      unrecognised, false)) {
        m_Update = false;
        return false;
    }
    // Finding no firmware is not an error: the selectors stay filled so the user can pick another
    // combination, but nothing can be sent.
    m_Update = !list.empty();
    if (!list.empty()) ShowRfcgFirmwareList(list, unrecognised);
    return true;
}

// Writes one line per firmware file and gathers the types the package serves, each once: files of
// types 5, 5 and 7 give three lines but two types. The boxes are renewed after the loop, when the
// types are complete.
void TRxcFirmwarePresenter::ShowRfcgFirmwareList(const std::vector<cfg::tag_RFCGInfo>& list,
                                                 bool unrecognised) {
    fcgList_.clear();
    m_Controllertype.clear();
    if (unrecognised)
        fcgList_.push_back(
            win::_("Note: The unrecognized file type or file version number is detected. Please "
                   "update the latest version of Kavrinova software!"));
    for (const cfg::tag_RFCGInfo& info : list) {
        // A local flag, so an unknown type in the package does not set unknownControllerFound_,
        // which concerns the cards that were read.
        bool unknown = false;
        const std::string name = ControllerNameOf(info.Fcg_controllertype, catalog_, unknown);
        fcgList_.push_back(win::_("Controller type") + ":  " + cfg::PadToLength(name, 8) + ",   " +
                           win::_("Version") + ": " + cfg::PadToLength(info.Fcg_Version, 10));
        if (!TypeListed(info.Fcg_controllertype)) m_Controllertype.push_back(info.Fcg_controllertype);
    }
    if (!m_Controllertype.empty()) RefreshRxcCheckBoxes();
}

bool TRxcFirmwarePresenter::CheckRfcgConfig(bool& unrecognised) {
    unrecognised = false;
    // Every level down to the cascade directions must be there; each direction's entries are checked.
    auto levels = [](pugi::xml_node element) { return element.first_child(); };
    // Stays false when the configuration has no direction at all, so an empty package is rejected
    // although no single level failed.
    bool any = false;
    for (pugi::xml_node maker : rfcgDocument_.list.children()) {
        if (!levels(maker)) return false;
        for (pugi::xml_node chip : levels(maker).children()) {
            if (!levels(chip)) return false;
            for (pugi::xml_node module : levels(chip).children()) {
                if (!levels(module)) return false;
                for (pugi::xml_node mode : levels(module).children()) {
                    if (!levels(mode)) return false;
                    const std::string modeText =
                        cfg::FirmwareModeName(mode.attribute("HighRefresh_Code").as_int());
                    for (pugi::xml_node direction : levels(mode).children()) {
                        any = true;
                        if (!cfg::CheckRxcFirmwareList(levels(direction), modeText, m_route, unrecognised))
                            return false;
                    }
                }
            }
        }
    }
    return any;
}

// Selectors were changed by the user. Say {0, 2, 0, 1} becomes {1, 2, 0, 1} and the new chip has
// two modules: module 2 does not exist there and falls back to 0, while direction 1 stays if the
// new module offers it.
void TRxcFirmwarePresenter::cbb_controllerChange(int chip, int module, int refresh, int direction) {
    const std::array<int, 4> now{chip, module, refresh, direction};
    // Equal indexes mean there is nothing to do, which saves reading the configuration and the
    // firmware files again.
    if (now == selected_) return;
    selected_ = now;
    fcgList_.clear();
    bool unrecognised = false;
    FillRfcgSelectors(chip, module, direction, unrecognised);
}

// Row 0 is the header box, data rows count from 1. Both branches end by setting the tick state,
// the upgrade permission and the hint together, so the three agree.
void TRxcFirmwarePresenter::CheckBoxClick(int row, bool checked) {
    if (row == 0) {
        // Kept even when no row has a box yet, since rows and boxes that come later start with
        // this state.
        m_Allcheck = checked;
        bool any = false;
        for (TRxcRow& r : rows_) {
            if (!r.hasCheck) continue;
            r.checked = checked;
            any = any || checked;
        }
        if (checked) {
            // Ticking the header allows the upgrade only if the file is usable and at least one
            // row had a box to tick.
            if (m_Update && any) {
                upgradeEnabled_ = true;
                hintVisible_ = false;
            }
        } else {
            upgradeEnabled_ = false;
            hintVisible_ = m_Update;
        }
        return;
    }
    if (row < 1 || row > static_cast<int>(rows_.size())) return;
    TRxcRow& target = rows_[static_cast<std::size_t>(row - 1)];
    if (!target.hasCheck) return;
    target.checked = checked;
    // Only rows with a box count. With three boxes and two ticked, the header box goes off but the
    // upgrade stays allowed; with none ticked, the hint takes its place if the file is usable.
    int boxes = 0, ticked = 0;
    for (const TRxcRow& r : rows_) {
        boxes += r.hasCheck ? 1 : 0;
        ticked += r.hasCheck && r.checked ? 1 : 0;
    }
    m_Allcheck = boxes > 0 && ticked == boxes;
    if (ticked > 0) {
        upgradeEnabled_ = m_Update;
        hintVisible_ = false;
    } else {
        upgradeEnabled_ = false;
        hintVisible_ = m_Update;
    }
}

// Checks in turn the link, the cards without a box, the ticked cards and the file, and queues the
// request only when they all pass. Each refusal returns false with nothing queued. The ticked rows
// give both the card selection and the set of controller types the file has to match.
bool TRxcFirmwarePresenter::btn_UpgradeClick() {
    api::LibraryState& s = context_.state;
    if (!s.guard || !s.link ||
        s.guard->IsLinkBusy(*s.link, context_.host.ReportWindow()) == link::AcquireResult::Busy)
        return false;
    const bool nic = Mode() == cfg::Nic_Mode;
    cfg::TWordThrdArray selection;
    std::vector<uint16_t> types;
    std::vector<std::string> others;
    int counted = 0;
    for (const TRxcRow& row : rows_) {
        // A row without a box does not fit the file. Its controller name is gathered once for the
        // question below, however many such cards there are.
        if (!row.hasCheck) {
            if (std::find(others.begin(), others.end(), row.controller) == others.end())
                others.push_back(row.controller);
            continue;
        }
        if (!row.checked) continue;
        bool count = false;
        if (nic) {
            // Nic_Mode has no sending card or port, so the cards go into the single list at
            // [0][0]. Card number 0 is no position and is not counted.
            if (row.rxc != 0) {
                if (selection.empty()) selection.assign(1, cfg::TWordTwoArray(1));
                selection[0][0].push_back(row.rxc);
                count = true;
            }
        } else if (row.txc != 0 && row.port != 0 && row.rxc != 0) {
            // The arrays count from 0 and the positions from 1, and they grow as needed. Card 5 on
            // port 3 of sending card 2 makes the outer array 2 long and that card's ports 3 long,
            // and 5 is added at [1][2]. A position of 0 would wrap around in the subtraction,
            // hence the test above.
            if (selection.size() < row.txc) selection.resize(row.txc);
            auto& ports = selection[row.txc - 1u];
            if (ports.size() < row.port) ports.resize(row.port);
            ports[row.port - 1u].push_back(row.rxc);
            count = true;
        }
        if (count) ++counted;
        if (count || nic) {
            // The row holds only the name, so the type is looked up again; a name the catalog
            // lacks gives 0.
            const uint16_t type = ControllerTypeOfName(row.controller);
            if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
        }
    }
    if (!others.empty()) {
        std::string names;
        for (const std::string& name : others)
            names += (names.empty() ? "" : ", ") + name;
        std::string text = win::_(kCannotUpgradeText);
        // Replaced by hand rather than by a format call, so a translation without %s still gives a
        // valid text.
        if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, names);
        if (PageBox(s, text, win::PromptIcon::Question, win::PromptButtons::OkCancel) !=
            win::PromptResult::Ok)
            return false;
    }
    if (counted == 0) {
        PageBox(s, win::_(kSelectCardsText), win::PromptIcon::Warning);
        return false;
    }
    link::TCheckedFirmwareRequest request;
    request.Check = selection;
    request.ReConfig = true;
    request.Tx = s.tx.get();
    const TFirmwareFileKind kind = FirmwareFileKindOf(fileName_);
    if (kind == TFirmwareFileKind::Rfcg) {
        std::vector<cfg::tag_RFCGInfo> list;
        bool unrecognised = false;
        // Collects the files for the current selection once more, now to use their data.
        const bool collected = cfg::CollectRxcFirmwareFiles(
            selectedRefreshNode_, RefreshText(), DirectionText(), m_route, list, unrecognised, true);
        // Other failures go on from here; if they leave nothing to send, the test after the loop
        // finds out why.
        if (!collected && unrecognised) {
            PageBox(s, win::_(kUnrecognisedFileText), win::PromptIcon::Warning);
            return false;
        }
        for (cfg::tag_RFCGInfo& info : list) {
            // Sends only firmware for types that are ticked: a package for types 5 and 7 with only
            // type 5 ticked gives one entry. Lengths and data are added in pairs, so the same
            // index in both lists means the same file.
            if (std::find(types.begin(), types.end(), info.Fcg_controllertype) == types.end()) continue;
            request.nSendLengths.push_back(info.Fcg_Length);
            request.SendChars.push_back(
                std::make_shared<const std::vector<uint8_t>>(std::move(info.Fcg_Data)));
        }
        if (request.SendChars.empty()) {
            // Tells two cases apart. If the package itself fails the check, it is dropped; if it
            // is sound but has nothing for the ticked types, it stays open so the user can choose
            // other conditions.
            if (!CheckRfcgConfig(unrecognised)) {
                PageBox(s, win::_(unrecognised ? kUnrecognisedFileText : kInvalidFileText),
                        win::PromptIcon::Warning);
                ResetRfcgSelection();
                ClearFileName();
            } else {
                PageBox(s, win::_(kNoProgramText), win::PromptIcon::Warning);
            }
            return false;
        }
        request.FirmwareType = cfg::Type_RFcg;
    } else if (kind == TFirmwareFileKind::Fcg || kind == TFirmwareFileKind::Acg) {
        // An image serves one controller type, so the ticked cards must all have that type. Ticked
        // types 5 and 7 are refused even if the image is for 5.
        if (types.size() != 1 || m_Controllertype.size() != 1 || types[0] != m_Controllertype[0]) {
            PageBox(s, win::_(kSelectCardsText), win::PromptIcon::Warning);
            return false;
        }
        // The file is read again at this point, so it may be gone or locked although it could be
        // opened earlier; then the selection and name are dropped.
        auto bytes = cfg::ReadFileBytes(fileName_);
        if (!bytes) {
            PageBox(s, win::_(kInvalidFileText), win::PromptIcon::Warning);
            ResetFcgSelection();
            ClearFileName();
            return false;
        }
        request.nSendLengths.push_back(static_cast<uint32_t>(bytes->size()));
        request.SendChars.push_back(std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)));
        request.FirmwareType = cfg::Type_Fcg;
    } else {
        return false;
    }
    return QueuePageRequest(s, context_.host.ReportWindow(), cfg::SendType_Rxc_Firmware,
                            win::_("Update receiver card firmware"), request);
}

// Receives the reports of this page's three kinds of request. The link's current SendType decides
// how a report is used, so the same version report adds a row during a read and renews one during
// an upgrade.
void TRxcFirmwarePresenter::OnSendStatus(win::LParam id) {
    api::LibraryState& s = context_.state;
    const auto report = TakePageReport(s, context_.host, id);
    if (!report || !s.link) return;
    const cfg::TSendType kind = s.link->SendType;
    const bool reading = kind == cfg::SendType_Rxc_Version || kind == cfg::SendType_RxcFirmwareList;
    // Reports that belong to another kind of request are left without effect on the page's state.
    if (!reading && kind != cfg::SendType_Rxc_Firmware) return;
    if (report->Status.bReadData && report->Record) {
        const auto& record = *report->Record;
        // The pointer form of any_cast gives null when the record holds another type, where the
        // reference form would throw.
        const auto* version = std::any_cast<cfg::tag_ReadVersion>(&record.Data);
        if (record.Kind == link::kReportVersion && version != nullptr) {
            if (reading) {
                AddRxcVersionRow(*version);
            } else {
                UpdateRxcVersionRow(*version);
            }
        } else if (record.Kind == link::kReportFirmwareInfo && reading) {
            if (const auto* info = std::any_cast<cfg::tag_FirmwareInfo>(&record.Data))
                firmwareList_.push_back(FirmwareListLine(*info));
        } else if (record.Kind == link::kReportReadingFinished) {
            context_.host.OnPageRequestFinished();
        }
    }
    // The warning waits for the report that carries the read's result, so it is not raised for
    // each unknown card as its row arrives.
    if (report->Result && kind == cfg::SendType_Rxc_Version)
        WarnUnknownController(s, unknownControllerFound_, *report->Result);
}

}  // namespace kav::cfgwin

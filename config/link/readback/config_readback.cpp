/*
 * Rebuilds a whole configuration from the flash of the connected controllers.
 * ReadBackConfiguration chooses the path by the link's Tx_Mode; both paths search for devices,
 * look up flash addresses by controller type, apply the backup blocks, validate, then read one
 * parameter area per screen. The backup block has to come first, because it supplies the screens
 * and the card addresses that the later reads use. The steps share the TCommandCall, whose packet
 * target, timeout and status record carry over from one exchange to the next. The finished
 * configuration passes from the worker to its window through TReadBackSlot.
 */
#include "config/link/readback/config_readback.h"

#include <algorithm>

#include "config/link/commands/command_codes.h"
#include "config/link/guard/fault_target.h"
#include "config/link/opsupport/op_support.h"
#include "config/link/readback/backup_readers.h"
#include "config/link/readback/param_areas.h"
#include "config/link/screencheck/screen_validation.h"
#include "config/link/search/device_search.h"
#include "config/link/worker/worker_request.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/common/shared_data.h"
#include "config/model/common/text_convert.h"
#include "config/model/screen/display_options.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

constexpr uint32_t kCardWaitMs = 3600;
// 256 entries of two bytes each, as ReadCustomGammaBack unpacks them.
constexpr uint32_t kGammaTableBytes = 512;
// In the order red, green, blue; ReadCustomGammaBack pairs them with its tables by index.
constexpr std::array<uint32_t, 3> kGammaAddresses = {0x1000000, 0x2000000, 0x3000000};

// A short read counts as a failure, so callers can decode the bytes at fixed offsets without
// checking the length again.
bool ReadExactly(TCommandCall& call, uint16_t src, uint32_t address, uint32_t length,
                 std::vector<uint8_t>& out) {
    out.clear();
    return ReadFlashBlock(call, src, address, length, out, false) && out.size() == length;
}

// Leaves `text` as the status message (no later text replaces it) and reports it; false.
bool ReportMessageText(TCommandCall& call, const std::string& text) {
    call.status.szMessagestr = text;
    call.status.bMessageExist = true;
    call.guard.PostStatus(call.wnd, call.status);
    return false;
}

struct TCatalogAddresses {
    uint32_t backup = 0;
    uint32_t params = 0;
};
// The node from CopyEntry points into `owner`, so the document must live until both attributes are
// read; only plain numbers leave the function. An unknown controller type gives nothing, which the
// callers treat as a failed readback.
std::optional<TCatalogAddresses> Addresses(const TControllerLookup& catalog, uint16_t type) {
    pugi::xml_document owner;
    const pugi::xml_node controller = catalog.CopyEntry(type, owner);
    if (!controller) return std::nullopt;
    return TCatalogAddresses{static_cast<uint32_t>(cfg::ReadControllerAttr(controller, "BackupPC_Addr")),
                             static_cast<uint32_t>(cfg::ReadControllerAttr(controller, "RAMParas_Addr"))};
}

// The position of the adapter in the library's wired adapter list, ids compared trimmed; 0 when absent.
uint8_t WiredAdapterPosition(const std::string& id) {
    const auto trim = [](std::string_view t) {
        while (!t.empty() && t.front() == ' ')
            t.remove_prefix(1);
        while (!t.empty() && t.back() == ' ')
            t.remove_suffix(1);
        return t;
    };
    const auto& adapters = cfg::SharedData().WiredAdapters;
    for (std::size_t i = 0; i < adapters.size(); ++i)
        if (trim(adapters[i].AdapterID) == trim(id)) return static_cast<uint8_t>(i);
    // The first adapter also has position 0, so the result alone does not tell a match from a
    // miss.
    return 0;
}

// Gives -1 for a screen with no cards or only empty ones; the callers then skip that screen's
// parameter area, as there is no card to ask.
int FirstUsedCard(const cfg::TScreen& screen) {
    for (int c = 0; c < screen.RxcCount(); ++c)
        if (!screen.GetRxc(c).Empty) return c;
    return -1;
}

// The version of the addressed card, its high-refresh flag into the configuration, and its
// parameter area into the screen.
bool ReadScreenParameters(TCommandCall& call, const TControllerLookup& catalog, const TReadBackEnv& env,
                          cfg::TTx& tx, int screenIndex, uint16_t address) {
    // Class and address are set again for each screen, since the previous exchange may have left
    // the packet aimed at a sending device.
    call.packet.SetController_Class(kClassReceivingCard);
    call.packet.SetDst_addr(address);
    call.link.nReadWaitTimeOut = kCardWaitMs;
    cfg::tag_ReadVersion version;
    if (!ReadCardVersion(call, catalog, address, false, false, 3, version, "")) return false;
    // Must be stored before ReadScreenParamsBack runs, which decodes the area by this flag. The
    // flag belongs to the whole configuration, so the card of each further screen overwrites it.
    tx.Rxc_HighRefresh = version.Version_Byte0_Bit1;
    const auto addresses = Addresses(catalog, version.Controller_Type);
    return addresses && ReadScreenParamsBack(call, address, tx, screenIndex, addresses->params, env);
}

// How a readback ended: failed, read in full, or ended early on a configuration the validation
// rejected (kept as it was read, without the screens' parameter areas).
enum class TReadBackEnd { Failed, Complete, Rejected };

// Rejected and NoScreen are kept apart because the callers treat them differently: a rejected
// configuration is still handed over, while one without screens counts as a failure.
enum class Validation { Passed, Rejected, NoScreen };
// A rejection has shown its box; its text stays in the status record instead of a success text.
Validation Validate(TCommandCall& call, cfg::TTx& tx, const TLoadLimitsLookup& limits) {
    std::string message;
    if (!ValidateScreenConfiguration(tx, message, call.guard.prompter(), limits)) {
        if (!message.empty()) ReportMessageText(call, message);
        return Validation::Rejected;
    }
    return tx.ScreenCount() == 0 ? Validation::NoScreen : Validation::Passed;
}

// The network-card path: the receiving cards are addressed directly, with no sending device to
// route through. On a failure `tx` may hold a half-filled configuration, which
// ReadBackConfiguration drops.
TReadBackEnd ReadBackGigabit(TCommandCall& call, const TControllerLookup& catalog, const TReadBackEnv& env,
                             const std::string& label, std::unique_ptr<cfg::TTx>& tx, bool& noBackup) {
    cfg::tag_PortCardInfo port;
    if (!SearchReceiverCards(call, catalog, false, false, true, port)) return TReadBackEnd::Failed;
    tx = std::make_unique<cfg::TTx>();
    tx->Tx_Mode = cfg::Nic_Mode;
    tx->Nic_Ord = WiredAdapterPosition(call.link.tagPcap.AdapterID);
    call.packet.SetController_Class(kClassReceivingCard);
    call.packet.SetDst_addr(0);
    cfg::tag_ReadVersion version;
    if (!ReadCardVersion(call, catalog, 0, false, false, 3, version, label)) return TReadBackEnd::Failed;
    const auto addresses = Addresses(catalog, version.Controller_Type);
    // ReadScreenBackupBlock refuses a configuration without a sending card, and nothing here adds
    // one, so this relies on a new TTx already having one.
    if (!addresses || !ReadScreenBackupBlock(call, 0, *tx, addresses->backup, &noBackup))
        return TReadBackEnd::Failed;
    switch (Validate(call, *tx, env.limits)) {
        case Validation::Rejected:
            return TReadBackEnd::Rejected;
        case Validation::NoScreen:
            return TReadBackEnd::Failed;
        case Validation::Passed:
            break;
    }
    for (int s = 0; s < tx->ScreenCount(); ++s) {
        const int card = FirstUsedCard(tx->GetScreen(s));
        if (card < 0) continue;
        // RealOrd from the backup record is the address the card answers to, so this works only
        // after the block has been applied.
        const auto address = static_cast<uint16_t>(tx->GetScreen(s).GetRxc(card).RealOrd);
        if (!ReadScreenParameters(call, catalog, env, *tx, s, address)) return TReadBackEnd::Failed;
    }
    return TReadBackEnd::Complete;
}

// The readback goes on in the mode of the device it found, over the serial port already open: the
// open port and its settings move to the side of the link the other mode uses, so that the exchanges
// after the switch and the closing of the link reach that port. A video-processor link over the network
// has no serial port to carry on as a sending-card link: it keeps its mode (false).
bool SwitchSerialLinkMode(TCommunication& link, cfg::Tx_Mode mode) {
    // `from` is the side in use now and `to` the side of the new mode: going to QIV_Mode moves
    // tagSerialPort into tagQIVPort, going to Sync_Mode the reverse.
    TSerialPort& from = mode == cfg::QIV_Mode ? link.tagSerialPort : link.tagQIVPort;
    TSerialPort& to = mode == cfg::QIV_Mode ? link.tagQIVPort : link.tagSerialPort;
    // Tested before anything moves, so a refused switch leaves the link as it was.
    if (mode == cfg::Sync_Mode && link.QIV_Comm_Mode != cfg::Serial_connect) return false;
    to.Assign(from);
    // The open port is moved, not copied, so exchanges must go through `to` from here on.
    to.ComPort = std::move(from.ComPort);
    // Marks the link as serial; without it a later switch back to Sync_Mode could be refused by
    // the test above.
    if (mode == cfg::QIV_Mode) link.QIV_Comm_Mode = cfg::Serial_connect;
    link.Tx_Mode = mode;
    return true;
}

// Addresses the device of `index` (route selected, route bit set); false when its route fails.
bool EnterDevice(TCommandCall& call, uint8_t index, bool cascade) {
    // The route is selected while the link and packet still aim at the base device; only then does
    // the address move on to the wanted one. For index 2 the route goes out to kSendDeviceAddress
    // and the route bit to kSendDeviceAddress + 2. After a success the caller pairs this with
    // LeaveDevice.
    SetLinkTarget(0, 0, call.link);
    call.packet.SetController_Class(kClassSendCard);
    call.packet.SetDst_addr(kSendDeviceAddress);
    if (!SelectTxcRoute(call, index, cascade)) return false;
    SetLinkTarget(index, 0, call.link);
    call.packet.SetDst_addr(static_cast<uint16_t>(kSendDeviceAddress + index));
    return SetRouteBit(call, false, false);
}

// Sets class and address again because the reads in between may have aimed the packet at a
// receiving card. The result of SetRouteBit is ignored, so a failed exchange here does not spoil
// data already read.
void LeaveDevice(TCommandCall& call, uint8_t index) {
    call.packet.SetController_Class(kClassSendCard);
    call.packet.SetDst_addr(static_cast<uint16_t>(kSendDeviceAddress + index));
    SetRouteBit(call, true, false);
}

// The sending-device path: the first device found gives the sending-card data, one receiving card
// gives the screen block, and the first used card of each screen gives its parameter area. `label`
// is changed when the device turns out to belong to the other mode, so the caller's closing text
// names the right device.
TReadBackEnd ReadBackSendDevices(TCommandCall& call, const TControllerLookup& catalog,
                                 const TReadBackEnv& env, std::string& label, std::unique_ptr<cfg::TTx>& tx,
                                 bool& noBackup) {
    TDeviceSearch search;
    // A search that reports failure but has set Found still goes on; the next test makes sure
    // there is a first device to use.
    if (!SearchSendDevices(call, catalog, false, false, true, search) && !search.Found)
        return TReadBackEnd::Failed;
    if (search.Devices.empty()) return TReadBackEnd::Failed;
    const cfg::tag_TxcInfo& first = search.Devices[0];
    tx = std::make_unique<cfg::TTx>();
    tx->Tx_Mode = call.link.Tx_Mode;
    int brandPosition = 0;
    const cfg::RxcBrand* brand = cfg::FindRxcBrand(first.Firmware_Location, &brandPosition);
    tx->RxcModeIndex = static_cast<uint8_t>(brand != nullptr ? brandPosition : 0);
    // Records the connection the user started with. It has to run before the mode switch below,
    // which changes the Tx_Mode tested here.
    if (call.link.Tx_Mode == cfg::Sync_Mode) {
        tx->SerialPort = static_cast<uint32_t>(cfg::DigitsToInt(call.link.tagSerialPort.szComPort));
    } else if (call.link.tagQIVPort.szComPort.empty()) {
        // In this mode an empty port name means that the link runs over a network adapter, so the
        // adapter's position is kept instead of a port number.
        tx->Nic_Ord = WiredAdapterPosition(call.link.tagNetwork.AdapterID);
    } else {
        tx->SerialPort = static_cast<uint32_t>(cfg::DigitsToInt(call.link.tagQIVPort.szComPort));
    }
    const auto entry = catalog.Find(first.Control_Type);
    if (!entry) return TReadBackEnd::Failed;
    // The catalog entry of the device found decides, not the mode the link was opened in: a
    // QIV-capable video processor met in Sync_Mode moves the link to QIV_Mode before any of its
    // flash is read.
    if (call.link.Tx_Mode == cfg::Sync_Mode && entry->ControllerClass == kClassVideoProcessor &&
        entry->QIVEnable) {
        SwitchSerialLinkMode(call.link, cfg::QIV_Mode);
        tx->Tx_Mode = cfg::QIV_Mode;
        label = win::_("Readback video processor parameters");
    } else if (call.link.Tx_Mode == cfg::QIV_Mode && entry->ControllerClass == kClassSendCard &&
               !entry->QIVEnable) {
        SwitchSerialLinkMode(call.link, cfg::Sync_Mode);
        tx->Tx_Mode = cfg::Sync_Mode;
        label = win::_("Readback Send card parameters");
    }
    const auto deviceAddresses = Addresses(catalog, first.Control_Type);
    if (!deviceAddresses || !EnterDevice(call, 0, search.CascadeFound)) return TReadBackEnd::Failed;
    // Backup first, parameters second: the backup header resizes the sending-card list, and the
    // parameter area then writes its values into card 0 of that list.
    const bool deviceRead = ReadTxcBackupBlock(call, kSendDeviceAddress, *tx, deviceAddresses->backup,
                                               first.Version_Sub, first.Control_Type, &noBackup) &&
                            ReadTxcParamsBack(call, kSendDeviceAddress, *tx, deviceAddresses->params);
    // Runs before the result is tested, so the device is left after a failed read too.
    LeaveDevice(call, 0);
    if (!deviceRead) return TReadBackEnd::Failed;
    // Without a known brand marked OwnBrand the readback ends here as complete, holding only the
    // sending-device data; no screens are read and no validation runs.
    if (brand == nullptr || !brand->OwnBrand) return TReadBackEnd::Complete;

    // The screen block from the first card of the first port that carries cards.
    for (std::size_t i = 0; i < search.Devices.size(); ++i) {
        const auto& device = search.Devices[i];
        const auto port = std::find_if(device.ary_tagPortCardInfo.begin(), device.ary_tagPortCardInfo.end(),
                                       [](const cfg::tag_PortCardInfo& p) { return p.RxcCount > 0; });
        if (port == device.ary_tagPortCardInfo.end()) continue;
        const auto index = static_cast<uint8_t>(i);
        if (!EnterDevice(call, index, search.CascadeFound)) return TReadBackEnd::Failed;
        call.packet.SetController_Class(kClassReceivingCard);
        call.packet.SetDst_addr(port->StartAddr);
        call.link.nReadWaitTimeOut = kCardWaitMs;
        cfg::tag_ReadVersion version;
        bool ok = ReadCardVersion(call, catalog, port->StartAddr, false, false, 3, version, label);
        // A failed version read leaves `addresses` empty, which skips the block read but still
        // reaches LeaveDevice before the failure is returned.
        const auto addresses = ok ? Addresses(catalog, version.Controller_Type) : std::nullopt;
        ok = addresses && ReadScreenBackupBlock(call, port->StartAddr, *tx, addresses->backup, &noBackup);
        LeaveDevice(call, index);
        if (!ok) return TReadBackEnd::Failed;
        // One card's block supplies the screen list, so the remaining devices are not asked.
        break;
    }
    switch (Validate(call, *tx, env.limits)) {
        case Validation::Rejected:
            return TReadBackEnd::Rejected;
        case Validation::NoScreen:
            return TReadBackEnd::Failed;
        case Validation::Passed:
            break;
    }
    for (int s = 0; s < tx->ScreenCount(); ++s) {
        const int cardIndex = FirstUsedCard(tx->GetScreen(s));
        if (cardIndex < 0) continue;
        const cfg::TRxc& card = tx->GetScreen(s).GetRxc(cardIndex);
        // TxcOrd picks the sending device to route through, RealOrd the card behind it; screens on
        // different devices therefore each enter and leave their own route.
        const auto index = static_cast<uint8_t>(card.TxcOrd);
        if (!EnterDevice(call, index, search.CascadeFound)) return TReadBackEnd::Failed;
        const bool ok = ReadScreenParameters(call, catalog, env, *tx, s, static_cast<uint16_t>(card.RealOrd));
        LeaveDevice(call, index);
        if (!ok) return TReadBackEnd::Failed;
    }
    return TReadBackEnd::Complete;
}

}  // namespace

// Reads in two steps, because only the header tells how long the records are. A failure after the
// header has been applied leaves `tx` already resized.
bool ReadTxcBackupBlock(TCommandCall& call, uint16_t src, cfg::TTx& tx, uint32_t address, uint8_t versionSub,
                        uint16_t, bool* noBackup) {
    if (tx.TxcCount() == 0) return false;
    std::vector<uint8_t> head;
    if (!ReadExactly(call, src, address, kTxcBackupHeader, head)) return false;
    const auto header = DecodeTxcBackupHeader(head);
    // Only a header that was read but not recognised sets noBackup; a failed transfer leaves it
    // untouched, so the caller can tell the two apart.
    if (!header) {
        if (noBackup != nullptr) *noBackup = true;
        return ReportMessageText(call,
                                 call.link.Tx_Mode == cfg::QIV_Mode
                                     ? win::_("Video processor did not find the backup data information!")
                                     : win::_("Send card did not find the backup data information!"));
    }
    ApplyTxcBackupHeader(*header, tx);
    std::vector<uint8_t> records;
    // Uses the record size from the header, not the current constant, so older blocks fit: 2
    // records of 40 bytes give 80 bytes, read from address + 6.
    const uint32_t length = uint32_t{header->count} * header->recordSize;
    if (!ReadExactly(call, src, address + kTxcBackupHeader, length, records)) return false;
    ApplyTxcBackupRecords(*header, records, versionSub, tx);
    return true;
}

// Header, screen records and card records lie back to back. With 2 screens of 33 bytes the screen
// records take 66 bytes from address + 5, and the card records start at address + 71.
bool ReadScreenBackupBlock(TCommandCall& call, uint16_t src, cfg::TTx& tx, uint32_t address, bool* noBackup) {
    if (tx.TxcCount() == 0) return false;
    std::vector<uint8_t> head;
    if (!ReadExactly(call, src, address, kScreenBackupHeader, head)) return false;
    const auto header = DecodeScreenBackupHeader(head);
    if (!header) {
        if (noBackup != nullptr) *noBackup = true;
        return ReportMessageText(call, win::_("Receiver card did not find the backup data information!"));
    }
    std::vector<uint8_t> screens;
    const uint32_t screensLength = uint32_t{header->screens} * header->screenRecordSize;
    if (!ReadExactly(call, src, address + kScreenBackupHeader, screensLength, screens)) return false;
    std::vector<uint8_t> outputsByGroups;
    // The number of cards is known only once the screen records are applied, so the card read
    // cannot be sized earlier. outputsByGroups carries what ApplyCardRecords needs from this step.
    const std::size_t cards = ApplyScreenRecords(*header, screens, tx, outputsByGroups);
    std::vector<uint8_t> records;
    const auto cardsLength = static_cast<uint32_t>(cards * header->cardRecordSize);
    if (!ReadExactly(call, src, address + kScreenBackupHeader + screensLength, cardsLength, records))
        return false;
    ApplyCardRecords(*header, records, outputsByGroups, tx);
    return true;
}

bool ReadTxcParamsBack(TCommandCall& call, uint16_t src, cfg::TTx& tx, uint32_t address) {
    if (tx.TxcCount() == 0) return false;
    std::vector<uint8_t> area;
    // The area begins one byte after the catalog address; offset 6 in ApplyTxcParamArea is
    // therefore flash address + 7.
    if (!ReadExactly(call, src, address + 1, kTxcParamAreaSize, area)) return false;
    return ApplyTxcParamArea(area, tx);
}

bool ReadCustomGammaBack(TCommandCall& call, uint16_t src, cfg::TRxc_DPARA& d) {
    std::array<cfg::TGAM_TABLE*, 3> tables = {&d.Custom_GAMR, &d.Custom_GAMG, &d.Custom_GAMB};
    bool ok = true;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        std::vector<uint8_t> bytes;
        if (!ReadMemoryBlock(call, src, kGammaAddresses[t], kGammaTableBytes, bytes) ||
            bytes.size() != kGammaTableBytes) {
            // A table that fails keeps its old content and the others are still read, but the
            // result stays false.
            ok = false;
            continue;
        }
        // Low byte first: the bytes 0x34, 0x12 give 0x1234.
        for (std::size_t k = 0; k < 256; ++k)
            (*tables[t])[k] = static_cast<uint16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
    }
    return ok;
}

bool ReadScreenParamsBack(TCommandCall& call, uint16_t src, cfg::TTx& tx, int screenIndex, uint32_t address,
                          const TReadBackEnv& env) {
    if (screenIndex < 0 || screenIndex >= tx.ScreenCount()) return false;
    std::vector<uint8_t> area;
    if (!ReadExactly(call, src, address + 1, kRxcParamAreaSize, area)) return false;
    cfg::TScreen& screen = tx.GetScreen(screenIndex);
    // Relies on Rxc_HighRefresh having been set from this card's version; the flag chooses which
    // set of fields the area fills.
    if (!ApplyRxcParamArea(area, tx.Rxc_HighRefresh, screen)) return false;
    if (tx.Rxc_HighRefresh == 1 &&
        !ReadRegisterModelBack(call, src, screen, area, env.chips, env.silanFolder))
        return false;
    // Comes after the area is decoded, which is what sets the screen's chip and scan fields.
    ApplyLibraryScan(screen);
    for (int c = 0; c < screen.RxcCount(); ++c) {
        cfg::TRxc& card = screen.GetRxc(c);
        if (card.Empty || !card.Data_Offset_Ch) continue;
        // Cleared first so that entries beyond the copied team offsets do not keep old values. The
        // team array must not be longer than Data_Offset.
        card.Data_Offset = {};
        std::copy(card.Team_Data_Offset.begin(), card.Team_Data_Offset.end(), card.Data_Offset.begin());
    }
    // Gamma_Type was just set from the area. The tables are fetched only for the advanced type,
    // and a failure there fails the screen.
    if (screen.DPara().Gamma_Type == cfg::GammaType_Advanced)
        return ReadCustomGammaBack(call, src, screen.DPara());
    return true;
}

bool ReadBackConfiguration(TCommandCall& call, const TControllerLookup& catalog, const TReadBackEnv& env,
                           const std::string&, std::unique_ptr<cfg::TTx>& result, bool* noBackup) {
    // Cleared so that a message left by an earlier command does not hold back the texts of this
    // one.
    call.status.bMessageExist = false;
    result.reset();
    bool missing = false;
    std::string label = call.link.Tx_Mode == cfg::QIV_Mode ? win::_("Readback video processor parameters")
                                                           : win::_("Readback Send card parameters");
    call.status.nPercentValue = 0;
    PostStatusText(call, label + win::_(",please wait ..."));
    call.packet.SetSrc_addr(kPcAddress);
    std::unique_ptr<cfg::TTx> tx;
    // Stays Failed when the link is in none of the modes handled below.
    TReadBackEnd end = TReadBackEnd::Failed;
    if (call.link.Tx_Mode == cfg::Nic_Mode) {
        end = ReadBackGigabit(call, catalog, env, label, tx, missing);
    } else if (call.link.Tx_Mode == cfg::Sync_Mode || call.link.Tx_Mode == cfg::QIV_Mode) {
        end = ReadBackSendDevices(call, catalog, env, label, tx, missing);
    }
    if (noBackup != nullptr) *noBackup = end == TReadBackEnd::Failed && missing;
    if (end == TReadBackEnd::Failed) return PostFailureOnce(call, label + win::_(" failed!"));
    // A rejected configuration gets no success text, so the message from the validation stays, yet
    // it is still returned with true.
    if (end == TReadBackEnd::Complete) PostStatusText(call, label + win::_(" successfully!"));
    result = std::move(tx);
    return true;
}

TReadBackEnv TReadBackEnv::Library() {
    auto& catalogs = cfg::LibraryCatalogs();
    // The chip list goes along with the mutex of the catalogs it comes from, while the folder is
    // copied as it is at this moment.
    return TReadBackEnv{LibraryLoadLimits(), TChipCatalog{catalogs.chips.list, &catalogs.mutex},
                        cfg::SharedData().Paths.SilanFolder};
}

// Both values change under one lock, so they belong to the same readback. A configuration nobody
// took is destroyed here.
void TReadBackSlot::Put(std::unique_ptr<cfg::TTx> tx, bool noBackup) {
    std::lock_guard lock(mutex_);
    tx_ = std::move(tx);
    noBackup_ = noBackup;
}

bool TReadBackSlot::NoBackup() {
    std::lock_guard lock(mutex_);
    return noBackup_;
}

std::unique_ptr<cfg::TTx> TReadBackSlot::Take() {
    std::lock_guard lock(mutex_);
    // The move empties the slot, so a second Take gives nothing until the next Put; noBackup_ is
    // kept.
    return std::move(tx_);
}

bool RunReadBackRequest(TWorkerJob& job, const TControllerLookup& catalog) {
    const auto* args = job.request.ArgsAs<TReadBackRequest>();
    if (args == nullptr || !args->Slot) {
        job.link.SendResult = cfg::seSendError;
        return false;
    }
    auto call = job.Call();
    std::unique_ptr<cfg::TTx> tx;
    bool noBackup = false;
    const bool ok =
        ReadBackConfiguration(call, catalog, TReadBackEnv::Library(), job.request.MessageStr, tx, &noBackup);
    // Also done after a failure: the empty pointer replaces an older result, and the window can
    // still ask NoBackup for the cause.
    args->Slot->Put(std::move(tx), noBackup);
    return ok;
}

}  // namespace kav::link

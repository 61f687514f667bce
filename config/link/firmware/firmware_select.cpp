/*
 * Brings a card to the firmware a screen needs and sends a switch only when the card runs
 * something else. Both selections first read the version record and copy the catalog entry of the
 * card's type, then branch on the protocol series. Series-2 cards are looked up in their firmware
 * list and switched by the loader, the others are checked in flash and switched through their boot
 * selection. A true result with outcome.switched false means that no switch was sent. After a
 * switch the packet address and the reply timeout keep the values set for it, as nothing here puts
 * them back.
 */
#include "config/link/firmware/firmware_select.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

#include <pugixml.hpp>

#include "config/link/firmware/firmware_locations.h"
#include "config/link/firmware/flash_programming.h"
#include "config/link/firmware/loader_commands.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/catalogs/library_catalogs.h"

namespace kav::link {
namespace {

constexpr uint16_t kVersionTries = 3;

// A private copy of the controller's catalog entry, so that no catalog lock is held while the link
// waits for replies.
struct ControllerEntry {
    // Held by pointer so that the document keeps its address when the entry is moved or returned;
    // node points into it.
    std::unique_ptr<pugi::xml_document> doc = std::make_unique<pugi::xml_document>();
    pugi::xml_node node;
    int64_t protocolSeries = 1;
    int64_t functionSeries = 2;
};

std::optional<ControllerEntry> FindController(uint16_t type) {
    auto& catalogs = cfg::LibraryCatalogs();
    // The lock covers the search and the copy. From the return on, the entry no longer depends on
    // the shared catalog.
    std::lock_guard lock(catalogs.mutex);
    const auto match = cfg::FindControllerByType(catalogs.controllers.list, type);
    // A controller type missing from the catalog ends both selections with false, and no message
    // is posted here.
    if (!match.controller) return std::nullopt;
    ControllerEntry entry;
    entry.node = entry.doc->append_copy(match.controller);
    entry.protocolSeries = cfg::ReadControllerAttr(entry.node, "Protocol_Series");
    entry.functionSeries = cfg::ReadControllerAttr(entry.node, "Function_Series");
    return entry;
}

// Step 1 of both selections: the version, its bit 0 and the controller's entry.
std::optional<ControllerEntry> ReadVersionAndEntry(TCommandCall& call, uint16_t src,
                                                   const TVersionReader& read, cfg::tag_ReadVersion& version,
                                                   TSwitchOutcome& outcome) {
    // Reset before the read, so that a failed read cannot leave the outcome of an earlier card
    // behind.
    outcome = {};
    if (!read(call, src, kVersionTries, version)) return std::nullopt;
    outcome.bit0 = version.Version_Byte0_Bit0 == 1;
    return FindController(version.Controller_Type);
}

// Has to come after the reads that are meant for the card itself, because bootAddress may be the
// broadcast address of the port.
void AddressSwitch(TCommandCall& call, const TFirmwareSwitch& how) {
    call.packet.SetDst_addr(how.bootAddress);
    call.link.nReadWaitTimeOut = how.waitMs;
}

bool BootByLoader(TCommandCall& call, uint16_t src, const TFirmwareSwitch& how, uint8_t location,
                  uint16_t code, TSwitchOutcome& outcome) {
    AddressSwitch(call, how);
    if (!SendFirmwareCmdB4(call, src, 1, location, code)) return false;
    outcome.switched = true;
    return true;
}

bool BootBySelection(TCommandCall& call, uint16_t src, const TFirmwareSwitch& how,
                     const ControllerEntry& entry, const cfg::tag_ReadVersion& version, uint8_t location,
                     TSwitchOutcome& outcome) {
    const TFlashLayout layout = ReadFlashLayout(entry.node);
    AddressSwitch(call, how);
    // The image address comes from FirmwareLocationAddress, which knows the factory location 7;
    // TFlashLayout::AppAddress would give 0x80000 for it. The ECP5U value is taken from the card's
    // version record, not from the catalog layout.
    if (!WriteBootSelectBlock(call, src, how.text, FirmwareLocationAddress(entry.node, location),
                              version.Lattice_ECP5U, false, layout.para1Sectors, layout.para1Addr, location))
        return false;
    outcome.switched = true;
    return true;
}

// The application image of `location` in the card's firmware list.
std::optional<uint16_t> ListedCode(TCommandCall& call, uint16_t src, uint8_t location,
                                   const std::string& text) {
    std::vector<cfg::tag_FirmwareInfo> list;
    if (!ReadFirmwareList(call, src, list, text)) return std::nullopt;
    // The first application entry at the location wins. A location without one gives nullopt,
    // which the caller turns into a failure.
    for (const auto& e : list)
        if (e.Firmware_Type == 0 && e.Firmware_Location == location)
            return static_cast<uint16_t>(e.Function_Code);
    return std::nullopt;
}

}  // namespace

bool ReadCardVersionInfo(TCommandCall& call, const TVersionReader& readVersion, cfg::tag_ReadVersion& version,
                         const std::string& /*text*/) {
    // The card being addressed is also the one expected to answer, so the packet's destination
    // must be set before the call.
    const uint16_t src = call.packet.Dst_addr();
    if (!readVersion(call, src, kVersionTries, version)) return false;
    // For other series the function code stays as the reader delivered it. Series 1 reads it from
    // the image at the running location, and Function_Code changes only if that read succeeds.
    if (version.Protocol_Series != 1) return true;
    const auto entry = FindController(version.Controller_Type);
    uint16_t code = 0;
    if (!entry || !ReadLocationFunctionCode(call, src, code, version.Firmware_Location, entry->node))
        return false;
    version.Function_Code = code;
    return true;
}

bool SelectFirmwareByFunction(TCommandCall& call, uint16_t src, const TVersionReader& readVersion,
                              cfg::tag_ReadVersion& version, const TFirmwareSwitch& how, uint16_t codeS2,
                              uint8_t locationS2, uint16_t codeS1, uint8_t locationS1,
                              TSwitchOutcome& outcome) {
    const auto entry = ReadVersionAndEntry(call, src, readVersion, version, outcome);
    if (!entry) return false;
    // With doSelect off, the version and bit0 are filled in and that counts as success, provided
    // the catalog has the card's type.
    if (!how.doSelect) return true;
    if (entry->protocolSeries == 2) {
        std::vector<cfg::tag_FirmwareInfo> list;
        if (!ReadFirmwareList(call, src, list, how.text)) return false;
        const auto image = std::find_if(list.begin(), list.end(), [&](const cfg::tag_FirmwareInfo& e) {
            return e.Firmware_Type == 0 && e.Function_Code == codeS2;
        });
        // The list is searched before the running code is compared, so a card that already runs
        // codeS2 is still refused if its list has no application image with that code.
        if (image == list.end()) {
            call.status.szMessagestr = how.mismatchText;
            call.status.bMessageExist = true;
            call.guard.PostStatus(call.wnd, call.status);
            return false;
        }
        if (codeS2 == version.Function_Code) return true;
        // The loader boots a location: the one whose image has the code.
        return BootByLoader(call, src, how, static_cast<uint8_t>(image->Firmware_Location), codeS2, outcome);
    }
    // The protocol series chooses how to switch, the function series which pair to look for. A
    // card of function series 2 uses the S2 pair here even though its protocol series is not 2.
    uint16_t code = entry->functionSeries == 2 ? codeS2 : codeS1;
    uint8_t location = entry->functionSeries == 2 ? locationS2 : locationS1;
    // A card running the factory image is searched from there when location 0 is wanted. If the
    // factory image has the code, location stays 7, equals the running location and nothing is
    // sent; otherwise the search moves on to location 0.
    if (version.Firmware_Location == kFactoryLocation && location == 0) location = kFactoryLocation;
    if (!FindFirmwareByFunctionCode(call, src, how.mismatchText, code, location, entry->node, how.text))
        return false;
    // Compares the location the search ended at, which may differ from the one it started with.
    if (location == version.Firmware_Location) return true;
    return BootBySelection(call, src, how, *entry, version, location, outcome);
}

bool SelectFirmwareLocation(TCommandCall& call, uint16_t src, const TVersionReader& readVersion,
                            cfg::tag_ReadVersion& version, const TFirmwareSwitch& how, uint8_t location,
                            uint16_t& code, TSwitchOutcome& outcome) {
    const auto entry = ReadVersionAndEntry(call, src, readVersion, version, outcome);
    if (!entry) return false;
    if (!how.doSelect) return true;
    if (entry->protocolSeries == 1) {
        // The code is read before the locations are compared, so the caller receives it even when
        // no switch is needed.
        if (!ReadLocationFunctionCode(call, src, code, location, entry->node)) return false;
        if (location == version.Firmware_Location) return true;
        return BootBySelection(call, src, how, *entry, version, location, outcome);
    }
    if (entry->protocolSeries == 2) {
        const auto listed = ListedCode(call, src, location, how.text);
        if (!listed) return false;
        code = *listed;
        if (location == version.Firmware_Location) return true;
        return BootByLoader(call, src, how, location, code, outcome);
    }
    // A card of any other series counts as done, and code keeps the value the caller gave it.
    // SelectFirmwareByFunction differs here: it takes the flash path for all series but 2.
    return true;
}

bool SelectChipFirmware(TCommandCall& call, uint16_t address, const TVersionReader& readVersion,
                        const cfg::TChipFirmwareInfo& firmware, uint32_t waitMs, const std::string& text,
                        cfg::tag_ReadVersion& version, TSwitchOutcome& outcome) {
    // doSelect keeps its default true, so this call may switch the card. The one address serves
    // both as the expected sender and as the target of the switch.
    TFirmwareSwitch how;
    how.bootAddress = address;
    how.waitMs = waitMs;
    how.mismatchText = firmware.NoCompInfo;
    how.text = text;
    // The chip row's second code and location take the S2 places, and its first ones the S1
    // places.
    return SelectFirmwareByFunction(call, address, readVersion, version, how, firmware.Function_Code2nd,
                                    static_cast<uint8_t>(firmware.Firmware_Loc2nd), firmware.Function_Code,
                                    static_cast<uint8_t>(firmware.Firmware_Location), outcome);
}

}  // namespace kav::link

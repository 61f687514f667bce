/*
 * Turns the number of a firmware location into a flash address and reads from the card what lies
 * there. The catalog entry supplies the addresses, ReadLocationFunctionCode reads the code stored
 * inside an image, and FindFirmwareByFunctionCode repeats that read until the code matches or no
 * fallback is left. The boot-version block is read and decoded separately, and series-2 cards are
 * checked against their firmware list instead of raw flash. ReadLocationFunctionCode fails without
 * posting a message; the search that calls it here posts one.
 */
#include "config/link/firmware/firmware_locations.h"

#include "config/link/commands/exchange.h"
#include "config/link/firmware/loader_commands.h"
#include "config/link/frame/encoding_helpers.h"
#include "config/model/catalogs/xml_attr.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

// Four bytes are read from this offset and the code is in the last two. With an image at 0x80000
// the read starts at 0x8001B and the code lies at 0x8001D and 0x8001E.
constexpr uint32_t kFunctionCodeOffset = 27;
constexpr uint16_t kBootVersionLength = 30;

void Post(TCommandCall& call, const std::string& message) {
    call.status.szMessagestr = message;
    call.status.bMessageExist = true;
    call.guard.PostStatus(call.wnd, call.status);
}

}  // namespace

// Each address has a default for a missing attribute. Location 0 and the factory image share the
// default 0x80000, so an entry with neither attribute gives the same address for both.
uint32_t FirmwareLocationAddress(pugi::xml_node controller, uint8_t location) {
    switch (location) {
        case 0:
            return static_cast<uint32_t>(cfg::ReadXmlIntAttr(controller, "APP0_Addr", 0x80000));
        case 1:
            return static_cast<uint32_t>(cfg::ReadXmlIntAttr(controller, "APP1_Addr", 0x100000));
        case 2:
            return static_cast<uint32_t>(cfg::ReadXmlIntAttr(controller, "APP2_Addr", 0x140000));
        case 3:
            return static_cast<uint32_t>(cfg::ReadXmlIntAttr(controller, "APP3_Addr", 0xC0000));
        case kFactoryLocation:
            return static_cast<uint32_t>(cfg::ReadXmlIntAttr(controller, "Factory_Addr", 0x80000));
        default:
            return 0;
    }
}

bool DecodeBootVersion(std::span<const uint8_t> b, cfg::tag_BootVersion& boot) {
    // The fixed indexes below rely on this length check.
    if (b.size() != kBootVersionLength) return false;
    boot.Sec_flag = b[0];
    boot.Boot_Version.assign(b.begin() + 1, b.begin() + 9);
    boot.Controller_Type = static_cast<uint16_t>(b[9] | (b[10] << 8));
    boot.PCB_Version = b[11];
    // The block stores the number less one, so a stored 0 means 1.
    boot.App_num = static_cast<uint8_t>(b[12] + 1);
    boot.Reserve.assign(b.begin() + 13, b.begin() + 28);
    // A wrong checksum does not make decoding fail: the fields are filled, the result is true, and
    // a caller that cares must look at Checked.
    boot.Checked = b[28] == XorChecksum(b.first(28));
    return true;
}

bool ReadLocationFunctionCode(TCommandCall& call, uint16_t src, uint16_t& code, uint8_t location,
                              pugi::xml_node controller) {
    if (!controller) return false;
    // Cleared before the read, so a failed read leaves 0 and not an old code. With a null
    // controller the caller's value stays as it was.
    code = 0;
    std::vector<uint8_t> data;
    if (!ReadFlash(call, src, FirmwareLocationAddress(controller, location) + kFunctionCodeOffset, 4, data) ||
        data.size() != 4)
        return false;
    code = static_cast<uint16_t>(data[2] | (data[3] << 8));
    return true;
}

bool ReadBootVersion(TCommandCall& call, uint16_t src, cfg::tag_BootVersion& boot, uint32_t address,
                     const std::string& text) {
    detail::SetWaitMessage(call.status, text);
    call.guard.PostStatus(call.wnd, call.status);
    std::vector<uint8_t> data;
    if (!ReadFlash(call, src, address, kBootVersionLength, data) || !DecodeBootVersion(data, boot)) {
        Post(call, text + win::_(" failed!"));
        return false;
    }
    return true;
}

bool FindFirmwareByFunctionCode(TCommandCall& call, uint16_t src, const std::string& mismatchText,
                                uint16_t code, uint8_t& location, pugi::xml_node controller,
                                const std::string& text) {
    // Runs at most twice, since location 0 is not the factory location and so cannot fall back
    // again. The location is changed in place: a start at 7 whose match is found in location 0
    // returns with location 0.
    while (true) {
        uint16_t found = 0;
        if (!ReadLocationFunctionCode(call, src, found, location, controller)) {
            Post(call, text + win::_(" failed!"));
            return false;
        }
        if (found == code) return true;
        if (location == kFactoryLocation) {
            location = 0;
            continue;
        }
        if (call.packet.Controller_Class() == 0) {
            Post(call,
                 win::_("Detected FPGA does not support the receiver card, please update as latest FPGA "
                        "firmware then reset."));
        } else {
            Post(call, mismatchText);
        }
        return false;
    }
}

bool CheckFirmwareListFunction(TCommandCall& call, uint16_t src, const std::string& mismatchText,
                               uint16_t code, const std::string& text) {
    std::vector<cfg::tag_FirmwareInfo> list;
    if (!ReadFirmwareList(call, src, list, text)) return false;
    // The first application entry (type 0) with the code is enough, whatever its location; entries
    // of other types do not count.
    for (const auto& entry : list) {
        if (entry.Firmware_Type == 0 && entry.Function_Code == code) return true;
    }
    Post(call, mismatchText);
    return false;
}

}  // namespace kav::link

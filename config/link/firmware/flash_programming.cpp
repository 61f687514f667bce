/*
 * Writes application images and MCU programs into a card's flash and sets which image the card
 * boots. SplitImage takes an image file apart, and TFlashLayout, read from the catalog entry, says
 * where the parts go. WriteFirmwareImage erases and writes flash areas directly, while
 * WriteRxcFirmwareImage sends the parts through the loader. The package functions run one of these
 * per image. On the direct path they erase the boot selection first and write it last, so a
 * failure in between leaves it erased; on the loader path they end with a boot command.
 */
#include "config/link/firmware/flash_programming.h"

#include <optional>

#include "config/link/commands/exchange.h"
#include "config/link/firmware/loader_commands.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/numbers.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

// An MCU sub-file with this destination has no address of its own and goes to the MCU address of
// the layout.
constexpr uint32_t kUseCatalogMcuAddress = 0xFFFFFFFF;

uint32_t Attr(pugi::xml_node node, const char* name, int64_t def) {
    return static_cast<uint32_t>(cfg::ReadXmlIntAttr(node, name, def));
}

// A failure text unless a more specific message is already there.
void ReportFailed(TCommandCall& call, const std::string& text) {
    // This lets nested callers report the same failure in turn: the first text containing the
    // translated " failed!" stays and is merely posted again. A wait message does not contain it
    // and is replaced.
    if (call.status.bMessageExist && call.status.szMessagestr.find(win::_(" failed!")) != std::string::npos) {
        call.guard.PostStatus(call.wnd, call.status);
        return;
    }
    call.status.szMessagestr = text + win::_(" failed!");
    call.status.bMessageExist = true;
    call.guard.PostStatus(call.wnd, call.status);
}

void ReportWait(TCommandCall& call, const std::string& text) {
    detail::SetWaitMessage(call.status, text);
    call.guard.PostStatus(call.wnd, call.status);
}

// The application image and MCU program of an image file.
struct TImageParts {
    // In file order. For a single-image file the span points into the caller's buffer, which must
    // therefore outlive the parts.
    std::vector<std::span<const uint8_t>> applications;
    std::optional<std::span<const uint8_t>> mcu;
    uint32_t mcuDestination = kUseCatalogMcuAddress;
    cfg::tag_AcgInfo acg;  // keeps the sub-files the spans point into
};

std::optional<TImageParts> SplitImage(std::span<const uint8_t> image) {
    // Byte 16 holds the file type, so at least 17 bytes are needed to tell what the image is.
    if (image.size() <= 16) return std::nullopt;
    TImageParts parts;
    if (image[16] == cfg::kFileTypeAggregate) {
        if (!cfg::ParseAcgImage(image, parts.acg)) return std::nullopt;
        const cfg::tag_AcgInfo& acg = parts.acg;
        // Applications are collected one after another, but a second MCU sub-file replaces the
        // first along with its destination. Empty sub-files are skipped and do not replace
        // anything.
        for (std::size_t i = 0; i < acg.Acg_f_type.size(); ++i) {
            const auto& data = acg.Acg_f_data[i];
            if (data.empty()) continue;
            if (acg.Acg_f_type[i] == cfg::kSubFileApplication) parts.applications.emplace_back(data);
            if (acg.Acg_f_type[i] == cfg::kSubFileMcu) {
                parts.mcu = std::span<const uint8_t>(data);
                parts.mcuDestination = acg.Acg_f_Destination[i];
            }
        }
        return parts;
    }
    if (image[16] == cfg::kFileTypeSingle) {
        // The file itself is the application, so it is written from its first byte, header
        // included.
        parts.applications.push_back(image);
        return parts;
    }
    return std::nullopt;
}

}  // namespace

uint32_t TFlashLayout::AppAddress(uint8_t location) const {
    // Locations above 3 have no entry in the arrays and take the fixed default: location 7 gives
    // 0x80000 here and 64 sectors below.
    return location < 4 ? appAddr[location] : 0x80000;
}

uint32_t TFlashLayout::AppSectors(uint8_t location) const {
    return location < 4 ? appSectors[location] : 64;
}

TFlashLayout ReadFlashLayout(pugi::xml_node c) {
    TFlashLayout l;
    // The value already in the struct serves as the default, so a missing attribute leaves the
    // field as it was initialised.
    l.para1Addr = Attr(c, "PARA1_Addr", l.para1Addr);
    l.para1Sectors = Attr(c, "PARA1_Sector", l.para1Sectors);
    const char* addrNames[] = {"APP0_Addr", "APP1_Addr", "APP2_Addr", "APP3_Addr"};
    const char* sectorNames[] = {"APP0_Sector", "APP1_Sector", "APP2_Sector", "APP3_Sector"};
    for (std::size_t i = 0; i < 4; ++i) {
        l.appAddr[i] = Attr(c, addrNames[i], l.appAddr[i]);
        l.appSectors[i] = Attr(c, sectorNames[i], l.appSectors[i]);
    }
    l.vsm = static_cast<int>(cfg::ReadXmlIntAttr(c, "VSM", 0));
    l.mcuAddr = Attr(c, "MCU_Addr", l.mcuAddr);
    // The default depends on the VSM value read above, 16 sectors for VSM 1 and 7 otherwise, so
    // this line must stay after that one.
    l.mcuSectors = Attr(c, "MCU_Sector", l.vsm == 1 ? 16 : 7);
    l.mcuFlagAddr = Attr(c, "MCUFlag_Addr", l.mcuFlagAddr);
    l.mcuFlagSectors = Attr(c, "MCUFlag_Sector", l.mcuFlagSectors);
    l.latticeEcp5u = static_cast<int>(cfg::ReadXmlIntAttr(c, "Lattice_ECP5U", 0));
    l.eraseFirmwareWaitMs = Attr(c, "EraseFirmwareWaitTime", l.eraseFirmwareWaitMs);
    l.maxAppCount = Attr(c, "Max_APP_Count", l.maxAppCount);
    l.protocolSeries = static_cast<int>(cfg::ReadXmlIntAttr(c, "Protocol_Series", 1));
    return l;
}

// The record has three forms: one byte with the location for 0, a block of 160 bytes for 1, and
// nothing for other values, which tells WriteBootSelectBlock to leave the area erased.
std::vector<uint8_t> BootSelectRecord(uint8_t location, uint32_t imageAddress, int latticeEcp5u) {
    if (latticeEcp5u == 0) return {location};
    if (latticeEcp5u != 1) return {};
    // Filled with 0xFF, the value of erased flash, so the bytes not set below look untouched.
    std::vector<uint8_t> r(160, 0xFF);
    r[0] = location;
    r[130] = 0xBD;
    r[131] = 0xB3;
    r[136] = 0x7E;
    r[137] = r[138] = r[139] = 0x00;
    r[140] = 0x03;
    // The image address goes in as three bytes, high byte first: 0x140000 becomes 14 00 00. Bits
    // above 23 are dropped.
    r[141] = static_cast<uint8_t>(imageAddress >> 16);
    r[142] = static_cast<uint8_t>(imageAddress >> 8);
    r[143] = static_cast<uint8_t>(imageAddress);
    return r;
}

// Puts nine bytes in front of the program: 0xAA, the characters F001 and the length of the
// program, low byte first. A program of 0x1234 bytes gets the length 34 12 00 00; the header is
// not counted in it.
std::vector<uint8_t> HeadedMcuProgram(std::span<const uint8_t> program) {
    const auto n = static_cast<uint32_t>(program.size());
    std::vector<uint8_t> out(9 + program.size(), 0);
    out[0] = 0xAA;
    out[1] = 'F';
    out[2] = '0';
    out[3] = '0';
    out[4] = '1';
    for (int i = 0; i < 4; ++i)
        out[5 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(n >> (8 * i));
    std::copy(program.begin(), program.end(), out.begin() + 9);
    return out;
}

bool WriteFlashArea(TCommandCall& call, uint16_t src, const std::string& text, uint32_t address,
                    uint32_t sectors, std::span<const uint8_t> data, bool showProgress) {
    return EraseWriteFlash(call, src, text, text, address, sectors, data, showProgress);
}

bool WriteBootSelectBlock(TCommandCall& call, uint16_t src, const std::string& text, uint32_t imageAddress,
                          int latticeEcp5u, bool showProgress, uint32_t para1Sectors, uint32_t para1Addr,
                          uint8_t location) {
    const auto record = BootSelectRecord(location, imageAddress, latticeEcp5u);
    // With no record to write, erasing the area is the whole job.
    if (record.empty()) return EraseFlashRange(call, src, text, para1Addr, para1Sectors, showProgress);
    return EraseWriteFlash(call, src, text, text, para1Addr, para1Sectors, record, showProgress);
}

// Marks the MCU program as complete, so it must follow a successful program write.
bool WriteMcuFlag(TCommandCall& call, uint16_t src, const std::string& text, uint32_t sectors,
                  uint32_t address) {
    const std::array<uint8_t, 2> flag = {0xAA, 0x55};
    return EraseWriteFlash(call, src, text, text, address, sectors, flag, false);
}

// The MCU program is written before the application. With manageBoot the boot selection is erased
// before the application and written after it; a caller that passes false must handle the
// selection itself, as the package functions below do.
bool WriteFirmwareImage(TCommandCall& call, uint16_t src, const std::string& text,
                        std::span<const uint8_t> image, const TFlashLayout& layout, bool writeApplication,
                        uint8_t location, bool manageBoot) {
    const auto parts = SplitImage(image);
    if (!parts) return false;
    // With a VSM value other than 0 or 1 the MCU program is passed over without an error, and the
    // application is still handled.
    if (parts->mcu && (layout.vsm == 0 || layout.vsm == 1)) {
        const uint32_t dest =
            parts->mcuDestination == kUseCatalogMcuAddress ? layout.mcuAddr : parts->mcuDestination;
        if (layout.vsm == 0) {
            // The flag goes last, so that it is absent while the program is written.
            if (!EraseFlashRange(call, src, text, layout.mcuFlagAddr, layout.mcuFlagSectors, true)) {
                ReportFailed(call, text);
                return false;
            }
            call.status.nPercentValue = 0;
            ReportWait(call, text);
            // If the program write fails, the second call is not made and the flag stays erased.
            if (!EraseWriteFlash(call, src, text, text, dest, layout.mcuSectors, *parts->mcu, true) ||
                !WriteMcuFlag(call, src, text, layout.mcuFlagSectors, layout.mcuFlagAddr)) {
                ReportFailed(call, text);
                return false;
            }
        } else {
            call.status.nPercentValue = 0;
            ReportWait(call, text);
            // For VSM 1 there is no separate flag area; the program carries its header instead,
            // nine bytes that also have to fit into mcuSectors.
            if (!EraseWriteFlash(call, src, text, text, dest, layout.mcuSectors,
                                 HeadedMcuProgram(*parts->mcu), true)) {
                ReportFailed(call, text);
                return false;
            }
        }
    }
    // An image without an application, or one written for its MCU part alone, is a success at this
    // point and leaves the boot selection alone.
    if (!writeApplication || parts->applications.empty()) return true;
    // If the file holds several applications, this path writes the last one; the loader path below
    // writes all of them.
    const std::span<const uint8_t> app = parts->applications.back();
    // Erased first, so that an interrupted write does not leave the selection pointing at a
    // half-written image.
    if (manageBoot && !EraseFlashRange(call, src, text, layout.para1Addr, layout.para1Sectors, false)) {
        ReportFailed(call, text);
        return false;
    }
    ReportWait(call, text);
    if (!EraseWriteFlash(call, src, text, text, layout.AppAddress(location), layout.AppSectors(location), app,
                         true)) {
        ReportFailed(call, text);
        return false;
    }
    if (manageBoot && !WriteBootSelectBlock(call, src, text, layout.AppAddress(location), layout.latticeEcp5u,
                                            false, layout.para1Sectors, layout.para1Addr, location)) {
        ReportFailed(call, text);
        return false;
    }
    return true;
}

bool WriteRxcFirmwareImage(TCommandCall& call, uint16_t src, const std::string& text, uint32_t cardCount,
                           std::span<const uint8_t> image, const TFlashLayout& layout, bool writeApplication,
                           uint16_t functionCode, uint8_t location) {
    const auto parts = SplitImage(image);
    if (!parts) return false;
    // Opens the loader session. If this fails there is nothing to close, so the function returns
    // at once; after it, every failure has to reach the closing command below.
    if (!SendFirmwareCmdB1(call, src, 0)) {
        ReportFailed(call, text);
        return false;
    }
    // The wait for an erase depends on the number of cards as well as on the catalog's erase time.
    const auto eraseWait = static_cast<uint32_t>(
        cfg::CalcReadTimeout(1, layout.eraseFirmwareWaitMs, static_cast<int64_t>(cardCount)));
    bool ok = true;
    if (writeApplication && !parts->applications.empty()) {
        // With two or more applications, command B2 goes out for each index below maxAppCount
        // before any of them is written. A single application skips this step.
        if (parts->applications.size() >= 2) {
            // The reply timeout is raised for these commands and put back afterwards, also when
            // one of them fails.
            const uint32_t kept = call.link.nReadWaitTimeOut;
            call.link.nReadWaitTimeOut = eraseWait;
            for (uint32_t i = 0; ok && i < layout.maxAppCount; ++i)
                ok = SendFirmwareCmdB2(call, src, 0, 0, static_cast<uint8_t>(i), functionCode);
            call.link.nReadWaitTimeOut = kept;
        }
        for (std::size_t i = 0; ok && i < parts->applications.size(); ++i) {
            const auto app = parts->applications[i];
            cfg::TFcgHeader header;
            cfg::ReadFcgHeader(app, false, header);
            // The function code and location come from the application's own header; the
            // parameters of this function serve the MCU program and the commands above.
            ok = WriteFirmwareChunks(call, src, app, header.functionCode, header.location, eraseWait, 1, 0,
                                     text);
        }
    }
    // The MCU program follows the applications and is left out once anything has failed. The
    // argument before text is 1 here and 0 for an application.
    if (ok && parts->mcu)
        ok = WriteFirmwareChunks(call, src, *parts->mcu, functionCode, location, eraseWait, 1, 1, text);
    if (!ok) ReportFailed(call, text);
    // The loader is closed on every way out; a failure is reported once more after it.
    SendFirmwareCmdB1(call, src, 1);
    if (!ok) ReportFailed(call, text);
    return ok;
}

bool WriteSendCardPackage(TCommandCall& call, uint16_t src, const std::string& text, bool bootFlag,
                          const std::vector<cfg::tag_FcgInfo>& images, uint8_t currentLocation,
                          pugi::xml_node controller) {
    if (!controller) return false;
    const TFlashLayout layout = ReadFlashLayout(controller);
    // Erased once for the whole package, which is why the images below are written with manageBoot
    // false.
    if (!EraseFlashRange(call, src, text, layout.para1Addr, layout.para1Sectors, false)) {
        ReportFailed(call, text);
        return false;
    }
    uint8_t target = currentLocation;
    bool last = true;
    bool written = false;
    for (const auto& image : images) {
        // A card running its factory image moves to location 0 once the package brings an image
        // for it. Otherwise the current location stays selected.
        if (target == 7 && image.Fcg_Location == 0) target = 0;
        // Images for location 3 and above are written only when bootFlag is set.
        if (image.Fcg_Location >= 3 && !bootFlag) continue;
        written = true;
        last = WriteFirmwareImage(call, src, text, image.Fcg_Data, layout, true, image.Fcg_Location, false);
        if (!last) {
            ReportFailed(call, text);
            return false;
        }
    }
    // Targets 1 to 3 have their own address; 0 and the factory location 7 both use that of
    // location 0.
    const uint32_t bootAddress = target >= 1 && target <= 3 ? layout.appAddr[target] : layout.appAddr[0];
    if (!WriteBootSelectBlock(call, src, text, bootAddress, layout.latticeEcp5u, false, layout.para1Sectors,
                              layout.para1Addr, target))
        return false;
    // The boot selection has been written again by now, yet a package whose images were all
    // skipped, or that held none, still counts as a failure.
    return written && last;
}

bool WriteReceiverCardPackage(TCommandCall& call, uint16_t src, const std::string& text, uint32_t cardCount,
                              const std::vector<cfg::tag_FcgInfo>& images, uint8_t targetLocation,
                              pugi::xml_node controller) {
    if (!controller) return false;
    const TFlashLayout layout = ReadFlashLayout(controller);
    if (layout.protocolSeries == 2) {
        for (const auto& image : images) {
            // Each image opens and closes its own loader session; the boot command after the loop
            // makes the card change once.
            if (!WriteRxcFirmwareImage(call, src, text, cardCount, image.Fcg_Data, layout, image.Fcg_Enable,
                                       image.Fcg_functioncode, image.Fcg_Location)) {
                ReportFailed(call, text);
                return false;
            }
        }
        // The boot command carries the function code of the last image, or 0 for an empty list.
        const uint16_t code = images.empty() ? 0 : images.back().Fcg_functioncode;
        return SendFirmwareCmdB4(call, src, 1, targetLocation, code);
    }
    if (!EraseFlashRange(call, src, text, layout.para1Addr, layout.para1Sectors, false)) {
        ReportFailed(call, text);
        return false;
    }
    uint8_t target = targetLocation;
    for (const auto& image : images) {
        // A target of 0 or 1 is kept; a higher one follows the images until it becomes 0 or 1.
        // Starting at 7 with images for 2, 1 and 0, it goes to 2, then 1, and stays there.
        if (target > 1) target = image.Fcg_Location;
        // A disabled image still has its MCU program written, as Fcg_Enable controls the
        // application part only.
        if (!WriteFirmwareImage(call, src, text, image.Fcg_Data, layout, image.Fcg_Enable, image.Fcg_Location,
                                false)) {
            ReportFailed(call, text);
            return false;
        }
    }
    const uint32_t bootAddress = target >= 1 && target <= 3 ? layout.appAddr[target] : layout.appAddr[0];
    if (!WriteBootSelectBlock(call, src, text, bootAddress, layout.latticeEcp5u, false, layout.para1Sectors,
                              layout.para1Addr, target))
        return false;
    return !images.empty();
}

bool WriteReceiverCardPackageFile(TCommandCall& call, uint16_t src, const std::string& text,
                                  uint32_t cardCount, std::span<const uint8_t> package,
                                  uint8_t targetLocation, pugi::xml_node controller) {
    std::vector<cfg::tag_FcgInfo> images;
    cfg::TFcgHeader header;
    // A failed parse ends here, before anything is sent to the card, so its flash stays as it was.
    // The header tells an unknown type apart from a damaged package.
    if (!cfg::ParseFcgPackage(package, true, images, header)) {
        call.status.szMessagestr =
            header.unknownType
                ? win::_(
                      "Unrecognized file type or file version number, please upgrade the latest Kavrinova "
                      "software and try again!")
                : win::_("The firmware package is damaged: its digests, entry count or sizes do not match.");
        call.status.bMessageExist = true;
        call.guard.PostStatus(call.wnd, call.status);
        return false;
    }
    for (auto& image : images) {
        cfg::TFcgHeader h;
        // The fields are refreshed from the image's own header; if that cannot be read, the values
        // from the package parser remain.
        if (cfg::ReadFcgHeader(image.Fcg_Data, false, h)) {
            image.Fcg_controllertype = h.controllerType;
            image.Fcg_functioncode = h.functionCode;
            image.Fcg_Version = h.versionText;
            image.Fcg_highrefresh = h.highRefresh;
        }
        // Turns on the application part of every image, whatever the parser had set.
        image.Fcg_Enable = true;
    }
    return WriteReceiverCardPackage(call, src, text, cardCount, images, targetLocation, controller);
}

}  // namespace kav::link

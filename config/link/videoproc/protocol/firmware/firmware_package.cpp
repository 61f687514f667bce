/*
 * Turns the bytes of a firmware package into a tag_QIVfileinfo. ParseQIVFirmwarePackage matches
 * file type, layout and size against the known forms, reads the header fields, and hands the table
 * to ParseFixedSlots or ParseTypedEntries. Both take length and offset from each entry, copy the
 * image only if it lies inside the bytes, and then build version and date texts from the entry,
 * the header or the image, depending on layout and part. The size checks made first are what allow
 * the later reads to index the spans without further tests.
 */
#include "config/link/videoproc/protocol/firmware/firmware_package.h"

#include <ctime>

#include "config/link/videoproc/protocol/firmware/byte_fields.h"
#include "config/model/common/text_convert.h"

namespace kav::vp {

namespace {

// One of the four package forms: where its entries lie and how long each is.
struct PackageForm {
    uint8_t fileType;
    uint8_t layout;
    // Bytes needed to hold the header and the whole fixed table: 49 + 7 * 9 = 112 for layout 0x10,
    // 0x7D + 13 = 138 for 0x11 and 49 + 9 * 15 = 184 for 0x12. Typed entries need only the header
    // here, because their count must first be read from it.
    std::size_t minimumSize;
};

constexpr PackageForm kForms[] = {
    {kPackageFixedSlots, kPackageLayout10, 112},
    {kPackageFixedSlots, kPackageLayout11, 138},
    {kPackageFixedSlots, kPackageLayout12, 184},
    {kPackageTypedEntries, kPackageLayout10, kPackageHeaderSize},
};

// The first 15 bytes are arranged as in a layout 0x12 entry, which lets ApplyEntryScheme serve
// both; a four-byte flash address and a two-byte section follow.
constexpr std::size_t kTypedEntrySize = 21;

// The first two digits of the current year ("20" from 2000 to 2099).
std::string CenturyText(const win::Clock& clock) {
    const std::time_t t = std::chrono::system_clock::to_time_t(clock.Now());
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900, so 126 becomes 2026 and yields "20".
    return std::to_string(local.tm_year + 1900).substr(0, 2);
}

// Where slot i's entry lies under a fixed-slot layout and how long it is; size 0 when the layout has
// no such slot.
struct EntryPlace {
    std::size_t offset = 0;
    std::size_t size = 0;
};

EntryPlace FixedSlotEntry(uint8_t layout, std::size_t slot) {
    if (layout == kPackageLayout12) return {kPackageHeaderSize + 15 * slot, 15};
    // The seven short entries fill 0x31 up to 0x70, which is where layout 0x11 puts its first
    // 13-byte FPGA entry; the second follows at 0x7D.
    if (slot <= kSlotHdmi) return {kPackageHeaderSize + 9 * slot, 9};
    if (layout == kPackageLayout11) return {slot == kSlotFpga1 ? std::size_t{0x70} : std::size_t{0x7D}, 13};
    // Layout 0x10 has no FPGA slots; size 0 makes ParseFixedSlots skip them.
    return {};
}

bool LiesInside(uint32_t offset, uint32_t length, std::size_t size) {
    // Added in 64 bits, because offset 0xFFFFFFF0 plus length 0x20 would wrap to 0x10 in 32 bits
    // and pass. An empty image exactly at the end is accepted.
    return static_cast<uint64_t>(offset) + length <= size;
}

// The image of an entry; the LCD part's image leaves out its first byte.
std::vector<uint8_t> CopyImage(std::span<const uint8_t> bytes, uint32_t offset, uint32_t length, bool lcd) {
    if (lcd) {
        // Without this, dropping the first byte would wrap a length of 0 to 0xFFFFFFFF. The caller
        // must already have checked the range with LiesInside.
        if (length == 0) return {};
        ++offset;
        --length;
    }
    const auto image = bytes.subspan(offset, length);
    return {image.begin(), image.end()};
}

// Texts and version bytes from a 15- or 21-byte entry (date, hardware, software, function).
void ApplyEntryScheme(tag_QIVfileinfo& info, std::size_t i, std::span<const uint8_t> e,
                      const std::string& century) {
    // The date has to be set first, since the version text reuses it. Entry bytes 1, 2, 3, 4, 5,
    // 0x0A from e[9] on, with century "20", give date "01-02-03" and version "V04.05.0A
    // 2001-02-03".
    info.QIV_Date[i] = Dec2(e[9]) + "-" + Dec2(e[10]) + "-" + Dec2(e[11]);
    info.QIV_Hardware[i] = e[12];
    info.QIV_Software[i] = e[13];
    info.QIV_Function[i] = e[14];
    info.QIV_Version[i] =
        "V" + Dec2(e[12]) + "." + Dec2(e[13]) + "." + Hex2(e[14]) + " " + century + info.QIV_Date[i];
}

// The LCD image's version: four bytes from its 16th byte (counted after the dropped first byte).
void ApplyLcdVersion(tag_QIVfileinfo& info, std::size_t i) {
    const auto& d = info.QIV_data[i];
    // The four bytes are d[15] to d[18], so 19 are needed; a shorter or missing image leaves the
    // version empty.
    if (d.size() >= 19) info.QIV_Version[i] = HexVersionText(d, 15);
}

// Texts of the older fixed-slot layouts, which keep them in the images, the header and the entries.
void ApplyOldLayoutTexts(tag_QIVfileinfo& info, std::size_t slot, std::span<const uint8_t> header,
                         std::span<const uint8_t> e) {
    const auto& d = info.QIV_data[slot];
    switch (slot) {
        case kSlotMcu:
            // The image holds six characters at bytes 10 to 15: "230417" gives version "V230417"
            // and date "23-04-17".
            if (d.size() >= 16) {
                info.QIV_Version[slot] = "V" + cfg::BytesToAnsi(std::span(d).subspan(10), 6);
                info.QIV_Date[slot] = cfg::BytesToAnsi(std::span(d).subspan(10), 2) + "-" +
                                      cfg::BytesToAnsi(std::span(d).subspan(12), 2) + "-" +
                                      cfg::BytesToAnsi(std::span(d).subspan(14), 2);
            }
            break;
        case kSlotTxc1:
            // Bytes 23 to 26 hold the version, lowest byte first. The upper three also form the
            // date, printed as hexadecimal digits, and the lowest becomes the function byte.
            if (d.size() >= 27) {
                info.QIV_Version[slot] = HexVersionText(d, 23);
                info.QIV_Date[slot] = Hex2(d[26]) + "-" + Hex2(d[25]) + "-" + Hex2(d[24]);
                info.QIV_Function[slot] = d[23];
            }
            break;
        case kSlotDsp:
            // Taken from the package header, so these texts are set even when the part's image
            // lies outside the file.
            info.QIV_Version[slot] = "V" + Dec2(header[3]) + Dec2(header[4]) + Dec2(header[5]);
            info.QIV_Date[slot] = Dec2(header[3]) + "-" + Dec2(header[4]) + "-" + Dec2(header[5]);
            info.QIV_Software[slot] = header[6];
            break;
        case kSlotLcd:
            ApplyLcdVersion(info, slot);
            break;
        case kSlotFpga1:
        case kSlotFpga2:
            // e[9] to e[12] exist only in the 13-byte entries of layout 0x11; layout 0x10 never
            // gets here because its FPGA slots are skipped.
            info.QIV_Version[slot] = "V" + Dec2(e[9]) + Dec2(e[10]) + Dec2(e[11]);
            info.QIV_Date[slot] = Dec2(e[9]) + "-" + Dec2(e[10]) + "-" + Dec2(e[11]);
            info.QIV_Software[slot] = e[12];
            break;
        default:
            break;
    }
}

void ParseFixedSlots(std::span<const uint8_t> bytes, tag_QIVfileinfo& info, const std::string& century) {
    // All nine slots are created whatever the layout, so slot numbers can index every list made
    // here. Slots that are skipped keep the zero or empty values that resize gives them.
    info.QIV_data.resize(kPackageSlotCount);
    info.QIV_f_Len.resize(kPackageSlotCount);
    info.QIV_f_offset.resize(kPackageSlotCount);
    info.QIV_valid.resize(kPackageSlotCount);
    info.QIV_Version.resize(kPackageSlotCount);
    info.QIV_Date.resize(kPackageSlotCount);
    info.QIV_Software.resize(kPackageSlotCount);
    info.QIV_Function.resize(kPackageSlotCount);
    info.QIV_Hardware.resize(kPackageSlotCount);
    const auto header = bytes.first(kPackageHeaderSize);
    for (std::size_t slot = 0; slot < kPackageSlotCount; ++slot) {
        const EntryPlace place = FixedSlotEntry(info.FileVersion, slot);
        if (place.size == 0) continue;
        const auto e = bytes.subspan(place.offset, place.size);
        if (e[0] != 1) continue;  // absent: flag, length, offset and texts stay empty
        info.QIV_valid[slot] = true;
        info.QIV_f_Len[slot] = FileLe32(e, 1);
        info.QIV_f_offset[slot] = FileLe32(e, 5);
        const bool inside = LiesInside(info.QIV_f_offset[slot], info.QIV_f_Len[slot], bytes.size());
        // An image outside the file is not copied, but the slot stays valid and keeps the length
        // and offset its entry states.
        if (inside) {
            info.QIV_data[slot] =
                CopyImage(bytes, info.QIV_f_offset[slot], info.QIV_f_Len[slot], slot == kSlotLcd);
        }
        if (info.FileVersion != kPackageLayout12) {
            ApplyOldLayoutTexts(info, slot, header, e);
        } else if (inside) {
            if (slot == kSlotLcd) {
                ApplyLcdVersion(info, slot);
            } else if (slot < kSlotVga || slot > kSlotHdmi) {
                // Reached for every part but the LCD, VGA, DVI and HDMI ones; the last three get
                // an image but no texts.
                ApplyEntryScheme(info, slot, e, century);
            }
        }
    }
}

void ParseTypedEntries(std::span<const uint8_t> bytes, tag_QIVfileinfo& info, const std::string& century) {
    const std::size_t n = info.filenum;
    info.QIV_data.resize(n);
    info.QIV_f_Len.resize(n);
    info.QIV_f_offset.resize(n);
    info.QIV_Version.resize(n);
    info.QIV_Date.resize(n);
    info.QIV_Software.resize(n);
    info.QIV_Function.resize(n);
    info.QIV_Hardware.resize(n);
    info.QIV_FlashAddr.resize(n);
    info.QIV_Section.resize(n);
    info.QIV_BinType.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The caller has checked that all `filenum` entries fit into the bytes, so this subspan
        // stays in range.
        const auto e = bytes.subspan(kPackageHeaderSize + kTypedEntrySize * i, kTypedEntrySize);
        info.QIV_BinType[i] = e[0];
        info.QIV_f_Len[i] = FileLe32(e, 1);
        info.QIV_f_offset[i] = FileLe32(e, 5);
        info.QIV_FlashAddr[i] = FileLe32(e, 15);
        info.QIV_Section[i] = FileLe16(e, 19);
        // The entry's own fields are stored before this check, so a part whose image lies outside
        // the file still shows its kind, length and address, with no image or texts.
        if (!LiesInside(info.QIV_f_offset[i], info.QIV_f_Len[i], bytes.size())) continue;
        const bool lcd = e[0] == kBinLcd;
        info.QIV_data[i] = CopyImage(bytes, info.QIV_f_offset[i], info.QIV_f_Len[i], lcd);
        if (lcd) {
            ApplyLcdVersion(info, i);
        } else if (e[0] <= kBinTxc2) {
            // Kinds above kBinTxc2 keep their image but get no texts.
            ApplyEntryScheme(info, i, e, century);
        }
    }
}

}  // namespace

bool ParseQIVFirmwarePackage(std::span<const uint8_t> bytes, tag_QIVfileinfo& info, const win::Clock& clock) {
    if (bytes.size() < kPackageHeaderSize) return false;
    // Clears what an earlier parse left behind. It must come after the size check, since input
    // that is too short may not change `info`.
    info = tag_QIVfileinfo{};
    info.Filetype = bytes[0];
    info.FileVersion = bytes[1];
    const PackageForm* form = nullptr;
    for (const auto& candidate : kForms) {
        if (candidate.fileType == info.Filetype && candidate.layout == info.FileVersion &&
            bytes.size() >= candidate.minimumSize) {
            form = &candidate;
            break;
        }
    }
    if (form == nullptr) return false;
    // Bytes 0x2F and 0x30 are the last two of the 49-byte header. The count stays in a local until
    // the table check has passed, so a refused package does not leave it in `info`.
    const uint16_t filenum = FileLe16(bytes, 0x2F);
    // A typed-entry table cut short by the end of the file would leave parts undescribed; such a
    // package is damaged and is not taken.
    if (form->fileType == kPackageTypedEntries &&
        kPackageHeaderSize + kTypedEntrySize * std::size_t{filenum} > bytes.size()) {
        return false;
    }

    info.Release = (bytes[2] & 0x80) != 0;
    info.QIV_Type = FileLe16(bytes, 0x12);
    // The header fields lie end to end: 8 characters from 0x14 reach 0x1C, and 19 more reach the
    // entry count at 0x2F.
    info.FirmwareVersion = cfg::BytesToAnsi(bytes.subspan(0x14), 8);
    info.Firmwaredatetime = cfg::BytesToAnsi(bytes.subspan(0x1C), 19);
    info.filenum = filenum;

    const std::string century = CenturyText(clock);
    if (form->fileType == kPackageFixedSlots) {
        ParseFixedSlots(bytes, info, century);
    } else {
        ParseTypedEntries(bytes, info, century);
    }
    return true;
}

}  // namespace kav::vp

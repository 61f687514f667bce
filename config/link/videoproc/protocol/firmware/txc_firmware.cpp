/*
 * Decodes the 64-byte header of a sending-card image and can compare the stored sum with the data
 * behind it. The size and the form are settled before the remaining fields are read, so a refused
 * form fills in only the type and layout. The check variant runs the same parser on a wider record
 * and copies the shared part back.
 */
#include "config/link/videoproc/protocol/firmware/txc_firmware.h"

#include <algorithm>

#include "config/link/videoproc/protocol/firmware/byte_fields.h"
#include "config/model/common/numbers.h"
#include "config/model/common/text_convert.h"

namespace kav::vp {

bool ParseQIVTxcFirmware(std::span<const uint8_t> image, bool verifyChecksum, TQIVTxcFirmwareInfo& info) {
    if (image.size() < kTxcHeaderSize) return false;
    // Cleared only after the size check, so that a reused record does not carry an old verdict
    // into a known form.
    info.unknownForm = false;
    info.fileType = image[16];
    info.layout = image[17];
    const bool type1 = info.fileType == 1 && info.layout == kTxcLayout10;
    const bool type2 = info.fileType == 2 && info.layout == kTxcLayout10;
    if (!type1 && !type2) {
        info.unknownForm = true;
        return false;
    }
    if (type2 && image.size() < kTxcType2MinimumSize) return false;

    info.controllerType = FileLe16(image, 18);
    info.byteA = image[20];
    info.byteB = image[21];
    info.byteC = image[22];
    info.versionText = HexVersionText(image, 23);
    info.versionFlag = (image[23] & 0x02) != 0;
    info.imageIndex = image[27];
    info.byteD = image[28];
    info.byteE = image[29];
    info.byteF = image[30];
    info.wordEF = FileLe16(image, 29);
    info.dataLength = FileLe32(image, 31);
    info.checksum = FileLe32(image, 35);
    info.text = cfg::BytesToAnsi(image.subspan(39), 19);

    if (verifyChecksum) {
        const auto data = image.subspan(kTxcHeaderSize);
        // Taking the smaller of the two keeps the view inside the image: length 300 with 40 bytes
        // present sums 40.
        const auto summed = data.first(std::min<std::size_t>(data.size(), info.dataLength));
        if (cfg::SumBytes(summed) != info.checksum) return false;
    }
    return true;
}

bool CheckQIVTxcFirmware(std::span<const uint8_t> image, bool verifyChecksum, TQIVTxcFirmwareCheck& info) {
    TQIVTxcFirmwareInfo full;
    // The caller's values go in first, so whatever the parser leaves unwritten comes back
    // unchanged, as with an image under 64 bytes.
    static_cast<TQIVTxcFirmwareCheck&>(full) = info;
    const bool ok = ParseQIVTxcFirmware(image, verifyChecksum, full);
    info = static_cast<const TQIVTxcFirmwareCheck&>(full);
    return ok;
}

}  // namespace kav::vp

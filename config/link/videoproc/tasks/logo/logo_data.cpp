/*
 * Builds the two pieces the logo upload writes to flash: the signal bytes and a data block that
 * starts as a zeroed header. The logo type decides which header fields are filled and whether
 * converted image bytes follow. No device is touched here; the caller writes the two pieces to
 * separate addresses.
 */
#include "config/link/videoproc/tasks/logo/logo_data.h"

#include <QImage>

#include "config/link/videoproc/protocol/util/logo_image.h"

namespace kav::vp {

namespace {

// Stores v lowest byte first, so 128 at offset 8 gives 80 00 00 00. The four bytes must already
// exist in b, because operator[] does not grow the vector.
void PutLe32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr uint8_t kSignalOff = 0xFF;
constexpr uint8_t kSignalValid = 0xAA;

}  // namespace

std::optional<QIVLogoUpload> BuildQIVLogoUpload(uint8_t logoType, const QIVLogoModel& model,
                                                const std::filesystem::path& imageFile) {
    QIVLogoUpload upload;
    upload.data.assign(kLogoHeaderSize, 0);
    switch (logoType) {
        case kLogoOff:
            upload.signal.fill(kSignalOff);
            return upload;
        case kLogoMarkValid:
            upload.signal.fill(kSignalValid);
            PutLe32(upload.data, 8, static_cast<uint32_t>(model.LOGO_Image_W));
            PutLe32(upload.data, 12, static_cast<uint32_t>(model.LOGO_Image_H));
            return upload;
        case kLogoUpload: {
            upload.signal.fill(kSignalValid);
            QImage bitmap;
            LoadQIVLogoBitmap(bitmap, model.LOGO_GrayType, imageFile, model.LOGO_Image_W, model.LOGO_Image_H);
            // The header's two origin values (bytes 0-7) are 0, and so is the conversion's origin.
            const auto image =
                ConvertQIVLogoBitmap(bitmap, model.LOGO_Image_H, model.LOGO_Image_W, 0, model.LOGO_GrayType);
            PutLe32(upload.data, 8, static_cast<uint32_t>(model.LOGO_Image_W));
            PutLe32(upload.data, 12, static_cast<uint32_t>(model.LOGO_Image_H));
            PutLe32(upload.data, 52, static_cast<uint32_t>(image.size()));
            PutLe32(upload.data, 56, static_cast<uint32_t>(model.LOGO_GrayType));
            // The image goes behind the 60 header bytes, so a 128 x 64 model with gray type 1
            // gives 60 + 1024 = 1084 bytes.
            upload.data.insert(upload.data.end(), image.begin(), image.end());
            return upload;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace kav::vp

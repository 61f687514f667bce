#pragma once
// The start-up logo as the device stores it: four signal bytes that mark the logo area valid or off,
// and the logo data, a 60-byte header followed by the converted image.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace kav::vp {

// What the record's `LOGO_Type` asks.
enum QIVLogoType : uint8_t {
    kLogoOff = 0,        // switch the logo off
    kLogoUpload = 1,     // upload the image file
    kLogoMarkValid = 2,  // mark the logo area valid without new image data
};

// The model's logo attributes from its catalog entry (a missing attribute takes the default shown).
struct QIVLogoModel {
    int32_t LOGO_GrayType = 1;  // pixel format of the conversion
    int32_t LOGO_Image_W = 128;
    int32_t LOGO_Image_H = 64;
    uint32_t LOGO_Firmware_Signal = 0xA7000;  // the 4 signal bytes; the erase starts here
    uint32_t LOGO_Firmware_Addr = 0xA7004;    // the logo data
    uint32_t LOGO_Firmware_Sector = 1;        // sectors erased
    int32_t LOGO_Type = 1;                    // read for the catalog's sake only
    uint32_t Package_Data_Len = 512;          // largest data part of one flash-write frame
};

inline constexpr std::size_t kLogoHeaderSize = 60;

struct QIVLogoUpload {
    std::array<uint8_t, 4> signal{};
    std::vector<uint8_t> data;
};

// The signal bytes and logo data for `logoType`: all 0xFF and 60 zero bytes to switch the logo off;
// 0xAA and the header with the size for kLogoMarkValid; 0xAA, the header with size, image length and
// pixel format, then `imageFile` loaded, stretched and converted, for kLogoUpload (a file that is no
// known image gives a black logo). Any other type: nullopt.
std::optional<QIVLogoUpload> BuildQIVLogoUpload(uint8_t logoType, const QIVLogoModel& model,
                                                const std::filesystem::path& imageFile);

}  // namespace kav::vp

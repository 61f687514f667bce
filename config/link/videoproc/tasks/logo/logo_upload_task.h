#pragma once
// The logo upload: stores the start-up logo of one video processor in its logo flash area.
#include <cstdint>
#include <filesystem>
#include <string>

#include "config/link/videoproc/tasks/logo/logo_upload_port.h"

namespace kav::vp {

struct TQIVLogoRequest {
    std::string MessageStr;
    bool applyAll = false;
    uint8_t Address_No = 1;  // from the console's parameter record
    uint16_t QIV_Type = 0;   // the expected model
    uint8_t LOGO_Type = kLogoUpload;
    std::filesystem::path LOGO_File;
};

inline constexpr uint32_t kLogoSteps = 3;

// Identifies the device, checks it is the expected model and may be set, then erases the logo area,
// writes the logo data and finally the signal bytes, so that an upload cut short leaves the area
// erased rather than marked valid. A logo type other than off, upload and mark-valid is refused before
// anything is written; an apply-to-all request ends after the device check with true.
bool RunQIVLogo(QIVLogoUploadPort& port, const TQIVLogoRequest& request);

}  // namespace kav::vp

#pragma once
// The English texts of the firmware update and the logo upload; each passes through the translation
// lookup where it is used (Tr and TrFormat of the command layer's texts).
#include "platform/win/gettext.h"

namespace kav::vp::fwtext {

inline constexpr const char* kParse = win::N_("Parse firmware update file");
inline constexpr const char* kReadVersion = win::N_("Read %s version");
inline constexpr const char* kErase = win::N_("Erase %s flash");
inline constexpr const char* kWriting = win::N_("Writing data to %s flash");
inline constexpr const char* kWriteMark = win::N_("Write %s flash mark");
inline constexpr const char* kUpdate = win::N_("Update %s firmware");
inline constexpr const char* kTypeDifferent = win::N_("%s type is different!");
inline constexpr const char* kVideoProcessorCapital = win::N_("Video processor");
inline constexpr const char* kUnrecognized = win::N_(
    "Unrecognized file type or file version number, please upgrade the latest software and try again!");
inline constexpr const char* kReconnect = win::N_(" Please reconnect!");
inline constexpr const char* kNoSetup =
    win::N_("The current version of %s cannot set parameters, please upgrade to the latest version!");
inline constexpr const char* kEraseLogo = win::N_("Erase LOGO flash");

}  // namespace kav::vp::fwtext

#pragma once
// The English texts of the firmware update and the logo upload; each passes through the translation
// lookup where it is used (Tr and TrFormat of the command layer's texts).
namespace kav::vp::fwtext {

inline constexpr const char* kParse = "Parse firmware update file";
inline constexpr const char* kReadVersion = "Read %s version";
inline constexpr const char* kErase = "Erase %s flash";
inline constexpr const char* kWriting = "Writing data to %s flash";
inline constexpr const char* kWriteMark = "Write %s flash mark";
inline constexpr const char* kUpdate = "Update %s firmware";
inline constexpr const char* kTypeDifferent = "%s type is different!";
inline constexpr const char* kVideoProcessorCapital = "Video processor";
inline constexpr const char* kUnrecognized =
    "Unrecognized file type or file version number, please upgrade the latest software and try again!";
inline constexpr const char* kReconnect = " Please reconnect!";
inline constexpr const char* kNoSetup =
    "The current version of %s cannot set parameters, please upgrade to the latest version!";
inline constexpr const char* kEraseLogo = "Erase LOGO flash";

}  // namespace kav::vp::fwtext

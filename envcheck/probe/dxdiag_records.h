#pragma once
// The three information records of the environment dialog's pages. Each text field has a capacity in
// characters; a longer value is cut to it when the field is set.
#include <cstddef>
#include <string>
#include <string_view>

namespace kav::envcheck {

// Sets `field` to `value` cut to `capacity` characters (whole UTF-8 characters).
void SetField(std::string& field, std::string_view value, std::size_t capacity);

struct Tdxdiag_SysInfo {
    static constexpr std::size_t kShort = 100, kLong = 200;
    std::string m_szDirectXVersionLongEnglish;  // 100: the graphics stack
    std::string m_szOSLocalized;                // 100
    std::string m_szTimeLocalized;              // 100
    std::string m_szDxDiagVersion;              // 100: this library's version
    std::string m_szProcessorEnglish;           // 200
    std::string m_szLanguagesLocalized;         // 100
    std::string m_szPageFileLocalized;          // 200: swap space
    std::string m_szSystemManufacturerEnglish;  // 200
    std::string m_szSystemModelEnglish;         // 100
    std::string m_szBIOSEnglish;                // 200
    std::string m_szPhysicalMemoryEnglish;      // 100
    std::string m_szCSDVersion;                 // 100: the kernel's build text
    std::string m_szDirectXVersionEnglish;      // 100
    std::string m_szMachineNameLocalized;       // 200
};

struct Tdxdiag_DisplayInfo {
    static constexpr std::size_t kShort = 100, kLong = 200;
    std::string m_szDescription;           // 200
    std::string m_szManufacturer;          // 200
    std::string m_szChipType;              // 100
    std::string m_szDACType;               // 100
    std::string m_szDisplayMemoryEnglish;  // 100
    std::string m_szDisplayModeEnglish;    // 100
    std::string m_dwRefreshRate;           // 100
    std::string m_szMonitorName;           // 100
    std::string m_szDriverName;            // 100
    std::string m_szDriverVersion;         // 100
    std::string m_szDriverDateEnglish;     // 100
    std::string m_szDDStatusEnglish;       // 100
    std::string m_szD3DStatusEnglish;      // 100
    std::string m_szAGPStatusEnglish;      // 100
    std::string m_szDDIVersionEnglish;     // 100
    std::string m_szDriverModelEnglish;    // 100
    bool m_bDDAccelerationEnabled = false;
    bool m_bNoHardware = false;
    bool m_b3DAccelerationExists = false;
    bool m_b3DAccelerationEnabled = false;
    bool m_bAGPEnabled = false;
    bool m_bAGPExists = false;
};

struct Tdxdiag_AudioInfo {
    static constexpr std::size_t kCapacity = 100;  // every text field
    std::string m_szDescription;
    std::string m_szGuidDeviceID;
    std::string m_szHardwareID;
    std::string m_szRegKey;
    std::string m_szManufacturerID;
    std::string m_szProductID;
    std::string m_szType;
    bool m_bDefaultSoundPlayback = false;
    bool m_bDefaultVoicePlayback = false;
    std::string m_szDriverName;
    std::string m_szDriverVersion;
    std::string m_szDriverDateLocalized;
    std::string m_szOtherDrivers;
    std::string m_szProvider;
};

}  // namespace kav::envcheck

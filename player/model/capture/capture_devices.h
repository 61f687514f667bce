#pragma once
// The program-wide lists of video and audio capture devices that the video property frame offers and
// the capture play controller opens: for each video device its inputs, TV standards and sizes with
// formats. Devices come from V4L2 (video) and ALSA (audio); the list building is separate from the
// scanning so that it can be fed device descriptions directly.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kav::model {

struct TCaptureDevice {
    std::string szName;
    std::string szuid;  // always empty
    std::vector<std::string> szvsource;
    std::vector<std::string> szstandsource;
    std::vector<std::string> szsizeformat;
    bool used = false;
};

// Analogue video standard flags and their names, in list order.
struct TVStandard {
    const char* name;
    uint32_t flag;
};
const std::vector<TVStandard>& TVStandards();

// The names of the standards whose flags are set in `flags`, in table order.
std::vector<std::string> StandardNames(uint32_t flags);

// The name of a physical connector type ("Video Tuner", "S-Video", ...; "Unknow Device  type" else).
std::string ConnectorTypeName(int type);

// Byte-wise equality of two 16-byte identifiers.
bool IsSameGuid(const uint8_t (&a)[16], const uint8_t (&b)[16]);

struct CaptureFormat {
    int32_t width = 0;
    int32_t height = 0;
    std::string fourcc;  // four characters; "RGB " for 24-bit RGB
};

// One video device as the system describes it.
struct VideoDeviceDescription {
    std::string name;
    bool bound = true;           // false when the device cannot be opened: it is skipped
    bool hasDecoder = false;     // an analogue decoder that reports its standards
    uint32_t standardFlags = 0;  // in the flag values of TVStandards()
    bool hasCrossbar = false;    // several selectable input connectors
    std::vector<int> connectorTypes;
    bool hasStreamConfig = false;
    std::vector<CaptureFormat> formats;
};

// The entry of one video device: standards in table order, video connectors (types below 16) in
// input order, sizes sorted by width then height ("640*480  (YUY2)").
TCaptureDevice BuildVideoEntry(const VideoDeviceDescription& device);

struct CaptureDeviceLists {
    std::vector<TCaptureDevice> video;
    std::vector<TCaptureDevice> audio;
};

CaptureDeviceLists BuildCaptureDeviceLists(const std::vector<VideoDeviceDescription>& video,
                                           const std::vector<std::string>& audioNames);

// Scans the V4L2 capture devices (/dev/video*) and describes them.
std::vector<VideoDeviceDescription> ScanV4l2Devices(const std::filesystem::path& devRoot = "/dev");
// Maps V4L2 standard bits (v4l2_std_id) to the flags of TVStandards().
uint32_t StandardFlagsFromV4l2(uint64_t v4l2Standards);
// The names of the ALSA capture devices, from the kernel's PCM list text (/proc/asound/pcm).
std::vector<std::string> ParseAlsaCaptureDevices(const std::string& procAsoundPcm);

// Rebuilds the program-wide lists from the system and reports their lengths.
void EnumVideoCaptureDevices(int& videoCount, int& audioCount);
// Rebuilds them from given descriptions.
void EnumVideoCaptureDevices(const std::vector<VideoDeviceDescription>& video,
                             const std::vector<std::string>& audio, int& videoCount, int& audioCount);
// A copy of the program-wide lists.
CaptureDeviceLists CaptureDevices();

}  // namespace kav::model

#pragma once
// Where capture devices come from: the list of video inputs by name, the capture sizes each offers,
// and the opening of one with a chosen size, input and TV standard. The Linux backend lists the V4L2
// nodes from sysfs and opens them through libavdevice; tests give their own (a fake sysfs tree, or a
// backend whose "device" is a recorded clip).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "player/controllers/capture/capture_audio.h"
#include "player/controllers/capture/capture_source.h"

namespace kav::controllers {

struct CaptureDeviceEntry {
    std::string name;  // the card's name, as the device lists show it
    std::string node;  // what the backend opens (a /dev/videoN path, or a clip)
};

// One capture size of a device.
struct TFormatInfo {
    int32_t Width = 0;
    int32_t Height = 0;
    uint32_t SSize = 0;  // bytes of one frame (0 for compressed formats)
    int32_t OIndex = 0;  // the size's place in the device's own list
    uint32_t code = 0;   // four-character code
    std::string FourCC;  // the code as text ("RGB " for uncompressed RGB)
};

// What Open asks for; a zero width keeps the device's current size and format.
struct CaptureOpenRequest {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t fourcc = 0;
    int32_t input = -1;    // the input connector to select; -1 keeps the device's
    std::string standard;  // TV standard name ("PAL_D"); empty keeps the device's
};

class CaptureBackend {
  public:
    virtual ~CaptureBackend() = default;
    virtual std::vector<CaptureDeviceEntry> Devices() const = 0;
    // The device's capture sizes in its own order.
    virtual std::vector<TFormatInfo> Formats(const CaptureDeviceEntry& device) const = 0;
    // The TV standard names the device offers, in table order (none for cameras).
    virtual std::vector<std::string> Standards(const CaptureDeviceEntry& device) const = 0;
    virtual std::unique_ptr<CaptureSource> Open(const CaptureDeviceEntry& device,
                                                const CaptureOpenRequest& request,
                                                std::string& error) const = 0;
    // The device's own sound input; none when it has no sound.
    virtual std::optional<AudioInput> AudioOf(const CaptureDeviceEntry& device) const {
        (void)device;
        return std::nullopt;
    }
};

// The V4L2 capture nodes named in `sysRoot`/class/video4linux (the card name from each node's "name"
// file), in node-number order; a node whose "index" is not 0 (a second node of the same device, such as
// a metadata node) is left out. Nodes are named under `devRoot`.
std::vector<CaptureDeviceEntry> ListV4l2Devices(const std::filesystem::path& sysRoot = "/sys",
                                                const std::filesystem::path& devRoot = "/dev");

// The ALSA card that belongs to the same physical device as a V4L2 node (a camera's microphone is
// another interface of the same USB device): "hw:N" of the first "sound/cardN" beside the node's device
// in `sysRoot`; none when there is none.
std::optional<AudioInput> FindV4l2SoundCard(const std::filesystem::path& sysRoot, const std::string& node);

// The device a name selects: an empty name is "#1"; "#" and one digit n select the n-th device;
// otherwise the first whose trimmed name equals the trimmed name without regard to letter case.
// -1 when none does.
int32_t FindCaptureDevice(std::string_view name, std::span<const CaptureDeviceEntry> devices);

// Sorts capture sizes by width, then height; equal sizes keep their order.
void SortFormats(std::vector<TFormatInfo>& formats);

// The libavformat name of a pixel format code ("yuyv422", "mjpeg"); empty for none.
std::string AvInputFormatOf(uint32_t fourcc);

// The backend of this machine's V4L2 devices.
std::shared_ptr<const CaptureBackend> V4l2CaptureBackend(std::filesystem::path sysRoot = "/sys",
                                                         std::filesystem::path devRoot = "/dev");

}  // namespace kav::controllers

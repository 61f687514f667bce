// Describing the V4L2 video capture devices for the capture device lists.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "player/model/capture/capture_devices.h"

namespace kav::model {
namespace {

// Repeats a request that a signal interrupted, so that an enumeration does not end early by
// chance. Other errors come back at once as a negative value, which the enumeration loops below
// take as the end of their list.
int Ioctl(int fd, unsigned long request, void* arg) {
    int r;
    do {
        r = ioctl(fd, request, arg);
    } while (r < 0 && errno == EINTR);
    return r;
}

// Only the text is lowered, so the word has to be given in lower case: "S-Video 1" contains
// "s-video", but nothing contains "S-Video".
bool Contains(std::string text, const char* word) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text.find(word) != std::string::npos;
}

// The physical connector type of a V4L2 input, from its kind and name.
int ConnectorTypeOf(const v4l2_input& input) {
    std::string name(reinterpret_cast<const char*>(input.name));
    // The driver's tuner type decides before the name does. After that the first matching word
    // wins, so the order counts: "Component/RGB" gives 5, not 4. A name with none of these words,
    // such as "Camera 1", ends as 9.
    if (input.type == V4L2_INPUT_TYPE_TUNER) return 1;
    if (Contains(name, "s-video") || Contains(name, "svideo")) return 3;
    if (Contains(name, "composite") || Contains(name, "cvbs")) return 2;
    if (Contains(name, "component") || Contains(name, "ypbpr")) return 5;
    if (Contains(name, "rgb") || Contains(name, "vga")) return 4;
    if (Contains(name, "hdmi") || Contains(name, "sdi") || Contains(name, "dvi")) return 6;
    if (Contains(name, "scart")) return 14;
    return 9;
}

// V4L2 packs the first character into the lowest byte, so shifts of 0, 8, 16 and 24 bits give the
// characters in reading order, as in "YUYV". RGB24 gets a name of its own, padded to the same four
// characters.
std::string FourccText(uint32_t pixelformat) {
    if (pixelformat == V4L2_PIX_FMT_RGB24) return "RGB ";
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[static_cast<size_t>(i)] = static_cast<char>((pixelformat >> (8 * i)) & 0xFF);
    return text;
}

void AddFrameSizes(int fd, uint32_t pixelformat, std::vector<CaptureFormat>& formats) {
    v4l2_frmsizeenum size{};
    size.pixel_format = pixelformat;
    // The driver hands out one size per index until the request fails. If it fails at index 0, the
    // format adds no entry, and a device with only such formats ends with hasStreamConfig false.
    for (size.index = 0; Ioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
        if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
            formats.push_back({static_cast<int32_t>(size.discrete.width),
                               static_cast<int32_t>(size.discrete.height), FourccText(pixelformat)});
        } else {
            // A stepwise or continuous range is described completely by its first answer, so the
            // loop stops after listing the two ends: a range from 48x32 to 1920x1080 adds these
            // two sizes and none between.
            formats.push_back({static_cast<int32_t>(size.stepwise.min_width),
                               static_cast<int32_t>(size.stepwise.min_height), FourccText(pixelformat)});
            formats.push_back({static_cast<int32_t>(size.stepwise.max_width),
                               static_cast<int32_t>(size.stepwise.max_height), FourccText(pixelformat)});
            break;
        }
    }
}

}  // namespace

// One matching bit is enough to set a row's flag, and bits without a row are dropped. For example
// 0x20 | 0x80 | 0x8000 meets the PAL D/K row twice and the NTSC M row through its Korean variant,
// giving 32 | 1 = 33.
uint32_t StandardFlagsFromV4l2(uint64_t s) {
    struct Map {
        uint64_t v4l2;
        uint32_t flag;
    };
    static const Map table[] = {
        {V4L2_STD_NTSC_M | V4L2_STD_NTSC_M_KR, 1},
        {V4L2_STD_NTSC_M_JP, 2},
        {V4L2_STD_NTSC_443, 4},
        {V4L2_STD_PAL_B | V4L2_STD_PAL_B1, 16},
        {V4L2_STD_PAL_D | V4L2_STD_PAL_D1 | V4L2_STD_PAL_K, 32},
        {V4L2_STD_PAL_G, 64},
        {V4L2_STD_PAL_H, 128},
        {V4L2_STD_PAL_I, 256},
        {V4L2_STD_PAL_M, 512},
        {V4L2_STD_PAL_N | V4L2_STD_PAL_Nc, 1024},
        {V4L2_STD_PAL_60, 2048},
        {V4L2_STD_SECAM_B, 4096},
        {V4L2_STD_SECAM_D, 8192},
        {V4L2_STD_SECAM_G, 16384},
        {V4L2_STD_SECAM_H, 32768},
        {V4L2_STD_SECAM_K, 65536},
        {V4L2_STD_SECAM_K1, 131072},
        {V4L2_STD_SECAM_L, 262144},
        {V4L2_STD_SECAM_LC, 524288},
    };
    uint32_t flags = 0;
    for (const auto& m : table) {
        if ((s & m.v4l2) != 0) flags |= m.flag;
    }
    return flags;
}

std::vector<VideoDeviceDescription> ScanV4l2Devices(const std::filesystem::path& devRoot) {
    std::vector<std::filesystem::path> nodes;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop and so an empty
    // result instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(devRoot, ec)) {
        if (entry.path().filename().string().rfind("video", 0) == 0) nodes.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the device order repeatable. Paths compare as
    // text, so video10 comes before video2.
    std::sort(nodes.begin(), nodes.end());
    std::vector<VideoDeviceDescription> devices;
    for (const auto& node : nodes) {
        // O_CLOEXEC keeps the descriptor out of programs started meanwhile. From here on, each way
        // out of the loop body has to close it, as the skip below does.
        int fd = ::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        v4l2_capability cap{};
        bool capture = Ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0;
        // One device can have several nodes. capabilities describes the whole device, while
        // device_caps describes just this node and is valid only when the flag is set. Testing
        // capabilities alone would let a metadata node of a camera pass as a capture node.
        uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
        if (!capture || (caps & V4L2_CAP_VIDEO_CAPTURE) == 0) {
            ::close(fd);
            continue;
        }
        VideoDeviceDescription d;
        d.name = reinterpret_cast<const char*>(cap.card);
        std::vector<v4l2_input> inputs;
        v4l2_input input{};
        for (input.index = 0; Ioctl(fd, VIDIOC_ENUMINPUT, &input) == 0; ++input.index)
            inputs.push_back(input);
        uint64_t standards = 0;
        bool tuner = false;
        // The standards of all inputs are merged, so the list shows what the card can do on some
        // input, not on a particular one.
        for (const auto& in : inputs) {
            standards |= in.std;
            tuner = tuner || in.type == V4L2_INPUT_TYPE_TUNER;
        }
        d.standardFlags = StandardFlagsFromV4l2(standards);
        d.hasDecoder = d.standardFlags != 0;
        // A single camera input is the camera itself; several inputs or a tuner are selectable connectors.
        d.hasCrossbar = inputs.size() > 1 || tuner;
        for (const auto& in : inputs)
            d.connectorTypes.push_back(ConnectorTypeOf(in));
        v4l2_fmtdesc fmt{};
        fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        for (fmt.index = 0; Ioctl(fd, VIDIOC_ENUM_FMT, &fmt) == 0; ++fmt.index)
            AddFrameSizes(fd, fmt.pixelformat, d.formats);
        d.hasStreamConfig = !d.formats.empty();
        ::close(fd);
        devices.push_back(std::move(d));
    }
    return devices;
}

}  // namespace kav::model

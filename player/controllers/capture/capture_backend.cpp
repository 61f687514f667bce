/*
 * Finds video capture devices through sysfs, asks their nodes for picture sizes and TV standards
 * with V4L2 ioctls, and turns an open request into libavdevice options. V4l2Backend keeps nothing
 * but the two root paths, and its queries open and close the node themselves. The entries that
 * Devices returns are what the other methods take. The sysfs and matching work sits in free
 * functions that get their roots or lists as arguments, so they also run on a directory tree made
 * for the purpose.
 */
#include "player/controllers/capture/capture_backend.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <map>

#include "player/model/capture/capture_devices.h"

namespace kav::controllers {

namespace {

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    // Needs no check of its own: a character that isn't blank was found above.
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Gives an empty string when the file is missing or empty, since getline then leaves the line
// empty.
std::string ReadLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return Trim(line);
}

// Repeats a call that a signal interrupted; otherwise the enumeration loops would take EINTR for
// the end of the list.
int Ioctl(int fd, unsigned long request, void* arg) {
    int rc;
    do {
        rc = ::ioctl(fd, request, arg);
    } while (rc < 0 && errno == EINTR);
    return rc;
}

// The node number of "videoN" (-1 for other names).
int NodeNumber(const std::string& name) {
    if (name.rfind("video", 0) != 0 || name.size() == 5) return -1;
    // Without this check stoi would read a name such as "video1a" as 1.
    for (size_t i = 5; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    return std::stoi(name.substr(5));
}

// The V4L2 standard name of one of ours: "PAL_D" is "PAL-D", "NTSC_M_J" is "NTSC-M-JP".
std::string V4l2StandardName(const std::string& ours) {
    // These two differ by more than the separator, so they come before the general rule, which
    // would give "NTSC-M-J" and "NTSC-433".
    if (ours == "NTSC_M_J") return "NTSC-M-JP";
    if (ours == "NTSC_433") return "NTSC-443";
    std::string name = ours;
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

class V4l2Backend final : public CaptureBackend {
  public:
    V4l2Backend(std::filesystem::path sysRoot, std::filesystem::path devRoot)
        : sysRoot_(std::move(sysRoot)), devRoot_(std::move(devRoot)) {}

    std::vector<CaptureDeviceEntry> Devices() const override { return ListV4l2Devices(sysRoot_, devRoot_); }

    std::vector<TFormatInfo> Formats(const CaptureDeviceEntry& device) const override {
        std::vector<TFormatInfo> formats;
        const int fd = ::open(device.node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return formats;
        v4l2_fmtdesc fmt{};
        fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // The driver fails the call once the index is past its last entry, which ends this loop
        // and the one over sizes.
        for (fmt.index = 0; Ioctl(fd, VIDIOC_ENUM_FMT, &fmt) == 0; ++fmt.index) {
            v4l2_frmsizeenum size{};
            size.pixel_format = fmt.pixelformat;
            for (size.index = 0; Ioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
                // Stepwise and continuous types describe a range rather than one size, so such a
                // pixel format adds no entry.
                if (size.type != V4L2_FRMSIZE_TYPE_DISCRETE) break;
                TFormatInfo info;
                info.Width = static_cast<int32_t>(size.discrete.width);
                info.Height = static_cast<int32_t>(size.discrete.height);
                info.code = fmt.pixelformat;
                info.FourCC = FourCcText(fmt.pixelformat);
                // Two bytes per pixel, so 640 x 480 gives 614400; MJPG frames vary in length and
                // get 0.
                info.SSize =
                    fmt.pixelformat == kFourCcMjpg ? 0u : size.discrete.width * size.discrete.height * 2;
                // The place in the driver's order, which stays with the entry when SortFormats
                // moves it.
                info.OIndex = static_cast<int32_t>(formats.size());
                formats.push_back(std::move(info));
            }
        }
        ::close(fd);
        return formats;
    }

    std::vector<std::string> Standards(const CaptureDeviceEntry& device) const override {
        uint64_t bits = 0;
        const int fd = ::open(device.node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return {};
        v4l2_input input{};
        // Merges the standards of all inputs: if one offers PAL and another NTSC, both are
        // reported.
        for (input.index = 0; Ioctl(fd, VIDIOC_ENUMINPUT, &input) == 0; ++input.index)
            bits |= input.std;
        ::close(fd);
        return kav::model::StandardNames(kav::model::StandardFlagsFromV4l2(bits));
    }

    std::unique_ptr<CaptureSource> Open(const CaptureDeviceEntry& device, const CaptureOpenRequest& request,
                                        std::string& error) const override {
        // An option is set only when the request names a value; the rest is left to the demuxer's
        // defaults.
        std::map<std::string, std::string> options;
        if (request.width > 0 && request.height > 0)
            options["video_size"] = std::to_string(request.width) + "x" + std::to_string(request.height);
        if (const std::string pix = AvInputFormatOf(request.fourcc); !pix.empty())
            options["input_format"] = pix;
        // Input 0 is a real input, so a negative number is what means no choice.
        if (request.input >= 0) options["channel"] = std::to_string(request.input);
        if (!request.standard.empty()) options["standard"] = V4l2StandardName(request.standard);
        return OpenAvCaptureSource(device.node, "video4linux2", options, error);
    }

    std::optional<AudioInput> AudioOf(const CaptureDeviceEntry& device) const override {
        return FindV4l2SoundCard(sysRoot_, device.node);
    }

  private:
    std::filesystem::path sysRoot_;
    std::filesystem::path devRoot_;
};

}  // namespace

// Lists devices by node number, so video10 comes after video2, which a sort by name would reverse.
// If the class directory can't be read, the error code keeps the iterator from throwing and the
// list is empty.
std::vector<CaptureDeviceEntry> ListV4l2Devices(const std::filesystem::path& sysRoot,
                                                const std::filesystem::path& devRoot) {
    std::vector<std::pair<int, CaptureDeviceEntry>> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(sysRoot / "class" / "video4linux", ec)) {
        const std::string node = entry.path().filename().string();
        const int number = NodeNumber(node);
        if (number < 0) continue;
        // A device can register several nodes; only the one with index 0 is listed. A node without
        // an index file is kept.
        const std::filesystem::path indexFile = entry.path() / "index";
        if (std::filesystem::exists(indexFile) && ReadLine(indexFile) != "0") continue;
        found.push_back({number, {ReadLine(entry.path() / "name"), (devRoot / node).string()}});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CaptureDeviceEntry> devices;
    for (auto& [number, device] : found)
        devices.push_back(std::move(device));
    return devices;
}

// Looks for a sound card next to the video device in the hardware tree. On a USB grabber, picture
// and sound are separate interfaces under one parent directory, so a video interface "1-2:1.0"
// leads to "1-2:1.2/sound/card1" and the result "hw:1". Returns nothing if the node has no device
// link or no sibling has a card.
std::optional<AudioInput> FindV4l2SoundCard(const std::filesystem::path& sysRoot, const std::string& node) {
    std::error_code ec;
    const std::string name = std::filesystem::path(node).filename().string();
    // The link must be resolved first, since the parent of the unresolved path lies in the class
    // tree and not beside the hardware.
    const auto device = std::filesystem::canonical(sysRoot / "class" / "video4linux" / name / "device", ec);
    if (ec) return std::nullopt;
    std::vector<std::filesystem::path> siblings;
    for (const auto& entry : std::filesystem::directory_iterator(device.parent_path(), ec))
        if (entry.is_directory()) siblings.push_back(entry.path());
    // Directory order is unspecified; sorting makes the choice repeatable when several siblings
    // have cards.
    std::sort(siblings.begin(), siblings.end());
    for (const auto& sibling : siblings) {
        std::vector<int> cards;
        // A sibling without a sound directory only sets the error code, and the loop body doesn't
        // run.
        for (const auto& entry : std::filesystem::directory_iterator(sibling / "sound", ec)) {
            const std::string card = entry.path().filename().string();
            if (card.rfind("card", 0) == 0 && card.size() > 4 &&
                std::all_of(card.begin() + 4, card.end(),
                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
                cards.push_back(std::stoi(card.substr(4)));
        }
        if (!cards.empty())
            return AudioInput{"alsa", "hw:" + std::to_string(*std::min_element(cards.begin(), cards.end()))};
    }
    return std::nullopt;
}

// Accepts a position such as "#2" or a device name, compared without regard to case or outer
// blanks. An empty name means "#1". Only one digit counts as a position, so "#10" is compared as a
// name and "#0" matches no position. The first match wins, and -1 means none.
int32_t FindCaptureDevice(std::string_view name, std::span<const CaptureDeviceEntry> devices) {
    std::string wanted = Trim(name);
    if (wanted.empty()) wanted = "#1";
    const bool byNumber =
        wanted.size() == 2 && wanted[0] == '#' && std::isdigit(static_cast<unsigned char>(wanted[1]));
    const std::string upper = Upper(wanted);
    for (size_t i = 0; i < devices.size(); ++i) {
        if (byNumber && static_cast<size_t>(wanted[1] - '0') == i + 1) return static_cast<int32_t>(i);
        if (Upper(Trim(devices[i].name)) == upper) return static_cast<int32_t>(i);
    }
    return -1;
}

// Orders by width, then height: 640 x 480, 640 x 576, 720 x 480. The stable sort keeps pixel
// formats of equal size in the order they came in.
void SortFormats(std::vector<TFormatInfo>& formats) {
    std::stable_sort(formats.begin(), formats.end(), [](const TFormatInfo& a, const TFormatInfo& b) {
        return a.Width != b.Width ? a.Width < b.Width : a.Height < b.Height;
    });
}

// The three codes grouped first share one libav name. An empty result makes Open leave out
// "input_format".
std::string AvInputFormatOf(uint32_t fourcc) {
    switch (fourcc) {
        case kFourCcYuy2:
        case kFourCcYuyv:
        case kFourCcYunv:
            return "yuyv422";
        case kFourCcUyvy:
            return "uyvy422";
        case kFourCcYvyu:
            return "yvyu422";
        case kFourCcMjpg:
            return "mjpeg";
        default:
            return {};
    }
}

// Nothing is read here; Devices scans sysfs on each call, so a device plugged in later appears in
// the next list.
std::shared_ptr<const CaptureBackend> V4l2CaptureBackend(std::filesystem::path sysRoot,
                                                         std::filesystem::path devRoot) {
    return std::make_shared<V4l2Backend>(std::move(sysRoot), std::move(devRoot));
}

}  // namespace kav::controllers

/*
 * Turns descriptions of capture devices into the lists of names, inputs, standards and sizes that
 * the program offers, and keeps one shared copy of them. A scan gathers V4L2 descriptions and ALSA
 * names, BuildCaptureDeviceLists converts them, and EnumVideoCaptureDevices swaps the result into
 * the shared store under its mutex. CaptureDevices hands out copies, so a caller's lists stay
 * unchanged when a later scan replaces the store. Until the first scan the lists are empty.
 */
#include "player/model/capture/capture_devices.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>

namespace kav::model {
namespace {

// The mutex guards lists; code that touches them must hold it.
struct ProgramDevices {
    std::mutex mutex;
    CaptureDeviceLists lists;
};

ProgramDevices& Program() {
    // A local static is built on the first call, and the language makes that safe when several
    // threads arrive together.
    static ProgramDevices devices;
    return devices;
}

std::string SizeFormatText(const CaptureFormat& f) {
    // The four character code is kept whole, trailing space included, so 24-bit RGB reads "640*480
    // (RGB )".
    return std::to_string(f.width) + "*" + std::to_string(f.height) + "  (" + f.fourcc + ")";
}

}  // namespace

const std::vector<TVStandard>& TVStandards() {
    // Each flag is a single bit, so standards can be combined in one mask. Bit value 8 has no
    // entry.
    static const std::vector<TVStandard> table = {
        {"NTSC_M", 1},        {"NTSC_M_J", 2},     {"NTSC_433", 4},      {"PAL_B", 16},
        {"PAL_D", 32},        {"PAL_G", 64},       {"PAL_H", 128},       {"PAL_I", 256},
        {"PAL_M", 512},       {"PAL_N", 1024},     {"PAL_60", 2048},     {"SECAM_B", 4096},
        {"SECAM_D", 8192},    {"SECAM_G", 16384},  {"SECAM_H", 32768},   {"SECAM_K", 65536},
        {"SECAM_K1", 131072}, {"SECAM_L", 262144}, {"SECAM_L1", 524288},
    };
    return table;
}

std::vector<std::string> StandardNames(uint32_t flags) {
    std::vector<std::string> names;
    for (const auto& s : TVStandards()) {
        // Flags 17 give NTSC_M and PAL_B (1 + 16). Bits without a table entry add nothing.
        if ((flags & s.flag) != 0) names.emplace_back(s.name);
    }
    return names;
}

std::string ConnectorTypeName(int type) {
    // Video connectors are numbered from 1 and audio ones from 4096; BuildVideoEntry relies on
    // that gap to tell them apart.
    switch (type) {
        case 1:
            return "Video Tuner";
        case 2:
            return "Video Composite";
        case 3:
            return "S-Video";
        case 4:
            return "Video RGB";
        case 5:
            return "Video YRYBY";
        case 6:
            return "Video Serial Digital";
        case 7:
            return "Video Parallel Digital";
        case 8:
            return "Video SCSI";
        case 9:
            return "Video AUX";
        case 10:
            return "Video 1394";
        case 11:
            return "Video USB";
        case 12:
            return "Video Decoder";
        case 13:
            return "Video Encoder";
        case 14:
            return "Video SCART";
        case 15:
            return "Video black";
        case 4096:
            return "Audio Tuner";
        case 4097:
            return "Audio Line";
        case 4098:
            return "Audio Microphone";
        case 4099:
            return "Audio AES/EBU Digital";
        case 4100:
            return "Audio S/PDIF";
        case 4101:
            return "Audio SCSI";
        case 4102:
            return "Audio AUX";
        case 4103:
            return "Audio 1394";
        case 4104:
            return "Audio USB";
        case 4105:
            return "Audio Decoder";
        default:
            return "Unknow Device  type";
    }
}

bool IsSameGuid(const uint8_t (&a)[16], const uint8_t (&b)[16]) {
    return std::equal(a, a + 16, b);
}

TCaptureDevice BuildVideoEntry(const VideoDeviceDescription& device) {
    TCaptureDevice entry;
    entry.szName = device.name;
    // Each list is filled only when the device reports the matching ability, and stays empty
    // otherwise.
    if (device.hasDecoder) entry.szstandsource = StandardNames(device.standardFlags);
    if (device.hasCrossbar) {
        for (int type : device.connectorTypes) {
            if (type < 16) entry.szvsource.push_back(ConnectorTypeName(type));
        }
    }
    if (device.hasStreamConfig) {
        std::vector<CaptureFormat> formats = device.formats;
        // A stable exchange sort by width, then height; equal entries all stay.
        for (size_t pass = 0; pass + 1 < formats.size(); ++pass) {
            // After each pass the largest remaining entry sits at the end, so the next pass can
            // stop one earlier. The outer test uses pass + 1 because size() - 1 would wrap around
            // for an empty list.
            for (size_t i = 0; i + 1 < formats.size() - pass; ++i) {
                const auto& a = formats[i];
                const auto& b = formats[i + 1];
                // Both comparisons are strict, so entries of equal size never swap and keep their
                // device order. 640x480 before 640x360 does swap: the widths tie and 360 is
                // smaller.
                if (b.width < a.width || (b.width == a.width && b.height < a.height))
                    std::swap(formats[i], formats[i + 1]);
            }
        }
        for (const auto& f : formats)
            entry.szsizeformat.push_back(SizeFormatText(f));
    }
    return entry;
}

CaptureDeviceLists BuildCaptureDeviceLists(const std::vector<VideoDeviceDescription>& video,
                                           const std::vector<std::string>& audioNames) {
    CaptureDeviceLists lists;
    for (const auto& device : video) {
        // A device that cannot be opened gets no entry, so the video count can be lower than the
        // number of descriptions.
        if (device.bound) lists.video.push_back(BuildVideoEntry(device));
    }
    for (const auto& name : audioNames) {
        TCaptureDevice entry;
        entry.szName = name;
        lists.audio.push_back(std::move(entry));
    }
    return lists;
}

std::vector<std::string> ParseAlsaCaptureDevices(const std::string& procAsoundPcm) {
    std::vector<std::string> names;
    std::istringstream in(procAsoundPcm);
    std::string line;
    while (std::getline(in, line)) {
        // Lines for devices that only play back lack this word and are passed over.
        if (line.find("capture") == std::string::npos) continue;
        // "00-00: ID : NAME : playback 1 : capture 1"
        std::vector<std::string> fields;
        std::istringstream parts(line);
        std::string field;
        while (std::getline(parts, field, ':')) {
            auto first = field.find_first_not_of(' ');
            auto last = field.find_last_not_of(' ');
            // A field of spaces alone has no first character to keep and becomes empty; the
            // substring arithmetic would not work on npos.
            fields.push_back(first == std::string::npos ? "" : field.substr(first, last - first + 1));
        }
        // In the sample line the third field, NAME, is taken. Shorter lines and empty names are
        // dropped, while repeated names all stay.
        if (fields.size() >= 3 && !fields[2].empty()) names.push_back(fields[2]);
    }
    return names;
}

void EnumVideoCaptureDevices(const std::vector<VideoDeviceDescription>& video,
                             const std::vector<std::string>& audio, int& videoCount, int& audioCount) {
    auto lists = BuildCaptureDeviceLists(video, audio);
    // The counts are read before the lists are moved away. Building happens before the lock is
    // taken, so readers wait only for the move.
    videoCount = static_cast<int>(lists.video.size());
    audioCount = static_cast<int>(lists.audio.size());
    auto& program = Program();
    std::lock_guard lock(program.mutex);
    program.lists = std::move(lists);
}

void EnumVideoCaptureDevices(int& videoCount, int& audioCount) {
    std::ifstream pcm("/proc/asound/pcm");
    std::ostringstream text;
    // If the file cannot be opened, nothing is inserted and the text stays empty, which gives an
    // empty audio list and no error.
    text << pcm.rdbuf();
    EnumVideoCaptureDevices(ScanV4l2Devices(), ParseAlsaCaptureDevices(text.str()), videoCount, audioCount);
}

CaptureDeviceLists CaptureDevices() {
    auto& program = Program();
    std::lock_guard lock(program.mutex);
    // The copy is made before the lock is released, so it cannot mix two scans.
    return program.lists;
}

}  // namespace kav::model

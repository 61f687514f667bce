#pragma once
// Firmware images made by the tests: a 64-byte header with the fields the readers use, then data.
#include <cstdint>
#include <span>
#include <vector>

#include "config/model/firmware/firmware_formats.h"

namespace kav::cfg::test {

struct FcgFields {
    uint8_t fileType = kFileTypeSingle;
    uint8_t fileVersion = kFcgHeaderVersion;
    uint16_t controllerType = 0x0201;
    uint8_t controllerClass = 1;
    uint32_t version = 0x10010002;
    uint8_t location = 0;
    uint16_t functionCode = 0x1234;
};

inline void PutLe32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// A single image whose header states the data's length and sum.
inline std::vector<uint8_t> MakeFcg(const FcgFields& f, std::span<const uint8_t> data) {
    std::vector<uint8_t> b(kFcgHeaderSize, 0);
    b[16] = f.fileType;
    b[17] = f.fileVersion;
    b[18] = static_cast<uint8_t>(f.controllerType);
    b[19] = static_cast<uint8_t>(f.controllerType >> 8);
    b[20] = f.controllerClass;
    PutLe32(b, 23, f.version);
    b[27] = f.location;
    b[29] = static_cast<uint8_t>(f.functionCode);
    b[30] = static_cast<uint8_t>(f.functionCode >> 8);
    uint32_t sum = 0;
    for (uint8_t x : data)
        sum += x;
    PutLe32(b, 31, static_cast<uint32_t>(data.size()));
    PutLe32(b, 35, sum);
    const char time[] = "2026-12-16 12:00:00";
    std::copy(time, time + 19, b.begin() + 39);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

inline std::vector<uint8_t> Pattern(std::size_t n, uint8_t seed = 3) {
    std::vector<uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + seed);
    return bytes;
}

struct AcgSubFile {
    uint8_t type;
    std::vector<uint8_t> data;
    uint32_t destination = 0;
    bool pastTheEnd = false;  // the table claims more bytes than the file holds
};

// An aggregate: header (type 2), the table of sub-files, then the sub-files back to back.
inline std::vector<uint8_t> MakeAcg(FcgFields f, const std::vector<AcgSubFile>& files) {
    f.fileType = kFileTypeAggregate;
    std::vector<uint8_t> b = MakeFcg(f, {});
    b.resize(kAcgTableEnd, 0);
    uint32_t offset = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::size_t at = kFcgHeaderSize + 16 * i;
        b[at] = 1;
        b[at + 1] = files[i].type;
        PutLe32(b, at + 4, static_cast<uint32_t>(files[i].data.size() + (files[i].pastTheEnd ? 100 : 0)));
        PutLe32(b, at + 8, offset);
        PutLe32(b, at + 12, files[i].destination);
        offset += static_cast<uint32_t>(files[i].data.size());
    }
    for (const auto& file : files)
        b.insert(b.end(), file.data.begin(), file.data.end());
    return b;
}

// A package: count, then per image its location, length, digest and data.
inline std::vector<uint8_t> MakePackage(const std::vector<std::pair<uint8_t, std::vector<uint8_t>>>& images) {
    std::vector<uint8_t> b = {static_cast<uint8_t>(images.size())};
    for (const auto& [location, data] : images) {
        b.push_back(location);
        b.resize(b.size() + 4);
        PutLe32(b, b.size() - 4, static_cast<uint32_t>(data.size()));
        const auto digest = FirmwareMD5(data);
        b.insert(b.end(), digest.begin(), digest.end());
        b.insert(b.end(), data.begin(), data.end());
    }
    return b;
}

}  // namespace kav::cfg::test

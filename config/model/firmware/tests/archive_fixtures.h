#pragma once
// Archives made by the tests: 7z, zip and tar through libarchive's writer, and RAR 4 archives of
// stored (uncompressed) members written here, since no free tool writes RAR.
#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace kav::cfg::test {

struct ArchiveMember {
    std::string name;  // '/' between folders; a trailing '/' makes a folder
    std::string data;
};

// format: a libarchive writer name ("7zip", "zip", "pax", ...).
inline std::vector<uint8_t> MakeArchive(const std::string& format,
                                        const std::vector<ArchiveMember>& members) {
    archive* a = archive_write_new();
    if (archive_write_set_format_by_name(a, format.c_str()) != ARCHIVE_OK) throw std::runtime_error("format");
    std::vector<uint8_t> buffer(1 << 20);
    size_t used = 0;
    archive_write_open_memory(a, buffer.data(), buffer.size(), &used);
    for (const auto& m : members) {
        archive_entry* e = archive_entry_new();
        const bool folder = !m.name.empty() && m.name.back() == '/';
        archive_entry_set_pathname(e, folder ? m.name.substr(0, m.name.size() - 1).c_str() : m.name.c_str());
        archive_entry_set_filetype(e, folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(e, folder ? 0755 : 0644);
        archive_entry_set_size(e, folder ? 0 : static_cast<la_int64_t>(m.data.size()));
        archive_write_header(a, e);
        if (!folder) archive_write_data(a, m.data.data(), m.data.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    buffer.resize(used);
    return buffer;
}

inline uint32_t Crc32(const uint8_t* data, std::size_t n) {
    uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A RAR 4 archive of stored members, written as a Windows archiver writes them (backslashes, DOS
// attributes). With `encrypted` every file is marked as password protected.
inline std::vector<uint8_t> MakeStoredRar(const std::vector<ArchiveMember>& members, bool encrypted = false) {
    std::vector<uint8_t> out = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
    auto put16 = [](std::vector<uint8_t>& b, uint32_t v) {
        const uint8_t bytes[] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
        b.insert(b.end(), bytes, bytes + 2);
    };
    auto put32 = [&](std::vector<uint8_t>& b, uint32_t v) {
        put16(b, v & 0xFFFF);
        put16(b, v >> 16);
    };
    auto block = [&](std::vector<uint8_t> body) {  // body from HEAD_TYPE on
        const uint32_t crc = Crc32(body.data(), body.size()) & 0xFFFF;
        put16(out, crc);
        out.insert(out.end(), body.begin(), body.end());
    };
    std::vector<uint8_t> main = {0x73};
    put16(main, 0);
    put16(main, 13);
    put16(main, 0);
    put32(main, 0);
    block(main);
    for (const auto& m : members) {
        const bool folder = !m.name.empty() && m.name.back() == '/';
        std::string name = folder ? m.name.substr(0, m.name.size() - 1) : m.name;
        for (char& c : name)
            if (c == '/') c = '\\';
        const auto* data = reinterpret_cast<const uint8_t*>(m.data.data());
        const auto size = static_cast<uint32_t>(folder ? 0 : m.data.size());
        std::vector<uint8_t> h = {0x74};
        put16(h, 0x8000 | (folder ? 0xE0 : 0) | (encrypted && !folder ? 0x04 : 0));
        put16(h, static_cast<uint32_t>(32 + name.size()));
        put32(h, size);
        put32(h, size);
        h.push_back(2);  // Windows
        put32(h, folder ? 0 : Crc32(data, size));
        put32(h, 0x50210000);  // 2020-01-01 00:00 as a DOS time
        h.push_back(20);
        h.push_back(0x30);  // stored
        put16(h, static_cast<uint32_t>(name.size()));
        put32(h, folder ? 0x10 : 0x20);
        h.insert(h.end(), name.begin(), name.end());
        block(h);
        if (!folder) out.insert(out.end(), data, data + size);
    }
    const std::array<uint8_t, 7> end = {0xC4, 0x3D, 0x7B, 0x00, 0x40, 0x07, 0x00};
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

// A RAR 5 archive of stored members (Unix host, '/' separators).
inline std::vector<uint8_t> MakeStoredRar5(const std::vector<ArchiveMember>& members) {
    std::vector<uint8_t> out = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x01, 0x00};
    auto vint = [](std::vector<uint8_t>& b, uint64_t v) {
        do {
            uint8_t byte = v & 0x7F;
            v >>= 7;
            if (v != 0) byte |= 0x80;
            b.push_back(byte);
        } while (v != 0);
    };
    auto put32 = [](std::vector<uint8_t>& b, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // A header: CRC32 of the size field and the body, the size, the body.
    auto header = [&](const std::vector<uint8_t>& body) {
        std::vector<uint8_t> sized;
        vint(sized, body.size());
        sized.insert(sized.end(), body.begin(), body.end());
        put32(out, Crc32(sized.data(), sized.size()));
        out.insert(out.end(), sized.begin(), sized.end());
    };
    header({1, 0, 0});  // main archive header: type, header flags, archive flags
    for (const auto& m : members) {
        const bool folder = !m.name.empty() && m.name.back() == '/';
        const std::string name = folder ? m.name.substr(0, m.name.size() - 1) : m.name;
        const auto* data = reinterpret_cast<const uint8_t*>(m.data.data());
        const uint64_t size = folder ? 0 : m.data.size();
        std::vector<uint8_t> body;
        vint(body, 2);       // file header
        vint(body, 0x0002);  // a data area follows
        vint(body, size);
        vint(body, folder ? 0x0001 | 0x0004 : 0x0004);  // directory flag, CRC32 present
        vint(body, size);                               // unpacked size
        vint(body, folder ? 040755 : 0100644);          // Unix mode
        put32(body, folder ? 0 : Crc32(data, size));
        vint(body, 0);  // stored
        vint(body, 1);  // Unix
        vint(body, name.size());
        body.insert(body.end(), name.begin(), name.end());
        header(body);
        out.insert(out.end(), data, data + size);
    }
    header({5, 0, 0});  // end of archive
    return out;
}

}  // namespace kav::cfg::test

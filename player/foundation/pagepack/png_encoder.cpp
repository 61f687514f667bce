#include "player/foundation/pagepack/png_encoder.h"

#include <zlib.h>

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace kav::foundation {
namespace {

// Every row is written with the "up" filter (each byte less the byte above it) and deflated with zlib's
// fast, greedy matcher tuned to search further. Text pages are mostly rows that repeat the row above,
// which the filter turns into long runs of zeros; the greedy matcher skips through such runs where the
// lazy levels (4 and up) index every byte of them. A 100-page full-HD text pack comes out at 9.6 MB for
// about half the encoding time that the default level took on unfiltered rows (8.9 MB); untuned level 3
// writes about a fifth more, and level 5 a fifth less at nearly twice the time.
constexpr int kZlibLevel = 3;
constexpr int kZlibMemoryLevel = 9;
// deflateTune: good length (unused by the greedy matcher), longest match whose strings are all indexed,
// match length that ends a search, longest hash chain searched.
constexpr int kTuneGoodLength = 8;
constexpr int kTuneIndexedMatch = 128;
constexpr int kTuneNiceLength = 258;
constexpr int kTuneChain = 64;
constexpr uint8_t kUpFilter = 2;
constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Colour type 6: red, green, blue and alpha, 8 bits each.
constexpr uint8_t kRgbaColourType = 6;
constexpr std::size_t kOutputStep = 64 * 1024;

void AppendBytes(std::vector<std::byte>& out, const void* data, std::size_t length) {
    const auto* first = static_cast<const std::byte*>(data);
    out.insert(out.end(), first, first + length);
}

void AppendBigEndian(std::vector<std::byte>& out, uint32_t value) {
    out.resize(out.size() + 4);
    qToBigEndian(value, out.data() + out.size() - 4);
}

// A chunk's CRC covers its type and its data, which lie together in `out` from `typeAt` on.
uint32_t ChunkCrc(const std::vector<std::byte>& out, std::size_t typeAt) {
    const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + typeAt);
    return static_cast<uint32_t>(crc32_z(0, bytes, out.size() - typeAt));
}

void AppendChunk(std::vector<std::byte>& out, std::string_view type, const void* data, std::size_t length) {
    AppendBigEndian(out, static_cast<uint32_t>(length));
    const std::size_t typeAt = out.size();
    AppendBytes(out, type.data(), type.size());
    AppendBytes(out, data, length);
    AppendBigEndian(out, ChunkCrc(out, typeAt));
}

void AppendHeader(std::vector<std::byte>& out, uint32_t width, uint32_t height) {
    std::vector<std::byte> header;
    AppendBigEndian(header, width);
    AppendBigEndian(header, height);
    // Bit depth, colour type, deflate compression, adaptive filtering, no interlace.
    const std::array<uint8_t, 5> rest{8, kRgbaColourType, 0, 0, 0};
    AppendBytes(header, rest.data(), rest.size());
    AppendChunk(out, "IHDR", header.data(), header.size());
}

// One row of ARGB32 pixels as the R, G, B, A bytes PNG stores, four bytes a pixel in a 32-bit word.
void RowToRgba(const QRgb* argb, uint32_t* rgba, int width) {
    for (int x = 0; x < width; ++x) {
        const uint32_t v = argb[x];
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            // A R G B as a value is B G R A in memory: swap red and blue to read R G B A.
            rgba[x] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
        } else {
            rgba[x] = (v << 8) | (v >> 24);
        }
    }
}

// Owns a deflate stream.
class Deflater {
  public:
    Deflater() {
        if (deflateInit2(&stream_, kZlibLevel, Z_DEFLATED, MAX_WBITS, kZlibMemoryLevel, Z_DEFAULT_STRATEGY) !=
            Z_OK) {
            throw std::runtime_error("PNG encoding failed");
        }
        deflateTune(&stream_, kTuneGoodLength, kTuneIndexedMatch, kTuneNiceLength, kTuneChain);
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Deflates `length` bytes into `out` from `end` on, growing `out` as needed and moving `end` past
    // what was written; `last` ends the stream. Bytes of `out` from `end` on are spare room.
    void Write(const uint8_t* data, std::size_t length, bool last, std::vector<std::byte>& out,
               std::size_t& end) {
        stream_.next_in = const_cast<Bytef*>(data);
        stream_.avail_in = static_cast<uInt>(length);
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        while (true) {
            if (end == out.size()) out.resize(end + std::max(kOutputStep, end / 2));
            stream_.next_out = reinterpret_cast<Bytef*>(out.data() + end);
            stream_.avail_out = static_cast<uInt>(out.size() - end);
            const int result = deflate(&stream_, flush);
            end = out.size() - stream_.avail_out;
            if (result == Z_STREAM_ERROR) throw std::runtime_error("PNG encoding failed");
            if (last ? result == Z_STREAM_END : stream_.avail_in == 0 && stream_.avail_out != 0) return;
        }
    }

  private:
    z_stream stream_{};
};

// The image data chunk: every row up-filtered, deflated as one stream.
void AppendImageData(std::vector<std::byte>& out, const QImage& argb) {
    const int width = argb.width();
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<uint32_t> above(static_cast<std::size_t>(width), 0);
    std::vector<uint32_t> current(static_cast<std::size_t>(width));
    std::vector<uint8_t> filtered(1 + rowBytes);
    filtered[0] = kUpFilter;

    const std::size_t lengthAt = out.size();
    AppendBigEndian(out, 0);
    const std::size_t typeAt = out.size();
    AppendBytes(out, "IDAT", 4);
    Deflater deflater;
    std::size_t end = out.size();
    for (int y = 0; y < argb.height(); ++y) {
        RowToRgba(reinterpret_cast<const QRgb*>(argb.constScanLine(y)), current.data(), width);
        const auto* now = reinterpret_cast<const uint8_t*>(current.data());
        const auto* up = reinterpret_cast<const uint8_t*>(above.data());
        uint8_t* into = filtered.data() + 1;
        for (std::size_t i = 0; i < rowBytes; ++i)
            into[i] = static_cast<uint8_t>(now[i] - up[i]);
        deflater.Write(filtered.data(), filtered.size(), y + 1 == argb.height(), out, end);
        current.swap(above);
    }
    out.resize(end);
    const std::size_t dataLength = out.size() - typeAt - 4;
    if (dataLength > 0x7FFFFFFFu) throw std::runtime_error("PNG encoding failed");
    qToBigEndian(static_cast<uint32_t>(dataLength), out.data() + lengthAt);
    AppendBigEndian(out, ChunkCrc(out, typeAt));
}

}  // namespace

std::vector<std::byte> WritePngRgba(const QImage& image) {
    const QImage argb =
        image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull()) throw std::runtime_error("PNG encoding failed");
    std::vector<std::byte> out;
    out.reserve(kOutputStep);
    AppendBytes(out, kSignature.data(), kSignature.size());
    AppendHeader(out, static_cast<uint32_t>(argb.width()), static_cast<uint32_t>(argb.height()));
    AppendImageData(out, argb);
    AppendChunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace kav::foundation

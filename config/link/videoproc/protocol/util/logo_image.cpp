/*
 * Loads a logo picture and packs it into bytes. LoadQIVLogoBitmap reads the file, and
 * LoadQIVLogoBitmapFromBytes picks a decoder by the leading bytes, stretches the result onto a
 * black canvas of the requested size and converts it to the pixel format of the gray type.
 * ConvertQIVLogoBitmap then turns such an image into 16-bit colours or single bits. BMP files are
 * decoded here by hand, JPEG and PNG by Qt. Content that cannot be decoded ends as black pixels,
 * not as an error.
 */
#include "config/link/videoproc/protocol/util/logo_image.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace kav::vp {

namespace {

// Larger BMP sides than this are refused rather than allocated; logos are a few hundred pixels.
constexpr int64_t kMaxBmpSide = 16384;

// Together these make 54 bytes, the least a BMP must have here before its size, offset and depth
// fields are read.
constexpr std::size_t kBmpFileHeaderSize = 14;
constexpr std::size_t kBmpInfoHeaderSize = 40;

// Run-length compressed files have other values and are not decoded; their image stays black.
enum BmpCompression : uint32_t { kBmpRgb = 0, kBmpBitFields = 3, kBmpAlphaBitFields = 6 };

// Neither this nor Le32 checks the range, so the caller must make sure that the bytes from `at` on
// exist.
uint16_t Le16(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t Le32(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Sizes of zero or less give a null image, which the callers test for. For the indexed format,
// index 0 is black only because the sixteen-colour table starts with black.
QImage BlackImage(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    if (width <= 0 || height <= 0) return {};
    QImage image(width, height, format);
    if (format == QImage::Format_Indexed8) {
        image.setColorTable(SixteenColourPalette());
        image.fill(0);
    } else {
        image.fill(Qt::black);
    }
    return image;
}

// The colours of an indexed BMP: its colour table, or for a file without one the default of its bit
// count (black and white, the 16 colours, a grey ramp).
QList<QRgb> BmpPalette(std::span<const uint8_t> file, uint32_t dataOffset, int bitsPerPixel) {
    const std::size_t entries = std::size_t{1} << bitsPerPixel;
    QList<QRgb> palette;
    if (file.size() >= kBmpFileHeaderSize + kBmpInfoHeaderSize) {
        // The table follows the info header, whose own length is stored at offset 14. The sum is
        // formed in 64 bits so that a huge stored length cannot wrap.
        const uint64_t start = kBmpFileHeaderSize + uint64_t{Le32(file, kBmpFileHeaderSize)};
        const uint32_t used = Le32(file, 46);
        uint64_t count = used != 0 ? std::min<uint64_t>(used, entries) : entries;
        const uint64_t end = std::min<uint64_t>(dataOffset, file.size());
        // The table can't reach past the pixel data or the end of the file. With a 40-byte info
        // header and pixel data at 1078, (1078 - 54) / 4 gives room for 256 entries.
        if (end > start)
            count = std::min<uint64_t>(count, (end - start) / 4);
        else
            count = 0;
        for (uint64_t i = 0; i < count; ++i) {
            const std::size_t at = static_cast<std::size_t>(start + 4 * i);
            // Entries are four bytes in the order blue, green, red and an unused one.
            palette.push_back(qRgb(file[at + 2], file[at + 1], file[at]));
        }
    }
    if (!palette.isEmpty()) {
        // A short table is filled up with black, so every index that a pixel of this depth can
        // hold is valid in the row loop.
        while (static_cast<std::size_t>(palette.size()) < entries)
            palette.push_back(qRgb(0, 0, 0));
        return palette;
    }
    if (bitsPerPixel == 1) return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    if (bitsPerPixel == 4) return SixteenColourPalette();
    for (int i = 0; i < 256; ++i)
        palette.push_back(qRgb(i, i, i));
    return palette;
}

// The top bits are repeated in the low ones so that the full range is reached: 31 becomes 255, 16
// becomes 132 and 0 stays 0.
QRgb Expand5(uint32_t r, uint32_t g, uint32_t b) {
    return qRgb(static_cast<int>((r << 3) | (r >> 2)), static_cast<int>((g << 3) | (g >> 2)),
                static_cast<int>((b << 3) | (b >> 2)));
}

// The width and height passed in only size the black substitute; a readable header decides the
// size of the decoded image.
QImage DecodeBmp(std::span<const uint8_t> file, int width, int height) {
    if (file.size() < kBmpFileHeaderSize + kBmpInfoHeaderSize) return BlackImage(width, height);
    // The absolute value is taken in 64 bits, because the smallest 32-bit number has no positive
    // counterpart in 32 bits.
    const int64_t w = std::llabs(static_cast<int32_t>(Le32(file, 18)));
    const int64_t h = std::llabs(static_cast<int32_t>(Le32(file, 22)));
    if (w > kMaxBmpSide || h > kMaxBmpSide) return BlackImage(width, height);
    QImage working;
    // The height goes in with its sign, which tells the row order.
    ReadBmpPixelRows(file, static_cast<int>(w), static_cast<int32_t>(Le32(file, 22)), working, Le32(file, 10),
                     Le16(file, 28));
    return working;
}

QImage DecodeWithQt(std::span<const uint8_t> file, const char* format) {
    QImage decoded = QImage::fromData(file.data(), static_cast<int>(file.size()), format);
    // A null result makes the caller use a black image of the requested size.
    if (decoded.isNull()) return {};
    // Transparent parts show the black of the bitmap they are drawn on.
    QImage working = BlackImage(decoded.width(), decoded.height());
    QPainter painter(&working);
    painter.drawImage(0, 0, decoded);
    return working;
}

}  // namespace

// Index 0 must stay black: cleared indexed images are filled with 0, and areas cropped from beyond
// an image's edge get index 0 too.
const QList<QRgb>& SixteenColourPalette() {
    static const QList<QRgb> palette{
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return palette;
}

// The bitmap is replaced in every case: it becomes null for an oversized or empty image, and stays
// black for a depth or compression that is not handled. Rows are written as 32-bit pixels, which
// relies on BlackImage creating Format_RGB32 by default.
void ReadBmpPixelRows(std::span<const uint8_t> file, int width, int height, QImage& bitmap,
                      uint32_t dataOffset, int bitsPerPixel) {
    const int64_t w = std::llabs(width);
    const int64_t h = std::llabs(height);
    if (w > kMaxBmpSide || h > kMaxBmpSide) {
        bitmap = QImage();
        return;
    }
    bitmap = BlackImage(static_cast<int>(w), static_cast<int>(h));
    if (bitmap.isNull()) return;

    // Bytes of a row that hold pixels, without padding; depths below 8 round up to whole bytes, so
    // 10 pixels of 1 bit take 2.
    std::size_t rowLength = 0;
    switch (bitsPerPixel) {
        case 1:
            rowLength = (w + 7) / 8;
            break;
        case 4:
            rowLength = (w + 1) / 2;
            break;
        case 8:
            rowLength = w;
            break;
        case 15:
        case 16:
            rowLength = 2 * w;
            break;
        case 24:
            rowLength = 3 * w;
            break;
        case 32:
            rowLength = 4 * w;
            break;
        default:
            return;  // stays black
    }
    // The field occupies bytes 30 to 33; a shorter file is taken as uncompressed.
    const uint32_t compression = file.size() >= 34 ? Le32(file, 30) : kBmpRgb;
    if (compression != kBmpRgb && compression != kBmpBitFields && compression != kBmpAlphaBitFields) return;
    // 16-bit rows are 5-5-5 unless their bit fields name the 6-bit green of 5-6-5.
    const bool rgb565 =
        bitsPerPixel == 16 && compression != kBmpRgb && file.size() >= 62 && Le32(file, 58) == 0x07E0;
    const QList<QRgb> palette =
        bitsPerPixel <= 8 ? BmpPalette(file, dataOffset, bitsPerPixel) : QList<QRgb>{};

    // BMP rows are padded to a multiple of four bytes: 5 pixels of 24 bits need 15 bytes and
    // occupy 16.
    const std::size_t stride = (rowLength + 3) / 4 * 4;
    for (int64_t r = 0; r < h; ++r) {
        // Rows are stored bottom-up unless the height is negative.
        const int64_t stored = height > 0 ? h - 1 - r : r;
        const uint64_t at = uint64_t{dataOffset} + stride * static_cast<uint64_t>(stored);
        // The check uses the row length without padding, so a last row whose padding is cut off is
        // still read.
        if (at + rowLength > file.size()) continue;  // rows past the end of the file stay black
        const auto row = file.subspan(static_cast<std::size_t>(at), rowLength);
        auto* out = reinterpret_cast<QRgb*>(bitmap.scanLine(static_cast<int>(r)));
        for (int64_t x = 0; x < w; ++x) {
            switch (bitsPerPixel) {
                case 1:
                    // The leftmost pixel is the highest bit of its byte.
                    out[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1];
                    break;
                case 4:
                    // The left pixel of a pair is in the high four bits.
                    out[x] = palette[x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F];
                    break;
                case 8:
                    out[x] = palette[row[x]];
                    break;
                case 15:
                case 16: {
                    const uint32_t v = Le16(row, 2 * x);
                    // Green has six bits here, so it is shifted by 2 and filled with its top two
                    // bits, again mapping the maximum 63 to 255.
                    out[x] = rgb565 ? qRgb(static_cast<int>(((v >> 11) & 31) << 3 | ((v >> 11) & 31) >> 2),
                                           static_cast<int>(((v >> 5) & 63) << 2 | ((v >> 5) & 63) >> 4),
                                           static_cast<int>((v & 31) << 3 | (v & 31) >> 2))
                                    : Expand5((v >> 10) & 31, (v >> 5) & 31, v & 31);
                    break;
                }
                case 24:
                    out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                    break;
                case 32:
                    // The fourth byte is not used; qRgb makes the pixel opaque.
                    out[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
                    break;
                default:
                    break;
            }
        }
    }
}

// `bitmap` is also an input: for a gray type that is neither one-bit nor colour, its present
// format decides the format of the result.
void LoadQIVLogoBitmapFromBytes(QImage& bitmap, int32_t grayType, std::span<const uint8_t> file, int width,
                                int height) {
    QImage working;
    if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') {
        working = DecodeBmp(file, width, height);
    } else if (file.size() >= 2 && file[0] == 0xFF && file[1] == 0xD8) {
        working = DecodeWithQt(file, "JPEG");
    } else if (file.size() >= 2 && file[0] == 0x89 && file[1] == 0x50) {
        working = DecodeWithQt(file, "PNG");
    }
    // Covers an unknown signature, a failed decode and a BMP with a zero side alike.
    if (working.isNull()) working = BlackImage(width, height);

    QImage canvas = BlackImage(width, height);
    if (canvas.isNull()) {
        bitmap = QImage();
        return;
    }
    if (!working.isNull()) {
        QPainter painter(&canvas);
        // The picture is stretched to the full target size without keeping its aspect ratio.
        painter.drawImage(QRect(0, 0, width, height), working);
    }
    if (grayType == kLogoOneBit) {
        // The one-bit type is still held with sixteen colours at this point; ConvertQIVLogoBitmap
        // reduces it to bits.
        bitmap = canvas.convertToFormat(QImage::Format_Indexed8, SixteenColourPalette());
    } else if (grayType == kLogoColour) {
        bitmap = canvas.convertToFormat(QImage::Format_RGB888);
    } else {
        // Indexed and monochrome formats are not kept, because converting to them would lose
        // colours; the 32-bit canvas is used instead.
        const bool keep = !bitmap.isNull() && bitmap.format() != QImage::Format_Indexed8 &&
                          bitmap.format() != QImage::Format_Mono && bitmap.format() != QImage::Format_MonoLSB;
        bitmap = keep ? canvas.convertToFormat(bitmap.format()) : canvas;
    }
}

void LoadQIVLogoBitmap(QImage& bitmap, int32_t grayType, const std::filesystem::path& fileName, int width,
                       int height) {
    QFile file(QString::fromStdString(fileName.string()));
    QByteArray bytes;
    // A file that can't be opened leaves the array empty, which has no signature and so gives a
    // black logo.
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    LoadQIVLogoBitmapFromBytes(bitmap, grayType,
                               std::span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                         static_cast<std::size_t>(bytes.size())),
                               width, height);
}

// Height comes before width here, the reverse of the load functions. `bitmap` is converted and
// cropped in place, and the pixels are then read from that result. A gray type other than colour
// or one-bit returns no data and leaves the bitmap unchanged.
std::vector<uint8_t> ConvertQIVLogoBitmap(QImage& bitmap, int height, int width, int originX,
                                          int32_t grayType) {
    if (width <= 0 || height <= 0) return {};
    std::vector<uint8_t> data;
    if (grayType == kLogoColour) {
        bitmap = bitmap.isNull() ? BlackImage(width, height, QImage::Format_RGB888)
                                 : bitmap.convertToFormat(QImage::Format_RGB888).copy(0, 0, width, height);
        data.reserve(static_cast<std::size_t>(width) * height * 2);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb c = bitmap.pixel(x, y);
                const auto v =
                    static_cast<uint16_t>((qRed(c) / 8) * 2048 + (qGreen(c) / 4) * 32 + qBlue(c) / 8);
                data.push_back(static_cast<uint8_t>(v >> 8));
                data.push_back(static_cast<uint8_t>(v));
            }
        }
    } else if (grayType == kLogoOneBit) {
        bitmap = bitmap.isNull() ? BlackImage(width, height, QImage::Format_Indexed8)
                                 : bitmap.convertToFormat(QImage::Format_Indexed8, SixteenColourPalette())
                                       .copy(0, 0, width, height);
        // The bits are aligned to the byte grid of the target position, so a row starts with as
        // many empty bits as originX lies past a multiple of 8. Adding 8 before the second
        // remainder keeps it positive for a negative origin: -3 gives 5.
        const int lead = ((originX % 8) + 8) % 8;
        const int pad = (8 - (((width + originX) % 8) + 8) % 8) % 8;
        // This is a multiple of 8, so each row starts on a new byte. Origin 3 and width 10 give 3
        // + 10 + 3 = 16 bits, or 2 bytes a row.
        const int rowBits = lead + width + pad;
        data.assign(static_cast<std::size_t>(height) * rowBits / 8, 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb c = bitmap.pixel(x, y);
                // Of the sixteen palette colours, only black has no channel above 96, so each of
                // the others sets its bit.
                if (qRed(c) > 96 || qGreen(c) > 96 || qBlue(c) > 96) {
                    const std::size_t bit = static_cast<std::size_t>(y) * rowBits + lead + x;
                    // The leftmost pixel takes the highest free bit: with origin 3, pixel (0, 0)
                    // sets 0x10 in the first byte.
                    data[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
                }
            }
        }
    }
    return data;
}

}  // namespace kav::vp

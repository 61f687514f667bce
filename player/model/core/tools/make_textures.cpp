// Generates the built-in background textures into the folder given as the only argument:
// static textures "jt1".."jt7" as BMP and "jt8".."jt10" as JPEG, animated textures "dt1".."dt3" as GIF.
// Run once by hand; the results are kept in resources/builtin/file.
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Painter = std::function<QColor(int x, int y, int size)>;

QImage Paint(int size, const Painter& colourAt) {
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixelColor(x, y, colourAt(x, y, size));
    return image;
}

// Linear blend: t = 0 gives a and t = 1 gives b. The painters scale or clamp t so that it stays
// within 0 to 1.
QColor Mix(QColor a, QColor b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// A GIF of 8-bit palette frames written with an uncompressed LZW stream: a clear code before every
// run of 254 pixels keeps the code width at 9 bits.
class GifWriter {
  public:
    GifWriter(int width, int height, std::vector<QRgb> palette)
        : width_(width), height_(height), palette_(std::move(palette)) {
        // The header promises 256 colours, so a shorter palette is filled up with zeros before the
        // loop writes its 768 bytes. Without this a decoder would take later blocks for colours.
        palette_.resize(256, 0);
        Put("GIF89a");
        Word(width);
        Word(height);
        bytes_.push_back(char(0xF7));  // global colour table of 256 entries
        bytes_.push_back(char(0));
        bytes_.push_back(char(0));
        for (QRgb c : palette_) {
            bytes_.push_back(char(qRed(c)));
            bytes_.push_back(char(qGreen(c)));
            bytes_.push_back(char(qBlue(c)));
        }
        // The length is given because the text contains zero bytes, where strlen would stop. This
        // block makes the animation repeat without end.
        Put("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    }

    // Appends one full-size image. The indexes run row by row and must number width times height;
    // the delay is in hundredths of a second.
    void Frame(const std::vector<uint8_t>& indexes, int delayHundredths) {
        // Graphic control block: four bytes of content, whose flags leave the frame in place when
        // the next one is drawn and declare no transparent colour.
        Put("\x21\xF9\x04\x04", 4);
        Word(delayHundredths);
        Put("\x00\x00", 2);
        bytes_.push_back(char(0x2C));
        Word(0);
        Word(0);
        Word(width_);
        Word(height_);
        bytes_.push_back(char(0));
        bytes_.push_back(8);  // minimum code size
        std::vector<uint8_t> data;
        uint32_t bitBuffer = 0;
        int bitCount = 0;
        // Packs 9-bit codes with the low bits first and carries the rest over. Code 256 emits the
        // byte 0 and leaves one set bit; index 5 after it makes 1 | 5 << 1 = 11, so the byte 11
        // follows and two bits wait.
        auto code = [&](uint32_t value) {
            bitBuffer |= value << bitCount;
            bitCount += 9;
            while (bitCount >= 8) {
                data.push_back(uint8_t(bitBuffer & 0xFF));
                bitBuffer >>= 8;
                bitCount -= 8;
            }
        };
        for (size_t i = 0; i < indexes.size(); ++i) {
            // A decoder adds one table entry for each code after the first that follows a clear.
            // With 254 pixels these are entries 258 to 510, just short of 512, where codes would
            // grow to 10 bits. A frame of 1024 pixels gets clear codes at 0, 254, 508, 762 and
            // 1016.
            if (i % 254 == 0) code(256);
            code(indexes[i]);
        }
        // Code 257 ends the image data. The bits still waiting are then flushed as a last byte,
        // padded with zeros.
        code(257);
        if (bitCount > 0) data.push_back(uint8_t(bitBuffer & 0xFF));
        // GIF data travels in blocks of at most 255 bytes, each led by its length. For 1024
        // pixels, 1030 codes of 9 bits make 1159 bytes: four blocks of 255 and one of 139. The
        // zero length after the loop ends the chain.
        for (size_t at = 0; at < data.size(); at += 255) {
            size_t n = std::min<size_t>(255, data.size() - at);
            bytes_.push_back(char(n));
            bytes_.append(reinterpret_cast<const char*>(data.data() + at), qsizetype(n));
        }
        bytes_.push_back(char(0));
    }

    // Adds the file's end mark to the same buffer, so call it once, after the last Frame.
    QByteArray Finish() {
        bytes_.push_back(char(0x3B));
        return bytes_;
    }

  private:
    void Put(const char* text, int n = -1) { bytes_.append(text, n < 0 ? qsizetype(strlen(text)) : n); }
    // Low byte first, as GIF wants: 300 becomes 0x2C 0x01.
    void Word(int v) {
        bytes_.push_back(char(v & 0xFF));
        bytes_.push_back(char((v >> 8) & 0xFF));
    }

    int width_;
    int height_;
    std::vector<QRgb> palette_;
    QByteArray bytes_;
};

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

// Exit code 2 means a wrong argument count, 1 that a file could not be written, 0 that all were.
// The folder must exist already, and files written before a failure stay there.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const std::vector<std::pair<std::string, Painter>> statics = {
        {"jt1", [](int x, int y,
                   int) { return ((x / 8 + y / 8) % 2) ? QColor(48, 96, 160) : QColor(200, 210, 230); }},
        {"jt2",
         [](int x, int y, int) {
             // Odd rows are shifted by half a brick: row 0 has its joints at x = 0 and 16, row 1
             // at x = 8 and 24.
             int row = y / 8, shift = (row % 2) * 8;
             bool mortar = y % 8 == 0 || (x + shift) % 16 == 0;
             return mortar ? QColor(190, 190, 180) : QColor(160, 64, 32);
         }},
        {"jt3", [](int, int y,
                   int s) { return Mix(QColor(16, 32, 64), QColor(64, 128, 192), double(y) / (s - 1)); }},
        {"jt4",
         [](int x, int y, int s) {
             // Dividing by s / 1.4 makes the blend end near the corners: at size 32 the corner (0,
             // 0) is 22.6 from the centre and the divisor is 22.9, so t is 0.99.
             double dx = x - s / 2.0, dy = y - s / 2.0;
             return Mix(QColor(240, 192, 64), QColor(96, 48, 0),
                        std::min(1.0, std::sqrt(dx * dx + dy * dy) / (s / 1.4)));
         }},
        {"jt5",
         [](int x, int y, int) {
             // Adding 64 keeps x - y positive, since a negative remainder would also pass the test
             // for less than 2. As a multiple of 8 it does not move the stripes.
             return ((x + y) % 8 < 2 || (x - y + 64) % 8 < 2) ? QColor(128, 64, 128) : QColor(230, 220, 240);
         }},
        {"jt6", [](int x, int y,
                   int) { return (x % 4 == 0 || y % 4 == 0) ? QColor(64, 96, 96) : QColor(200, 220, 220); }},
        {"jt7",
         [](int x, int y, int s) {
             return Mix(QColor(32, 128, 64), QColor(200, 240, 160), double((x * 7 + y * 13) % s) / s);
         }},
        {"jt8",
         [](int x, int y, int s) {
             return Mix(QColor(192, 48, 48), QColor(48, 48, 48), double(x + y) / (2 * s - 2));
         }},
        {"jt9",
         [](int x, int y, int s) {
             double dx = x - s / 2.0, dy = y - s / 2.0;
             return Mix(QColor(48, 192, 192), QColor(16, 32, 32),
                        std::min(1.0, std::sqrt(dx * dx + dy * dy) / (s / 1.4)));
         }},
        {"jt10", [](int x, int y,
                    int) { return ((x / 12 + y / 12) % 2) ? QColor(192, 160, 96) : QColor(96, 64, 32); }},
    };
    for (size_t i = 0; i < statics.size(); ++i) {
        // Index 7 is "jt8". The limit must match LoadStaticTexture, which decodes numbers above 7
        // as JPEG.
        const bool jpeg = i >= 7;
        QImage image = Paint(jpeg ? 48 : 32, statics[i].second);
        if (!jpeg) image = image.convertToFormat(QImage::Format_RGB888);
        // The names have no extension from which Qt could tell the format, so it is passed
        // explicitly.
        if (!image.save(folder + "/" + QString::fromStdString(statics[i].first), jpeg ? "JPG" : "BMP", 85))
            return 1;
    }
    const std::vector<std::vector<QRgb>> gifPalettes = {
        {qRgb(255, 64, 0), qRgb(255, 192, 0), qRgb(255, 128, 0)},
        {qRgb(0, 64, 255), qRgb(0, 192, 255)},
        {qRgb(240, 240, 240), qRgb(40, 40, 40), qRgb(128, 128, 128)},
    };
    for (size_t g = 0; g < gifPalettes.size(); ++g) {
        const int size = 32;
        GifWriter gif(size, size, gifPalettes[g]);
        for (int frame = 0; frame < 2; ++frame) {
            std::vector<uint8_t> indexes(size * size);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    int n = int(gifPalettes[g].size());
                    // The remainder uses the palette's own size, not the padded 256, so no padding
                    // colour appears. With three colours, the cell at x = 8, y = 8 has index 2 in
                    // frame 0 and 0 in frame 1.
                    indexes[y * size + x] = uint8_t((x / 8 + y / 8 + frame) % n);
                }
            gif.Frame(indexes, 20);
        }
        if (!WriteFile(folder + "/dt" + QString::number(g + 1), gif.Finish())) return 1;
    }
    return 0;
}

/*
 * Walks the blocks of a GIF to learn its frame size and delays, then measures the result against
 * the playing limits. ScanGif reads through a BlockReader, which only moves forward, so each block
 * must be consumed exactly before the next one is read. GifSizeProblem works on the finished
 * layout alone, and GifFileSizeProblem joins the two for a file on disk.
 */
#include "player/foundation/imagelimits/gif_layout.h"

#include <QFile>
#include <QIODevice>
#include <QString>

#include <array>
#include <cctype>
#include <initializer_list>

#include "platform/win/gettext.h"

namespace kav::foundation {

namespace {

// Reads the blocks of a GIF in order; every read past the end gives false.
class BlockReader {
  public:
    explicit BlockReader(QIODevice& device) : device_(device) {}

    bool Byte(uint8_t& value) {
        char c = 0;
        if (!device_.getChar(&c)) return false;
        value = static_cast<uint8_t>(c);
        return true;
    }
    // A short read counts as a failure, even though part of `data` may have been filled.
    bool Bytes(uint8_t* data, qint64 count) {
        return device_.read(reinterpret_cast<char*>(data), count) == count;
    }
    bool Skip(qint64 count) { return count == 0 || device_.skip(count) == count; }
    // Passes over a chain of sub-blocks up to its empty terminator.
    bool SkipSubBlocks() {
        uint8_t length = 0;
        while (Byte(length) && length != 0)
            if (!Skip(length)) return false;
        return length == 0;
    }

  private:
    QIODevice& device_;
};

// GIF stores its 16-bit numbers low byte first: the bytes 0x00 0x04 give 1024.
int32_t Word(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}

std::string Thousands(int64_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 1048576 gets
        // one before its second digit (six left) and its fifth (three left), giving 1,048,576.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(digits[i]);
    }
    return grouped;
}

// The translated text with %1, %2, ... filled in.
std::string Text(const std::string& text, std::initializer_list<std::string> values) {
    QString filled = QString::fromStdString(text);
    // Each arg() fills the lowest-numbered placeholder left, so the values must come in the order
    // of their numbers.
    for (const std::string& value : values)
        filled = filled.arg(QString::fromStdString(value));
    return filled.toStdString();
}

}  // namespace

std::optional<GifLayout> ScanGif(QIODevice& device) {
    BlockReader in(device);
    std::array<uint8_t, 13> head{};
    // Six bytes of signature and version, then the seven of the logical screen descriptor; a file
    // too short for both is not taken as a GIF.
    if (!in.Bytes(head.data(), 13)) return std::nullopt;
    if (std::toupper(head[0]) != 'G' || std::toupper(head[1]) != 'I' || std::toupper(head[2]) != 'F')
        return std::nullopt;
    GifLayout layout;
    const int32_t screenWidth = Word(&head[6]);
    const int32_t screenHeight = Word(&head[8]);
    layout.width = screenWidth;
    layout.height = screenHeight;
    // The top bit announces a global colour table and the low three bits n give its 2^(n+1)
    // entries of three bytes: n = 7 means 256 entries, 768 bytes. If the table is cut off, the
    // layout has a size but no images.
    if ((head[10] & 0x80) != 0 && !in.Skip(3 * (qint64{1} << ((head[10] & 7) + 1)))) return layout;
    // A delay stands in an extension ahead of its image, so it waits here until the next image
    // takes it. It is then reset, so that an image without a delay of its own gets 0 and not its
    // predecessor's.
    uint32_t pending = 0;
    uint8_t block = 0;
    while (in.Byte(block)) {
        if (block == 0x21) {
            uint8_t label = 0;
            if (!in.Byte(label)) break;
            if (label == 0xF9) {
                uint8_t length = 0;
                if (!in.Byte(length)) break;
                std::array<uint8_t, 255> data{};
                if (!in.Bytes(data.data(), length)) break;
                // Byte 0 holds flags and bytes 1 and 2 the delay.
                if (length >= 4) pending = static_cast<uint32_t>(Word(&data[1]));
            }
            if (!in.SkipSubBlocks()) break;
        } else if (block == 0x2C) {
            std::array<uint8_t, 9> image{};
            if (!in.Bytes(image.data(), 9)) break;
            // The decoder takes the first image's reach for a screen size given as 0.
            if (layout.delays.empty()) {
                // The reach is the offset plus the extent: an image 50 wide placed at 10 gives 60.
                // Width and height are replaced separately, each only if the screen gave 0 for it.
                if (screenWidth <= 0) layout.width = Word(&image[0]) + Word(&image[4]);
                if (screenHeight <= 0) layout.height = Word(&image[2]) + Word(&image[6]);
            }
            if ((image[8] & 0x80) != 0 && !in.Skip(3 * (qint64{1} << ((image[8] & 7) + 1)))) break;
            uint8_t codeSize = 0;
            if (!in.Byte(codeSize)) break;
            const bool complete = in.SkipSubBlocks();
            // The image is recorded before the check for completeness, so one whose data breaks
            // off still counts, as the last.
            layout.delays.push_back(pending);
            pending = 0;
            if (!complete) break;
        } else {
            break;  // the trailer, or damage
        }
    }
    return layout;
}

// The limits are tested in turn and the first one passed supplies the text: frame count, then the
// size of one frame, then all frames together. The products are 64-bit because permitted frames
// and sizes can multiply to 41,943,040,000, far past 32 bits.
std::optional<std::string> GifSizeProblem(const GifLayout& layout) {
    const int64_t frames = static_cast<int64_t>(layout.FrameCount());
    const int64_t framePixels = int64_t{layout.width} * layout.height;
    const std::string size = std::to_string(layout.width) + " x " + std::to_string(layout.height);
    if (frames > kMaxGifFrames)
        return Text(kav::win::_("The GIF animation has %1 frames; at most %2 frames are played."),
                    {Thousands(frames), Thousands(kMaxGifFrames)});
    // Both bounds are needed: 4096 x 1024 is exactly 4,194,304 pixels and passes, 2049 x 2048 has
    // too many pixels, and 4097 x 16 fails on its side alone.
    if (layout.width > kMaxGifSide || layout.height > kMaxGifSide || framePixels > kMaxGifFramePixels)
        return Text(kav::win::_("The GIF animation's frames are %1 pixels; frames of at most %2 pixels "
                                "(2048 x 2048), at most %3 on a side, are played."),
                    {size, Thousands(kMaxGifFramePixels), std::to_string(kMaxGifSide)});
    if (frames * framePixels > kMaxGifPixels)
        return Text(kav::win::_("The GIF animation is too large: %1 frames of %2 pixels are %3 pixels; at "
                                "most %4 pixels in all are played."),
                    {Thousands(frames), size, Thousands(frames * framePixels), Thousands(kMaxGifPixels)});
    return std::nullopt;
}

std::optional<std::string> GifFileSizeProblem(const std::filesystem::path& file) {
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    const std::optional<GifLayout> layout = ScanGif(in);
    return layout ? GifSizeProblem(*layout) : std::nullopt;
}

}  // namespace kav::foundation

/*
 * Writes the five media files into a folder the caller provides and returns their paths. The
 * picture and the video are encoded at run time, while the others are written from constants in
 * the source. A step that reports failure throws, so a test does not go on with an incomplete set.
 */
#include "player/editors/mediaframe/tests/media_fixtures.h"

#include <QImage>

#include <fstream>
#include <stdexcept>

#include "player/editors/mediaframe/tests/tiny_video.h"

namespace kav::editors::mediaframe::testing {
namespace {

// A 1 x 1 GIF89a picture.
constexpr unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                  0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                  0x00, 0x0A, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                  0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

MediaFixtures WriteMediaFixtures(const std::filesystem::path& folder) {
    MediaFixtures set;
    set.png = folder / "photo.png";
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // save reports failure by its return value alone, so it is turned into an exception here.
    if (!picture.save(QString::fromStdString(set.png.string()), "PNG")) throw std::runtime_error("png");
    set.gif = folder / "anim.gif";
    // The length is passed explicitly because the data contains zero bytes, at which a plain C
    // string would end.
    Write(set.gif, std::string(reinterpret_cast<const char*>(kGif), sizeof kGif));
    set.txt = folder / "notes.txt";
    Write(set.txt, "First line\nSecond line\n");
    set.rtf = folder / "letter.rtf";
    Write(set.rtf, "{\\rtf1\\ansi\\deff0 {\\fonttbl {\\f0 Arial;}}\\f0\\fs24 Hello RTF\\par}");
    set.video = folder / "clip.avi";
    if (!WriteTinyVideo(set.video, 64, 48)) throw std::runtime_error("video");
    return set;
}

}  // namespace kav::editors::mediaframe::testing

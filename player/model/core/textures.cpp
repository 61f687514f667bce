/*
 * Fetches texture resources by name and turns them into images. The two numbered loaders build the
 * resource name, get bytes from a stream loader and hand them to Decode; the stream loaders share
 * LoadTexture, which throws when the resource is missing. A GIF takes a detour through BMP, so its
 * first frame is decoded twice.
 */
#include "player/model/core/textures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <string>

#include "platform/win/resources.h"

namespace kav::model {
namespace {

constexpr std::string_view kTextureType = "file";

std::vector<uint8_t> LoadTexture(std::string_view name) {
    auto bytes = kav::win::LoadResource(name, kTextureType);
    if (!bytes) throw ResourceNotFoundError("Texture resource \"" + std::string(name) + "\" not found");
    return std::move(*bytes);
}

QImage Decode(const std::vector<uint8_t>& bytes, const char* format) {
    // The byte array only points into the vector, which must therefore live until decoding ends.
    // Bytes that do not decode give a null image, not an exception.
    return QImage::fromData(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size())),
                            format);
}

}  // namespace

std::vector<uint8_t> LoadTextureJpgStream(std::string_view name) {
    return LoadTexture(name);
}

std::vector<uint8_t> LoadTextureBmpStream(std::string_view name) {
    return LoadTexture(name);
}

std::vector<uint8_t> LoadTextureGifFrame(std::string_view name) {
    const std::vector<uint8_t> gif = LoadTexture(name);
    QByteArray data(reinterpret_cast<const char*>(gif.data()), static_cast<qsizetype>(gif.size()));
    QBuffer input(&data);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input, "GIF");
    const QImage frame = reader.read();
    QByteArray bmp;
    // A GIF that cannot be read leaves the result empty, which LoadAnimatedTexture then turns into
    // a null image.
    if (!frame.isNull()) {
        QBuffer output(&bmp);
        output.open(QIODevice::WriteOnly);
        frame.convertToFormat(QImage::Format_RGB32).save(&output, "BMP");
    }
    return std::vector<uint8_t>(bmp.begin(), bmp.end());
}

QImage LoadStaticTexture(int32_t number) {
    const std::string name = "jt" + std::to_string(number);
    if (number > 7) return Decode(LoadTextureJpgStream(name), "JPG");
    return Decode(LoadTextureBmpStream(name), "BMP");
}

QImage LoadAnimatedTexture(int32_t number) {
    return Decode(LoadTextureGifFrame("dt" + std::to_string(number)), "BMP");
}

}  // namespace kav::model

#include "player/video/video/kept_picture.h"

#include <cstring>

namespace kav::playcontrol {

bool KeptPicture::Keep(const TFXPicture& picture, int width, int height, const kav::d3d::Rect& source,
                       int textureWidth, int textureHeight) {
    if (picture.data[0] == nullptr || picture.data[1] == nullptr || picture.data[2] == nullptr ||
        width <= 0 || height <= 0 || !scaler_.Prepare(source, textureWidth, textureHeight)) {
        Release();
        return false;
    }
    picture_ = TFXPicture{};
    if (picture.owner) {
        picture_ = picture;
    } else {
        // Every luma row and a chroma row for each two, laid out as the decoder lays its own: rows of
        // a whole number of vectors and room after the last, which the library's vector loops may read.
        constexpr int kAlign = 64;
        const int rows[3] = {height, (height + 1) / 2, (height + 1) / 2};
        const int widths[3] = {width, (width + 1) / 2, (width + 1) / 2};
        for (int plane = 0; plane < 3; ++plane) {
            const int linesize = (widths[plane] + kAlign - 1) / kAlign * kAlign;
            copies_[plane].resize(static_cast<size_t>(linesize) * rows[plane] + kAlign);
            for (int y = 0; y < rows[plane]; ++y) {
                std::memcpy(copies_[plane].data() + static_cast<size_t>(y) * linesize,
                            picture.data[plane] + static_cast<ptrdiff_t>(y) * picture.linesize[plane],
                            static_cast<size_t>(widths[plane]));
            }
            picture_.data[plane] = copies_[plane].data();
            picture_.linesize[plane] = linesize;
        }
    }
    source_ = source;
    holding_ = true;
    drawnStraight = false;
    width_ = textureWidth;
    height_ = textureHeight;
    return true;
}

void KeptPicture::Release() {
    picture_ = TFXPicture{};
    holding_ = false;
}

void KeptPicture::Write(uint8_t* rows, int pitch) {
    if (!holding_) return;
    scaler_.Convert(picture_, source_, rows, pitch, width_, height_);
}

}  // namespace kav::playcontrol

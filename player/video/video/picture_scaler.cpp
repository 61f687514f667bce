#include "player/video/video/picture_scaler.h"

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "player/video/video/yuv420_to_bgra.h"

namespace kav::playcontrol {

void PictureScaler::Free::operator()(SwsContext* context) const {
    sws_freeContext(context);
}

namespace {

// The corner of `source` on whole chroma pixels.
kav::d3d::Rect ChromaAligned(const kav::d3d::Rect& source) {
    return kav::d3d::Rect{source.left & ~1, source.top & ~1, source.right, source.bottom};
}

}  // namespace

bool PictureScaler::Prepare(const kav::d3d::Rect& source, int width, int height) {
    const kav::d3d::Rect from = ChromaAligned(source);
    if (from.Empty() || width <= 0 || height <= 0) return false;
    // At the picture's own size only the colours change: the conversion of our own does that.
    unscaled_ = from.Width() == width && from.Height() == height;
    scaled_ = false;
    if (unscaled_) return true;
    scaled_ = scaler_.Prepare(from.Width(), from.Height(), width, height);
    if (scaled_) return true;
    // The library's vector conversion without scaling converts rows in steps of eight pixels and, on a
    // row narrower than that rounding, leaves the last few pixels unwritten: such widths take the
    // general path.
    const int flags = SWS_BILINEAR | (width % 8 != 0 ? SWS_ACCURATE_RND : 0);
    context_.reset(sws_getCachedContext(context_.release(), from.Width(), from.Height(), AV_PIX_FMT_YUV420P,
                                        width, height, AV_PIX_FMT_BGRA, flags, nullptr, nullptr, nullptr));
    return context_ != nullptr;
}

void PictureScaler::Convert(const TFXPicture& picture, const kav::d3d::Rect& source, uint8_t* rows, int pitch,
                            int width, int height) {
    const kav::d3d::Rect from = ChromaAligned(source);
    const uint8_t* const planes[4] = {
        picture.data[0] + static_cast<ptrdiff_t>(from.top) * picture.linesize[0] + from.left,
        picture.data[1] + static_cast<ptrdiff_t>(from.top / 2) * picture.linesize[1] + from.left / 2,
        picture.data[2] + static_cast<ptrdiff_t>(from.top / 2) * picture.linesize[2] + from.left / 2,
        nullptr};
    const int strides[4] = {picture.linesize[0], picture.linesize[1], picture.linesize[2], 0};
    if (unscaled_ && from.Width() == width && from.Height() == height) {
        // Exactly the rows' pixels are written, whole rows or part of each.
        Yuv420ToBgra(planes, strides, width, height, rows, pitch);
        return;
    }
    if (scaled_ && scaler_.Readied(from.Width(), from.Height(), width, height)) {
        scaler_.Convert(planes, strides, rows, pitch);
        return;
    }
    if (context_ == nullptr) return;
    if (pitch == width * 4) {
        // Whole rows: straight into place. The library writes the rows in order, and a row written in
        // vector steps past its end only reaches into the start of the next row, which is written after
        // it (the last rows it writes exactly): nothing outside the rows changes. A picture without
        // alpha comes out opaque.
        uint8_t* const out[4] = {rows, nullptr, nullptr, nullptr};
        const int outStrides[4] = {pitch, 0, 0, 0};
        sws_scale(context_.get(), planes, strides, 0, from.Height(), out, outStrides);
        return;
    }
    // Part of each row: a row written past its end would reach pixels beside it. The library draws
    // into rows of its own with room to spare, copied into place.
    const int scratchPixels = (width + 31) / 32 * 32 + 32;
    scratch_.resize(static_cast<size_t>(scratchPixels) * (height + 1));
    uint8_t* const out[4] = {reinterpret_cast<uint8_t*>(scratch_.data()), nullptr, nullptr, nullptr};
    const int outStrides[4] = {scratchPixels * 4, 0, 0, 0};
    sws_scale(context_.get(), planes, strides, 0, from.Height(), out, outStrides);
    for (int y = 0; y < height; ++y) {
        std::memcpy(rows + static_cast<ptrdiff_t>(y) * pitch,
                    scratch_.data() + static_cast<size_t>(y) * scratchPixels, static_cast<size_t>(width) * 4);
    }
}

bool PictureScaler::Draw(const TFXPicture& picture, const kav::d3d::Rect& source, kav::d3d::Surface& target,
                         const kav::d3d::Rect& dest) {
    if (picture.data[0] == nullptr || picture.data[1] == nullptr || picture.data[2] == nullptr) return false;
    const kav::d3d::Rect to{std::max(dest.left, 0), std::max(dest.top, 0),
                            std::min(dest.right, target.width()), std::min(dest.bottom, target.height())};
    if (to.Empty() || to != dest || !Prepare(source, dest.Width(), dest.Height())) return false;
    std::lock_guard lock(target.mutex());
    target.WriteDeferredFill();
    Convert(picture, source, reinterpret_cast<uint8_t*>(target.Row(dest.top) + dest.left), target.pitch(),
            dest.Width(), dest.Height());
    return true;
}

}  // namespace kav::playcontrol

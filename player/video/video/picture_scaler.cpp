#include "player/video/video/picture_scaler.h"

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kav::playcontrol {

void PictureScaler::Free::operator()(SwsContext* context) const {
    sws_freeContext(context);
}

bool PictureScaler::Draw(const TFXPicture& picture, const kav::d3d::Rect& source, kav::d3d::Surface& target,
                         const kav::d3d::Rect& dest) {
    if (picture.data[0] == nullptr || picture.data[1] == nullptr || picture.data[2] == nullptr) return false;
    // Whole chroma pixels: the corner on even luma coordinates.
    const int left = source.left & ~1;
    const int top = source.top & ~1;
    const int sourceWidth = source.right - left;
    const int sourceHeight = source.bottom - top;
    const kav::d3d::Rect to{std::max(dest.left, 0), std::max(dest.top, 0),
                            std::min(dest.right, target.width()), std::min(dest.bottom, target.height())};
    if (sourceWidth <= 0 || sourceHeight <= 0 || to.Empty() || to != dest) return false;
    // The library's vector conversion without scaling converts rows in steps of eight pixels and, on a
    // row narrower than that rounding, leaves the last few pixels unwritten: such widths take the
    // general path.
    const int flags = SWS_BILINEAR | (dest.Width() % 8 != 0 ? SWS_ACCURATE_RND : 0);
    context_.reset(sws_getCachedContext(context_.release(), sourceWidth, sourceHeight, AV_PIX_FMT_YUV420P,
                                        dest.Width(), dest.Height(), AV_PIX_FMT_BGRA, flags, nullptr, nullptr,
                                        nullptr));
    if (!context_) return false;
    const uint8_t* const planes[4] = {
        picture.data[0] + static_cast<ptrdiff_t>(top) * picture.linesize[0] + left,
        picture.data[1] + static_cast<ptrdiff_t>(top / 2) * picture.linesize[1] + left / 2,
        picture.data[2] + static_cast<ptrdiff_t>(top / 2) * picture.linesize[2] + left / 2, nullptr};
    const int strides[4] = {picture.linesize[0], picture.linesize[1], picture.linesize[2], 0};
    if (dest.left == 0 && dest.right == target.width()) {
        // Whole rows: straight into the texture. The library writes the rows in order, and a row
        // written in vector steps past its end only reaches into the start of the next row, which is
        // written after it (the last rows it writes exactly): nothing outside the rectangle changes.
        // A picture without alpha comes out opaque.
        std::lock_guard lock(target.mutex());
        target.WriteDeferredFill();
        uint8_t* const out[4] = {reinterpret_cast<uint8_t*>(target.Row(dest.top)), nullptr, nullptr, nullptr};
        const int outStrides[4] = {target.pitch(), 0, 0, 0};
        sws_scale(context_.get(), planes, strides, 0, sourceHeight, out, outStrides);
        return true;
    }
    // An inner rectangle: a row written past its end would reach pixels outside the rectangle. The
    // library draws into rows of its own with room to spare, copied into the texture.
    const int scratchPixels = (dest.Width() + 31) / 32 * 32 + 32;
    scratch_.resize(static_cast<size_t>(scratchPixels) * (dest.Height() + 1));
    uint8_t* const out[4] = {reinterpret_cast<uint8_t*>(scratch_.data()), nullptr, nullptr, nullptr};
    const int outStrides[4] = {scratchPixels * 4, 0, 0, 0};
    sws_scale(context_.get(), planes, strides, 0, sourceHeight, out, outStrides);
    std::lock_guard lock(target.mutex());
    target.WriteDeferredFill();
    for (int y = 0; y < dest.Height(); ++y) {
        const uint32_t* from = scratch_.data() + static_cast<size_t>(y) * scratchPixels;
        std::memcpy(target.Row(dest.top + y) + dest.left, from, static_cast<size_t>(dest.Width()) * 4);
    }
    return true;
}

}  // namespace kav::playcontrol

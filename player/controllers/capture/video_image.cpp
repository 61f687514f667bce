/*
 * Turns the samples of a capture device into a texture of the area's size that a renderer can
 * draw. VideoStart builds a fresh TVideoSample, applies size, input and TV standard, makes the
 * textures and only then hooks up OnCaptureSample. From there the streaming thread pushes each
 * sample through a slot copy, a decode into an offscreen surface and a scaled copy into the
 * texture. FObjectLock keeps that drawing apart from getcurtexture and from device loss and reset,
 * which come from other threads.
 */
#include "player/controllers/capture/video_image.h"

#include <algorithm>
#include <cmath>

#include "platform/d3d/device.h"
#include "platform/d3d/pixel.h"

namespace kav::controllers {

// A frame without a size fills the whole box. In a 320 x 240 box, 1920 x 1080 gives h = 180 and
// the rectangle 0, 30, 320, 210; 720 x 576 gives h = 256, too tall, so h = 240, w = 300 and the
// rectangle 10, 0, 310, 240.
IdealRect ComputeIdealRect(int32_t boxWidth, int32_t boxHeight, int32_t frameWidth, int32_t frameHeight) {
    const float W = static_cast<float>(boxWidth), H = static_cast<float>(boxHeight);
    if (frameWidth <= 0 || frameHeight <= 0) return {0, 0, W, H};
    const float r = static_cast<float>(frameWidth) / static_cast<float>(frameHeight);
    float w = W, h = W / r;
    if (h > H) {
        h = H;
        w = r * h;
    }
    return {(W - w) / 2, (H - h) / 2, (W - w) / 2 + w, (H - h) / 2 + h};
}

bool HasSurfaceFormat(uint32_t fourcc) {
    return FrameDecoder::Supports(fourcc);
}

TVideoImage::TVideoImage(std::shared_ptr<const CaptureBackend> backend, kav::win::Clock& clock,
                         std::function<void(std::string_view)> log, std::shared_ptr<const UiIdleTick> uiIdle)
    : backend_(std::move(backend)), clock_(clock), log_(std::move(log)), uiIdle_(std::move(uiIdle)) {}

TVideoImage::~TVideoImage() {
    // The stream must end before the members go: the slots, the lock and the textures are declared
    // after VideoSample, so they would be destroyed while its thread still used them.
    VideoStop();
}

int32_t TVideoImage::VideoStart(const std::string& DeviceName, const std::string& /*aDeviceName*/,
                                bool interaudio, kav::layers::DevicePtr pd3d) {
    fSkipCnt = 0;
    fFrameCnt = 0;
    f30FrameTick = 0;
    fFPS = 0;
    g_pd3d = std::move(pd3d);
    VideoStop();

    VideoSample = std::make_unique<TVideoSample>(backend_, clock_, log_);
    endReported_ = false;
    // Set before StartVideo, because the stream starts inside it and may end at once. The setters
    // below can restart the stream and each one may end, so endReported_ lets onEnded_ run once
    // per VideoStart.
    VideoSample->SetOnEnded([this] {
        fVideoRunning = false;
        if (!endReported_.exchange(true) && onEnded_) onEnded_();
    });
    std::string selected;
    CaptureHr hr = VideoSample->StartVideo(DeviceName, false, interaudio, selected);
    // Each of these three may reopen the source, so size and code are read only afterwards. Their
    // results are ignored: a refused choice keeps the present stream, and a failed reopening
    // leaves no source, which GetStreamInfo then reports.
    VideoSample->SetVideoSizeByListIndex(showResolution);
    VideoSample->SetVideoInput(showvideosource);
    VideoSample->SetPalInput(showpalstandard);
    if (static_cast<int32_t>(hr) < 0) {
        VideoStop();
        return 1;
    }
    int32_t width = 0, height = 0;
    uint32_t fourcc = 0;
    if (static_cast<int32_t>(VideoSample->GetStreamInfo(width, height, fourcc)) < 0 || width <= 0 ||
        height <= 0) {
        VideoStop();
        return 1;
    }
    fWidth = width;
    fHeight = height;
    fFourCC = fourcc;
    createtexture();
    nrIdeal_ = ComputeIdealRect(showright - showleft, showbottom - showtop, fWidth, fHeight);
    // Hooked up last, so the streaming thread finds size, code, rectangle and textures complete.
    // Samples that came earlier had no callback and were dropped.
    VideoSample->SetCallBack([this](const uint8_t* pb, int32_t Size) { OnCaptureSample(pb, Size); });
    fVideoRunning = !VideoSample->DeviceEnded();
    return 0;
}

// Both objects are made outside the lock, which then covers only the exchange. An empty area
// leaves the texture null and samples are not drawn; a code the decoder lacks leaves the surface
// null and each frame counts as skipped.
void TVideoImage::createtexture() {
    if (!g_pd3d) return;
    const int32_t W = showright - showleft, H = showbottom - showtop;
    kav::layers::TexturePtr texture;
    std::shared_ptr<kav::d3d::Surface> surface;
    if (W > 0 && H > 0)
        g_pd3d->CreateTexture(W, H, kav::d3d::kUsageRenderTarget, kav::d3d::Format::X8R8G8B8,
                              kav::d3d::Pool::Default, texture);
    if (HasSurfaceFormat(fFourCC) && fWidth > 0 && fHeight > 0)
        g_pd3d->CreateOffscreenPlainSurface(fWidth, fHeight, kav::d3d::Format::X8R8G8B8,
                                            kav::d3d::Pool::Default, surface);
    std::lock_guard guard(FObjectLock);
    fvideotexture = std::move(texture);
    m_pDirect3DSurfaceRender = std::move(surface);
}

bool TVideoImage::IsPaused() const {
    return VideoSample && VideoSample->GetPlayState() == TPLAYSTATE::PS_Paused;
}

void TVideoImage::VideoPause() {
    if (VideoSample) VideoSample->PauseVideo();
}

void TVideoImage::VideoResume() {
    if (VideoSample) VideoSample->ResumeVideo();
}

// The texture is kept, so getcurtexture still hands out the last picture after a stop.
void TVideoImage::VideoStop() {
    fFPS = 0;
    if (VideoSample) {
        // The stream's thread ends inside; nothing calls back afterwards.
        VideoSample.reset();
        fVideoRunning = false;
    }
}

kav::layers::TexturePtr TVideoImage::getcurtexture() const {
    std::lock_guard guard(FObjectLock);
    return fvideotexture;
}

// Samples may go on arriving while the device is lost; OnCaptureSample returns early on the null
// texture until ondevicereset makes new ones.
void TVideoImage::ondevicelost() {
    std::lock_guard guard(FObjectLock);
    fvideotexture.reset();
    m_pDirect3DSurfaceRender.reset();
}

void TVideoImage::ondevicereset() {
    if (VideoSample) createtexture();
}

void TVideoImage::OnCaptureSample(const uint8_t* pb, int32_t Size) {
    const int32_t count = ++fFrameCnt;
    const uint32_t t = clock_.TickCount();
    if (count % 30 == 0) {
        // The first mark, at frame 30, only stores the tick, as 0 means no mark yet. If the next
        // 30 frames take 1200 ms, the rate is 30000 / 1200 = 25.
        if (f30FrameTick != 0 && t != f30FrameTick) fFPS = 30000.0 / static_cast<double>(t - f30FrameTick);
        f30FrameTick = t;
    }
    // The user interface has not been idle for over a second: the frame is dropped. Both ways round,
    // as the tick counter wraps.
    if (uiIdle_) {
        const uint32_t idle = uiIdle_->IdleEventTick();
        // With t = 5000 and idle = 3500 the smaller difference is 1500 and the frame is dropped.
        // If idle moved on to 5010 after t was read, t - idle wraps to a huge value, but the other
        // difference is 10 and the frame is kept.
        if (std::min(t - idle, idle - t) > 1000) {
            ++fSkipCnt;
            return;
        }
    }
    if (Size <= 0 || !pb) return;
    fImagePtrIndex = (fImagePtrIndex + 1) % 3;
    std::vector<uint8_t>& slot = fImagePtr[static_cast<size_t>(fImagePtrIndex)];
    slot.assign(pb, pb + Size);

    // Held to the end, so ondevicelost cannot release the surface or the texture between decoding
    // and drawing.
    std::lock_guard guard(FObjectLock);
    if (!fvideotexture || !g_pd3d) return;
    bool decoded = false;
    if (m_pDirect3DSurfaceRender) {
        // The locked view ends with this block, before StretchRect reads the surface.
        if (auto locked = m_pDirect3DSurfaceRender->Lock()) {
            decoded = decoder_.Decode(fFourCC, fWidth, fHeight, slot.data(), slot.size(), locked.bits(),
                                      locked.pitch());
        }
    }
    if (!decoded) ++fSkipCnt;
    kav::d3d::Surface& target = fvideotexture->surface();
    const int32_t W = target.width(), H = target.height();
    if (showaspect) {
        const int L = static_cast<int>(std::lround(nrIdeal_.left)),
                  T0 = static_cast<int>(std::lround(nrIdeal_.top));
        const int R = static_cast<int>(std::lround(nrIdeal_.right)),
                  B = static_cast<int>(std::lround(nrIdeal_.bottom));
        // The lowest byte is red: 0x00FF0000 gives blue bars.
        const uint32_t bar = kav::d3d::Argb(255, showbackcolor & 0xFF, (showbackcolor >> 8) & 0xFF,
                                            (showbackcolor >> 16) & 0xFF);
        // The picture fills the box in at least one direction, so bars lie either left and right
        // or above and below. They share the rounded edges with the picture, which leaves no gap
        // between them.
        if (L != 0) {
            const kav::d3d::Rect a{0, 0, L, H}, b{R, 0, W, H};
            g_pd3d->ColorFill(target, &a, bar);
            g_pd3d->ColorFill(target, &b, bar);
        } else if (T0 != 0) {
            const kav::d3d::Rect a{0, 0, W, T0}, b{0, B, W, H};
            g_pd3d->ColorFill(target, &a, bar);
            g_pd3d->ColorFill(target, &b, bar);
        } else {
            // Without bars the picture covers this fill; if decoding failed, the plain colour
            // stays.
            g_pd3d->ColorFill(target, nullptr, bar);
        }
        if (decoded) {
            const kav::d3d::Rect dest{L, T0, R, B};
            g_pd3d->StretchRect(*m_pDirect3DSurfaceRender, nullptr, target, &dest,
                                kav::d3d::TextureFilter::None);
        }
    } else if (decoded) {
        g_pd3d->StretchRect(*m_pDirect3DSurfaceRender, nullptr, target, nullptr,
                            kav::d3d::TextureFilter::None);
    }
    if (decoded) ++shown_;
}

}  // namespace kav::controllers

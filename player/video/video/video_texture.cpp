/*
 * Plays a video through a TFXPlayer into a texture and draws it as a quad, with an optional
 * transition. Create takes the settings, Initialize builds the quad, OpenMovie opens the player
 * paused and waits for its callbacks, and resumemovie lets pictures through. OnPlayerFrameHook
 * then converts each picture under FObjectLock. GetCurtexture and shazzam_DrawScene only try that
 * lock; when a conversion holds it, they can use the pointers last published under shownMutex_.
 * Where both locks are held, FObjectLock is taken first. HandleEvents reports the end, and
 * StopMovie and Destroy take the player down.
 */
#include "player/video/video/video_texture.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "player/foundation/settings/settings_store.h"
#include "player/layers/core/quad.h"
#include "player/video/video/time_string.h"

namespace kav::playcontrol {

using namespace kav::d3d;
using kav::layers::TBmpVertex;
using kav::layers::TQuadVertices;

namespace {

using namespace std::chrono_literals;

// Two minutes, applied only to sources with hasurl set.
constexpr int32_t kStreamReadTimeoutMs = 120000;
constexpr uint32_t kQuadColor = 0xFFFF0000u;

// 1918 gives 1920 and 1921 gives 1936; a multiple of 16 stays as it is.
int32_t AlignUp16(int32_t v) {
    return (v + 15) / 16 * 16;
}

// A width or height of zero or less gives a null texture, which callers such as copyframe have to
// test for before drawing.
TexturePtr MakeTarget(Device& device, int w, int h) {
    TexturePtr texture;
    if (w > 0 && h > 0)
        device.CreateTexture(w, h, kUsageRenderTarget, Format::X8R8G8B8, Pool::Default, texture);
    return texture;
}

}  // namespace

// Starts from the full width and falls back to the full height when the result is too tall, then
// centres it. An area of 1920 x 1080 with ratio 4/3 would need a height of 1440, so it becomes
// 1440 x 1080 with left 240 and right 1680. A ratio of 0 or less, used when the picture size is
// unknown, fills the whole area.
TFitRect FitRect(int32_t showWidth, int32_t showHeight, double ratio) {
    double w = showWidth;
    double h = ratio > 0 ? w / ratio : showHeight;
    if (h > showHeight) {
        h = showHeight;
        w = h * ratio;
    }
    const double left = (showWidth - w) / 2;
    const double top = (showHeight - h) / 2;
    return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + w),
            static_cast<float>(top + h)};
}

// 1920 and 1080 both give 2048; anything up to 1, negative values included, gives 1.
int32_t PowerOfTwoAtLeast(int32_t v) {
    int32_t p = 1;
    while (p < v)
        p *= 2;
    return p;
}

// The texture corners keep one order (top left, top right, bottom right, bottom left) and only the
// positions paired with them change, so the rotation lies entirely in the four position tables.
// The positions are relative to the area's own corner, not to the window.
TQuadVertices VideoQuad(int32_t w, int32_t h, int32_t rotate, const TQuadVertices& current) {
    const float W = static_cast<float>(w);
    const float H = static_cast<float>(h);
    float pos[4][2];
    switch (rotate) {
        case 0: {
            const float p[4][2] = {{0, 0}, {W, 0}, {W, H}, {0, H}};
            std::memcpy(pos, p, sizeof pos);
            break;
        }
        // Mirrored top to bottom: the texture's top row lies along the bottom edge, and left stays
        // left.
        case 1: {
            const float p[4][2] = {{0, H}, {W, H}, {W, 0}, {0, 0}};
            std::memcpy(pos, p, sizeof pos);
            break;
        }
        // A quarter turn clockwise: the texture's top row runs down the right edge.
        case 2: {
            const float p[4][2] = {{W, 0}, {W, H}, {0, H}, {0, 0}};
            std::memcpy(pos, p, sizeof pos);
            break;
        }
        // A quarter turn the other way: the texture's top row runs up the left edge.
        case 3: {
            const float p[4][2] = {{0, H}, {0, 0}, {W, 0}, {W, H}};
            std::memcpy(pos, p, sizeof pos);
            break;
        }
        // An unknown rotation keeps the quad that was there before, which is why setmovie_position
        // passes m_Vdef in as well as assigning the result to it.
        default:
            return current;
    }
    // Half a texel of an unturned quad. Direct3D 9 puts pixel centres at whole coordinates but
    // texel centres at halves, so without this shift linear filtering would blend neighbouring
    // texels.
    const float a = 0.5f / W;
    const float b = 0.5f / H;
    const float uv[4][2] = {{a, b}, {1 + a, b}, {1 + a, 1 + b}, {a, 1 + b}};
    TQuadVertices q{};
    for (int i = 0; i < 4; ++i)
        q[i] = TBmpVertex{pos[i][0], pos[i][1], 0.5f, 1.0f, kQuadColor, uv[i][0], uv[i][1]};
    return q;
}

TVideoTextureFFmpeg::TVideoTextureFFmpeg(kav::win::Clock& clock) : clock_(clock) {}

TVideoTextureFFmpeg::TVideoTextureFFmpeg(kav::win::Clock& clock, Options options)
    : clock_(clock), options_(options) {}

// Options given to the constructor win for the object's whole life. Otherwise the global settings
// are read anew at each call, so a changed setting counts from the next OpenMovie or HandleEvents.
TVideoTextureFFmpeg::Options TVideoTextureFFmpeg::CurrentOptions() const {
    if (options_) return *options_;
    const auto& settings = kav::foundation::GlobalSettings();
    return Options{settings.Deinterlace, settings.Videoloadbefore};
}

TVideoTextureFFmpeg::~TVideoTextureFFmpeg() {
    Destroy();
}

void TVideoTextureFFmpeg::Create(const sffmpegMovieInfo& info) {
    m_info = info;
    m_pd3dDevice = info.d3dd;
    X = info.x;
    Y = info.y;
    cx = info.cx;
    cy = info.cy;
    m_rotate = info.Rotate;
    m_aspect_ratio = info.aspect_ratio;
    m_crop = info.crop;
    m_cropx = info.crop_x;
    m_cropy = info.crop_y;
    m_cropw = info.crop_w;
    m_croph = info.crop_h;
    bmpvideoWidth = info.videow;
    bmpvideoHeight = info.videoh;
    // -1 means nothing is opened yet, 0 playing and 1 paused. OnPlayerFrameHook drops pictures at
    // -1, and StopMovie treats -1 like playing.
    m_Playstate = -1;
    m_FFPlayerrun = m_FFPlayer_error = m_FFPlayer_stop = m_FFPlayer_create = false;
    m_urldurbool = true;
    m_urlcomplete = m_start_play = m_end = m_Fcomplete = m_Created3dresource = false;
    // An empty text gives 0; a malformed one throws out of Create, before the sizes and stereo
    // settings below are taken.
    m_urlplayendint = TimeStrToPTS(info.urldura);
    // cx and cy are the right and bottom edges, not sizes: X 100 and cx 740 make an area 640 wide.
    const int32_t w = cx - X;
    const int32_t h = cy - Y;
    // A quarter turn swaps the sides of the texture, since VideoQuad turns it only when it is
    // drawn: an area of 1080 x 1920 gets a texture of 1920 x 1080.
    const bool turned = m_rotate == 2 || m_rotate == 3;
    m_showwidth = turned ? h : w;
    m_showheight = turned ? w : h;
    m_stereo.m_stereo3d = info.stereo3d;
    m_stereo.m_stereo3dswap = info.stereo3dswap;
    m_stereo.m_stereo3dinput = info.stereo3dinput;
    m_stereo.m_stereo3doutput = info.stereo3doutput;
    if (info.stereo3d && m_pd3dDevice) {
        m_stereo.create3Dtexture(*m_pd3dDevice, m_showwidth, m_showheight);
        m_stereo.load3Deffect(*m_pd3dDevice);
    }
}

void TVideoTextureFFmpeg::Initialize() {
    if (!m_pd3dDevice) return;
    RenderStates states = m_pd3dDevice->GetRenderStates();
    states.alphaBlend = true;
    states.srcBlend = Blend::SrcAlpha;
    states.destBlend = Blend::InvSrcAlpha;
    m_pd3dDevice->SetRenderStates(states);
    // Has to come before the buffer is filled below, because it computes the m_Vdef that goes into
    // it.
    setmovie_position();
    FvertexBuffer.reset();
    // Direct3D restores managed buffers itself after a device reset, so ondevicelost leaves this
    // one alone while it drops the render targets.
    if (Succeeded(m_pd3dDevice->CreateVertexBuffer(sizeof(TQuadVertices), kUsageWriteOnly, kFvfTexturedQuad,
                                                   Pool::Managed, FvertexBuffer)) &&
        FvertexBuffer) {
        FvertexBuffer->Fill(std::as_bytes(std::span(m_Vdef)));
    }
    Loadeffectfile_finish = false;
    load_transitions();
}

void TVideoTextureFFmpeg::Initializenew() {
    setmovie_position();
    if (FvertexBuffer) FvertexBuffer->Fill(std::as_bytes(std::span(m_Vdef)));
}

void TVideoTextureFFmpeg::setmovie_position() {
    m_Vdef = VideoQuad(cx - X, cy - Y, m_rotate, m_Vdef);
}

void TVideoTextureFFmpeg::load_transitions() {
    m_effect.m_fxname = m_info.fxname;
    m_effect.m_ResMaskfile = m_info.ResMaskfile;
    // Unlike the picture layers' transitions this one also sets "fUseAlphaTexa", leaves "PlayLength"
    // alone, and a failed load is neither logged nor caught.
    m_effect.load_transitions(*m_pd3dDevice, kav::layers::TTransitionOptions{.alpha = m_info.calpha,
                                                                             .useAlphaA = m_info.showalpha_a,
                                                                             .useAlphaB = m_info.showalpha_b,
                                                                             .playLength = std::nullopt,
                                                                             .logAndCatch = false});
    Loadeffectfile_finish = true;
}

// Polls without a time limit, so it returns only once a player callback sets the flag. The caller
// must not hold FObjectLock: OnPlayerFileOpen takes that lock before it sets m_FFPlayerrun, and
// both sides would wait for ever.
void TVideoTextureFFmpeg::WaitUntil(const std::function<bool()>& done) {
    while (!done())
        clock_.SleepFor(20ms);
}

// Returns true when opening failed, not when it succeeded. It blocks until OnPlayerFileOpen or
// OnPlayerOpenFailed has set m_FFPlayerrun. On success the player is left paused with m_Playstate
// 1, and resumemovie starts it.
bool TVideoTextureFFmpeg::OpenMovie(const std::string& FileName,
                                    std::shared_ptr<TThreadMessageQueue> thread) {
    m_Fcomplete = m_FFPlayer_create = m_end = m_FFPlayerrun = m_start_play = false;
    m_resumed = false;
    m_threadid = std::move(thread);
    m_filename = FileName;
    // The callbacks capture this object, so an earlier player is unhooked before it is destroyed;
    // otherwise its last events could change the state just cleared for the new video.
    if (m_ffplayx) {
        m_ffplayx->UnhookEvents();
        m_ffplayx.reset();
    }
    auto player = std::make_unique<TFXPlayer>(clock_);
    if (CurrentOptions().Deinterlace) player->VideoFilters = "yadif";
    player->FrameHook = true;
    // A stream is timed by its video and gets the read timeout. A file follows its audio when it
    // has any, as gaps in sound are noticed sooner than a shifted picture.
    if (m_info.hasurl) {
        player->SyncType = stVideo;
        player->ReadTimeout = kStreamReadTimeoutMs;
    } else {
        player->SyncType = m_info.videohasaudio ? stAudio : stVideo;
    }
    player->OnFileOpen = [this](int64_t d, int32_t w, int32_t h, int32_t& sw, int32_t& sh) {
        OnPlayerFileOpen(d, w, h, sw, sh);
    };
    player->OnOpenFailed = [this] { OnPlayerOpenFailed(); };
    player->OnState = [this](TPlayState s) { OnPlayerState(s); };
    player->OnPosition = [this](int64_t pts) { OnPlayerPosition(pts); };
    player->OnFrameHook = [this](const TFXPicture& p, int32_t f, int32_t w, int32_t h, int64_t pts) {
        OnPlayerFrameHook(p, f, w, h, pts);
    };
    m_FFPlayer_create = true;
    player->RepeatType = loop ? rtLoop : rtStop;
    if (m_info.timerange) {
        const int64_t start = TimeStrToPTS(m_info.timestart);
        const int64_t end = TimeStrToPTS(m_info.timeend);
        // Both texts carry the extra 5000 microseconds of TimeStrToPTS, which cancel out in the
        // difference: from 00:00:10 to 00:00:30 PlayTime is exactly 20000000, while StartTime is
        // 10005000.
        player->StartTime = start;
        player->PlayTime = end - start;
        m_middleposition = (end - start) / 2;
    }
    // Stored before opening, because OnPlayerPosition and OnPlayerState reach the player through
    // this member.
    m_ffplayx = std::move(player);
    // Opened paused: no picture or sound of the video escapes before the area starts it.
    m_ffplayx->TryOpen(FileName, true);
    WaitUntil([this] { return m_FFPlayerrun.load(); });
    m_FFPlayer_stop = false;
    if (!m_FFPlayer_error) m_Playstate = 1;
    return m_FFPlayer_error;
}

// Does nothing when already playing. The state and m_resumed are set before the player is let go,
// since OnPlayerFrameHook drops each picture that arrives while m_resumed is false.
void TVideoTextureFFmpeg::resumemovie() {
    if (!m_ffplayx || m_Playstate == 0) return;
    m_Playstate = 0;
    m_resumed = true;
    m_ffplayx->Pause();
}

// Makes the same Pause call as resumemovie, so m_Playstate is what tells the two apart; the check
// keeps a repeated request from reaching the player and undoing the first.
void TVideoTextureFFmpeg::PauseMovie() {
    if (!m_ffplayx || m_Playstate == 1) return;
    m_Playstate = 1;
    m_ffplayx->Pause();
}

void TVideoTextureFFmpeg::SetSoundVloumn(int32_t dvalue) {
    if (!m_ffplayx || !m_FFPlayerrun) return;
    m_ffplayx->SetAudioVolume(PlayerVolumeOf(dvalue));
}

void TVideoTextureFFmpeg::OnPlayerFileOpen(int64_t ADuration, int32_t AFrameWidth, int32_t AFrameHeight,
                                           int32_t& /*AScreenWidth*/, int32_t& /*AScreenHeight*/) {
    {
        // The sizes and textures change together under the lock, so that a drawing thread holding
        // it never meets new sizes with old textures.
        std::lock_guard lock(FObjectLock);
        bmpvideoWidth = AFrameWidth;
        bmpvideoHeight = AFrameHeight;
        m_lImageWidth = AFrameWidth;
        m_lImageHeight = AFrameHeight;
        create3dresource();
    }
    // -1 stands for an unknown length: OnPlayerPosition then measures against the end time from
    // urldura instead of m_ADuration.
    if (ADuration == -1) {
        m_urldurbool = false;
    } else {
        m_ADuration = ADuration;
        if (!m_info.timerange) m_middleposition = ADuration / 2;
    }
    m_FFPlayer_error = false;
    // Set last, because it releases OpenMovie, which at once reads the error flag.
    // OnPlayerOpenFailed keeps the same order.
    m_FFPlayerrun = true;
}

void TVideoTextureFFmpeg::OnPlayerOpenFailed() {
    m_FFPlayer_error = true;
    m_FFPlayerrun = true;
}

// The order matters: SetupEyes supplies the eye size from which cropresult takes its ratio, and
// cropresult sets the rectangles by which the textures are sized. The flag at the end tells
// ondevicereset that there is something to rebuild. Both sizes and textures belong to FObjectLock,
// which the caller holds.
void TVideoTextureFFmpeg::create3dresource() {
    if (!m_pd3dDevice) return;
    if (m_stereo.m_stereo3d) m_stereo.SetupEyes(*m_pd3dDevice, m_lImageWidth, m_lImageHeight);
    cropresult();
    CreateVideoResources();
    m_Created3dresource = true;
}

// The ratio comes from the crop rectangle if there is one, then from a single eye of a stereo
// picture, then from the whole picture. A crop of 640 x 480 in an area of 1920 x 1080 gives the
// rectangle 240, 0, 1680, 1080. Without m_aspect_ratio the picture is stretched over m_arearect
// and m_3Ddestrect is not used.
void TVideoTextureFFmpeg::cropresult() {
    if (m_aspect_ratio) {
        double ratio;
        if (m_crop && m_croph > 0) {
            ratio = static_cast<double>(m_cropw) / m_croph;
        } else if (m_stereo.m_stereo3d && m_stereo.EyesKnown()) {
            ratio = static_cast<double>(m_stereo.eyes().m_3Dvideowidth) / m_stereo.eyes().m_3Dvideoheight;
        } else {
            ratio = m_lImageHeight > 0 ? static_cast<double>(m_lImageWidth) / m_lImageHeight : 0;
        }
        m_nrIdeal = FitRect(m_showwidth, m_showheight, ratio);
        m_3Ddestrect = {kav::layers::RoundHalfEven(m_nrIdeal.left), kav::layers::RoundHalfEven(m_nrIdeal.top),
                        kav::layers::RoundHalfEven(m_nrIdeal.right),
                        kav::layers::RoundHalfEven(m_nrIdeal.bottom)};
    }
    m_fullrect = {0, 0, PowerOfTwoAtLeast(m_showwidth), PowerOfTwoAtLeast(m_showheight)};
    m_arearect = {0, 0, m_showwidth, m_showheight};
}

// The old back texture is dropped as well, since it may have another size; copyframe makes a new
// one with the next flat picture.
void TVideoTextureFFmpeg::CreateVideoResources() {
    m_videotexture = MakeTarget(*m_pd3dDevice, m_showwidth, m_showheight);
    m_videoback.reset();
    m_videotmptexture.reset();
    m_tmptexture.reset();
    m_SurfaceRender.reset();
    PublishTexturesLocked();
    // The flat video goes from the decoded planes straight into the area's texture: the planar
    // surface and the work textures (three more pictures' worth) are made only when a picture needs
    // them.
    if (m_stereo.m_stereo3d) CreateWorkResources();
}

void TVideoTextureFFmpeg::CreateWorkResources() {
    Device& device = *m_pd3dDevice;
    m_videotmptexture = MakeTarget(device, m_fullrect.right, m_fullrect.bottom);
    if (m_lImageWidth <= 0 || m_lImageHeight <= 0) return;
    const int32_t alignedWidth = AlignUp16(m_lImageWidth);
    m_tmptexture = MakeTarget(device, alignedWidth, m_lImageHeight);
    // The planar surface needs whole chroma rows: an odd height gets one more row.
    device.CreateOffscreenPlainSurface(alignedWidth, m_lImageHeight + (m_lImageHeight & 1), Format::YV12,
                                       Pool::Default, m_SurfaceRender);
}

// Copies row by row, as the decoder's linesize and the surface's pitch may differ. In YV12 the V
// plane comes before the U plane, each with half the luma pitch: with pitch 1920 and height 1080,
// V starts at byte 2073600 and U at 2592000. A missing plane is skipped and leaves the surface's
// old bytes.
void TVideoTextureFFmpeg::UploadPlanes(const TFXPicture& picture, int32_t width, int32_t height) {
    LockedRect locked = m_SurfaceRender->Lock();
    if (!locked) return;
    const int32_t pitch = locked.pitch();
    const int32_t surfaceHeight = m_SurfaceRender->height();
    const int32_t chromaPitch = pitch / 2;
    uint8_t* bits = locked.bits();
    // Never past the surface, whatever size the picture claims.
    const int32_t rows = std::min(height, surfaceHeight);
    const int32_t cols = std::min(width, pitch);
    for (int32_t y = 0; y < rows && picture.data[0]; ++y) {
        std::memcpy(bits + static_cast<size_t>(y) * pitch,
                    picture.data[0] + static_cast<ptrdiff_t>(y) * picture.linesize[0],
                    static_cast<size_t>(cols));
    }
    const int32_t chromaRows = std::min(height / 2, surfaceHeight / 2);
    const int32_t chromaCols = std::min(width / 2, chromaPitch);
    uint8_t* vPlane = bits + static_cast<size_t>(surfaceHeight) * pitch;
    uint8_t* uPlane = vPlane + static_cast<size_t>(surfaceHeight / 2) * chromaPitch;
    for (int32_t y = 0; y < chromaRows; ++y) {
        if (picture.data[2]) {
            std::memcpy(vPlane + static_cast<size_t>(y) * chromaPitch,
                        picture.data[2] + static_cast<ptrdiff_t>(y) * picture.linesize[2],
                        static_cast<size_t>(chromaCols));
        }
        if (picture.data[1]) {
            std::memcpy(uPlane + static_cast<size_t>(y) * chromaPitch,
                        picture.data[1] + static_cast<ptrdiff_t>(y) * picture.linesize[1],
                        static_cast<size_t>(chromaCols));
        }
    }
}

Rect TVideoTextureFFmpeg::PictureSource(int32_t width, int32_t height) const {
    // Within the planar work texture's size.
    Rect source{0, 0, std::min(width, AlignUp16(m_lImageWidth)), std::min(height, m_lImageHeight)};
    if (m_crop) {
        // A crop rectangle is cut to the picture so that it always names pixels of it.
        const Rect wanted{m_cropx, m_cropy, m_cropx + m_cropw, m_cropy + m_croph};
        const Rect cut{std::max(wanted.left, 0), std::max(wanted.top, 0),
                       std::min(wanted.right, source.right), std::min(wanted.bottom, source.bottom)};
        // A crop from 1800 to 2200 in a picture 1920 wide is cut to 1800..1920; one wholly outside
        // is ignored and the whole picture is used.
        if (!cut.Empty()) source = cut;
    }
    return source;
}

// Expects the whole converted picture in m_tmptexture. The crop is taken in the first stretch,
// into the power-of-two work texture, and the second fits that to the area, so the two scalings
// together give the final proportions.
void TVideoTextureFFmpeg::Make2DPicture(int32_t width, int32_t height) {
    Device& device = *m_pd3dDevice;
    const Rect source = PictureSource(width, height);
    device.StretchRect(m_tmptexture->surface(), &source, m_videotmptexture->surface(), &m_fullrect,
                       TextureFilter::Linear);
    device.StretchRect(m_videotmptexture->surface(), &m_fullrect, m_videotexture->surface(),
                       m_aspect_ratio ? &m_3Ddestrect : &m_arearect, TextureFilter::Linear);
}

void TVideoTextureFFmpeg::FillOutside(Surface& surface, const Rect& inner) {
    // Black around the aspect-fit rectangle, which the picture covers.
    const int w = surface.width(), h = surface.height();
    // The top and bottom bars span the full width and the side bars only the height between them,
    // so no pixel is filled twice. With an inner rectangle of 240, 0, 1680, 1080 in 1920 x 1080
    // only the two side bars remain.
    const Rect bars[4] = {{0, 0, w, inner.top},
                          {0, inner.bottom, w, h},
                          {0, inner.top, inner.left, inner.bottom},
                          {inner.right, inner.top, w, inner.bottom}};
    for (const Rect& bar : bars) {
        if (!bar.Empty()) m_pd3dDevice->ColorFill(surface, &bar, 0xFF000000u);
    }
}

void TVideoTextureFFmpeg::copyframe(const TFXPicture& picture, int32_t width, int32_t height) {
    if (!m_videotexture || m_lImageWidth <= 0 || m_lImageHeight <= 0) return;
    Device& device = *m_pd3dDevice;
    // While the device is lost the picture is dropped; drawing goes on with the first one after
    // the reset.
    if (Failed(device.TestCooperativeLevel())) return;
    // The flat video goes from the decoded planes in one pass into the texture not shown, which then
    // takes the shown one's place: the play window never waits for a conversion nor sees half of one.
    // The planar surface and the work textures remain for what the scaler cannot draw.
    const Rect dest = m_aspect_ratio ? m_3Ddestrect : m_arearect;
    if (!m_videoback) m_videoback = MakeTarget(device, m_showwidth, m_showheight);
    if (m_videoback && KeepPicture(picture, width, height, dest)) {
        std::swap(m_videotexture, m_videoback);
        // The records move with their textures, so that each kept picture stays paired with the
        // texture it is to be written into.
        std::swap(m_keptShown, m_keptBack);
        PublishTexturesLocked();
        return;
    }
    if (m_videoback) {
        if (m_aspect_ratio) FillOutside(m_videoback->surface(), dest);
        if (m_scaler.Draw(picture, PictureSource(width, height), m_videoback->surface(), dest)) {
            std::swap(m_videotexture, m_videoback);
            PublishTexturesLocked();
            return;
        }
    }
    // From here on the picture is drawn into the shown texture itself, without a swap, so the
    // whole of it is blackened first and not just the bars.
    if (m_aspect_ratio) device.ColorFill(m_videotexture->surface(), nullptr, 0xFF000000u);
    if (!m_SurfaceRender) CreateWorkResources();
    if (!m_SurfaceRender || !m_tmptexture || !m_videotmptexture) return;
    UploadPlanes(picture, width, height);
    const Rect planar{0, 0, m_tmptexture->width(), m_tmptexture->height()};
    device.StretchRect(*m_SurfaceRender, &planar, m_tmptexture->surface(), nullptr, TextureFilter::Linear);
    Make2DPicture(width, height);
}

// Leaves the picture with the back texture unconverted, to be written when the texture is first
// needed. False means that copyframe has to convert it now.
bool TVideoTextureFFmpeg::KeepPicture(const TFXPicture& picture, int32_t width, int32_t height,
                                      const Rect& dest) {
    // Pictures converted into the texture at once for a while, after one kept was drawn more than once.
    constexpr int kEagerPictures = 50;
    Surface& surface = m_videoback->surface();
    // Only a picture of the texture's own size: scaling costs several conversions, which the decoder
    // thread does beside the frame rather than the frame's own thread.
    const Rect source = PictureSource(width, height);
    if (dest != Rect{0, 0, surface.width(), surface.height()} || source.Width() != surface.width() ||
        source.Height() != surface.height()) {
        return false;
    }
    // Counts down one for each picture of fitting size; at 0 keeping is tried again, so a change
    // in how often pictures are drawn is noticed after 50 of them.
    if (m_eagerPictures > 0) {
        --m_eagerPictures;
        return false;
    }
    // A kept picture belongs to one texture: its scaler is used under that texture's lock alone.
    if (m_keptBack.texture.lock() != m_videoback)
        m_keptBack = KeptFor{m_videoback, std::make_shared<KeptPicture>()};
    std::lock_guard lock(surface.mutex());
    // The picture kept here before went into the texture after all (drawn again, or read): the area
    // draws each picture more than once, and converting it once at once costs less.
    if (m_keptBack.picture->holding() && surface.deferredPicture() != m_keptBack.picture.get()) {
        m_keptBack.picture->Release();
        m_eagerPictures = kEagerPictures;
        return false;
    }
    if (!m_keptBack.picture->Keep(picture, width, height, source, surface.width(), surface.height())) {
        // Its scaler is gone with the failed sizes: the picture kept before is not written any more.
        if (surface.deferredPicture() == m_keptBack.picture.get()) surface.DeferPicture(nullptr);
        return false;
    }
    surface.DeferPicture(m_keptBack.picture);
    return true;
}

// Needs all the work textures, which CreateVideoResources makes up front in stereo; if one is
// missing, for instance after a lost device, the picture is dropped. The caller holds FObjectLock.
void TVideoTextureFFmpeg::copyframe3D(const TFXPicture& picture, int32_t width, int32_t height) {
    if (!m_SurfaceRender || !m_videotexture || !m_tmptexture || !m_videotmptexture || m_end) return;
    Device& device = *m_pd3dDevice;
    if (Failed(device.TestCooperativeLevel())) return;
    UploadPlanes(picture, width, height);
    const Rect planar{0, 0, m_tmptexture->width(), m_tmptexture->height()};
    device.StretchRect(*m_SurfaceRender, &planar, m_tmptexture->surface(), nullptr, TextureFilter::Linear);
    if (m_aspect_ratio) device.ColorFill(m_videotexture->surface(), nullptr, 0xFF000000u);
    m_stereo.CopyEyes(device, m_tmptexture->surface(), m_videotmptexture->surface(), m_fullrect);
    Make2DPicture(width, height);
}

void TVideoTextureFFmpeg::OnPlayerFrameHook(const TFXPicture& APicture, int32_t APixFmt, int32_t AWidth,
                                            int32_t AHeight, int64_t /*APTS*/) {
    std::lock_guard lock(FObjectLock);
    // Nothing of the video is shown before the area has started it.
    if (m_Playstate == -1 || !m_resumed) return;
    // UploadPlanes and the scaler work on three separate planes with chroma halved both ways, so
    // other pixel formats are passed over.
    if (APixFmt != kPixFmtYuv420p || !m_pd3dDevice) return;
    if (m_stereo.m_stereo3d) {
        copyframe3D(APicture, AWidth, AHeight);
    } else {
        copyframe(APicture, AWidth, AHeight);
    }
    ++m_pictures;
    // From now on GetCurtexture returns the video in place of m_original_Texture.
    m_start_play = true;
}

// Call it with FObjectLock held after each change of the textures. It copies the pointers for
// drawing threads that find FObjectLock taken; a forgotten call would leave them drawing, and
// keeping alive, a replaced texture.
void TVideoTextureFFmpeg::PublishTexturesLocked() {
    std::lock_guard shown(shownMutex_);
    shownFlat_ = !m_stereo.m_stereo3d;
    shownVideo_ = m_videotexture;
    shownOriginal_ = m_original_Texture;
}

TexturePtr TVideoTextureFFmpeg::GetCurtexture() {
    std::unique_lock lock(FObjectLock, std::try_to_lock);
    if (!lock.owns_lock()) {
        // The decoder thread is converting a picture into the flat video's texture: the texture is
        // drawn as it stands (its picture guarded by its own lock) instead of waiting for the whole
        // conversion. The stereo output is made under the lock: it waits.
        {
            std::lock_guard shown(shownMutex_);
            if (shownFlat_) return m_start_play ? shownVideo_ : shownOriginal_;
        }
        // The block above has released shownMutex_ by now. Waiting here with it held would
        // deadlock with PublishTexturesLocked, which takes it while FObjectLock is held.
        lock.lock();
    }
    PublishTexturesLocked();
    if (m_stereo.m_stereo3d && m_stereo.HasEffect() && m_pd3dDevice) {
        if (FvertexBuffer) FvertexBuffer->Fill(std::as_bytes(std::span(m_Vdef)));
        return m_stereo.RenderOutput(*m_pd3dDevice, FvertexBuffer, m_aspect_ratio, m_arearect, m_3Ddestrect);
    }
    return m_start_play ? m_videotexture : m_original_Texture;
}

HResult TVideoTextureFFmpeg::shazzam_DrawScene() {
    if (!m_pd3dDevice) return kPointer;
    if (!FvertexBuffer) return kInvalidCall;
    Device& device = *m_pd3dDevice;
    FvertexBuffer->Fill(std::as_bytes(std::span(m_Vdef)));
    // The texture references are taken under the lock (a device reset may replace them); the
    // pictures themselves are guarded by their surfaces' locks while they are drawn.
    TexturePtr video;
    TexturePtr initial;
    {
        // As in GetCurtexture: not waiting for a conversion under way.
        std::unique_lock lock(FObjectLock, std::try_to_lock);
        // If the lock is busy, the pointers published last are used as they are.
        if (lock.owns_lock()) PublishTexturesLocked();
        std::lock_guard shown(shownMutex_);
        video = shownVideo_;
        initial = shownOriginal_;
    }
    // Without a transition effect the video comes in at once.
    if (!m_effect.g_pEffect) TranstionsComplete = true;
    if (TranstionsComplete) return kav::layers::DrawTexturedQuad(device, FvertexBuffer, video);
    m_progress = std::min(m_progress, 100.0f);
    // The effect gets whole steps only: a progress of 12.5 is passed as 12.
    m_effect.SetFrameParameters(static_cast<float>(static_cast<int>(m_progress)), video, initial);
    m_effect.SetMaskParameter();
    RenderStates states = device.GetRenderStates();
    states.addressU = states.addressV = TextureAddress::Clamp;
    states.magFilter = states.minFilter = TextureFilter::Linear;
    device.SetRenderStates(states);
    kav::layers::DrawQuadThroughEffect(device, *m_effect.g_pEffect, FvertexBuffer);
    if (!pause) {
        m_progress += runspeed * 0.5f;
        // The limit lies one step past 100, so that a frame at exactly 100 is drawn before the
        // transition ends. With runspeed 2 the step is 1: progress 99 becomes 100 and goes on, and
        // the next draw at 100 makes 101 and finishes.
        if (m_progress >= 100 + runspeed * 0.5f) {
            TranstionsComplete = true;
            Loadeffectfile_finish = true;
        }
    }
    return kOk;
}

// With an unknown length, reaching the urldura end only marks m_urlcomplete. With a known one the
// player is put into psEnd, the state on which OnPlayerState loops or finishes; the check of
// PlayState keeps this from being repeated for later positions.
void TVideoTextureFFmpeg::OnPlayerPosition(int64_t APTS) {
    if (APTS <= 0) return;
    if (!m_urldurbool && !m_urlcomplete) {
        if (APTS >= m_urlplayendint) m_urlcomplete = true;
        return;
    }
    // A source of unknown length ends with its input.
    if (m_ADuration > 0 && APTS >= m_ADuration && m_ffplayx && m_ffplayx->PlayState() != psEnd) {
        m_ffplayx->DoSetState(psEnd);
    }
}

// Only psEnd starts a loop again; psStop finishes the video even when loop is set, or StopMovie
// could not end a looping one. Once m_end is set, later states are ignored.
void TVideoTextureFFmpeg::OnPlayerState(TPlayState APlayState) {
    if (m_end || (APlayState != psEnd && APlayState != psStop)) return;
    m_FFPlayer_stop = true;
    if (loop && APlayState == psEnd && m_ffplayx) {
        m_ffplayx->Seek(0, sfBackward);
        m_ffplayx->DoSetState(psPlay);
    } else {
        m_end = true;
        m_Fcomplete = true;
    }
}

// Meant to be called repeatedly; returns true once the video has finished. When playback passes
// the middle, say 30 s of a 60 s video, it asks the video thread to preload the next one, and
// m_sendload keeps that to a single message.
bool TVideoTextureFFmpeg::HandleEvents() {
    if (m_Fcomplete) return true;
    if (m_Playstate == 0 && m_ffplayx && m_info.needload && !m_sendload && CurrentOptions().Videoloadbefore &&
        m_ffplayx->CurrentPTS() >= m_middleposition) {
        if (m_threadid) m_threadid->Post(kPreloadNextVideoMessage, 0, 0);
        m_sendload = true;
    }
    return false;
}

void TVideoTextureFFmpeg::StopMovie() {
    if (!m_ffplayx || !m_FFPlayerrun) return;
    WaitUntil([this] { return m_FFPlayer_create.load(); });
    if (m_Playstate == 0 || m_Playstate == -1) {
        // A player that failed to open may never report a stop, so the flag is set here to let the
        // wait below end.
        if (m_FFPlayer_error) m_FFPlayer_stop = true;
        m_ffplayx->Stop(false);
        WaitUntil([this] { return m_FFPlayer_stop.load(); });
    }
    m_FFPlayerrun = false;
}

// Direct3D cannot reset a device while render targets in the default pool are still referenced, so
// each one is let go. Publishing afterwards clears the copies in shownVideo_ and shownOriginal_,
// which would otherwise keep two of them alive.
void TVideoTextureFFmpeg::ondevicelost() {
    std::lock_guard lock(FObjectLock);
    m_videotexture.reset();
    m_videoback.reset();
    m_videotmptexture.reset();
    m_tmptexture.reset();
    m_SurfaceRender.reset();
    m_original_Texture.reset();
    PublishTexturesLocked();
    m_effect.OnLostDevice();
    if (m_stereo.m_stereo3d) m_stereo.ondevicelost();
}

void TVideoTextureFFmpeg::ondevicereset() {
    std::lock_guard lock(FObjectLock);
    if (!m_pd3dDevice) return;
    // Only when a video had been opened. The new textures hold no picture until the next one is
    // decoded.
    if (m_Created3dresource) CreateVideoResources();
    m_effect.OnResetDevice();
    if (m_stereo.m_stereo3d) m_stereo.ondevicereset(*m_pd3dDevice);
}

// The player goes first and without FObjectLock: its thread may be inside OnPlayerFrameHook
// waiting for that lock, and holding it during the teardown could block both. The destructor calls
// this too, so it has to cope with members already emptied.
void TVideoTextureFFmpeg::Destroy() {
    if (m_ffplayx) {
        m_ffplayx->UnhookEvents();
        m_ffplayx.reset();
    }
    std::lock_guard lock(FObjectLock);
    m_videotexture.reset();
    m_videoback.reset();
    m_videotmptexture.reset();
    m_tmptexture.reset();
    m_SurfaceRender.reset();
    FvertexBuffer.reset();
    m_effect.Release();
    m_effect.m_pTexture_mask.reset();
    m_original_Texture.reset();
    PublishTexturesLocked();
    m_stereo.free3Deffect();
    m_stereo.ondevicelost();
}

}  // namespace kav::playcontrol

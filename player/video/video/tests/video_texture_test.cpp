#include <gtest/gtest.h>

#include "platform/d3d/software_device.h"
#include "platform/win/clock.h"
#include "player/video/video/video_texture.h"

namespace kav::playcontrol {
namespace {

using namespace kav::d3d;

struct FitCase {
    const char* name;
    int32_t showW, showH;
    double ratio;
    TFitRect expected;
};

TEST(VideoGeometryTest, AspectFitCentresBetweenBars) {
    const FitCase cases[] = {
        {"16:9 in 4:3 gets bars above and below", 640, 480, 16.0 / 9.0, {0, 60, 640, 420}},
        {"stereo eyes 960x1080 in full HD get side bars of 480",
         1920,
         1080,
         960.0 / 1080.0,
         {480, 0, 1440, 1080}},
        {"stereo eyes 1920x1080 fill full HD", 1920, 1080, 1920.0 / 1080.0, {0, 0, 1920, 1080}},
    };
    for (const auto& c : cases) {
        const TFitRect r = FitRect(c.showW, c.showH, c.ratio);
        EXPECT_NEAR(r.left, c.expected.left, 1e-3) << c.name;
        EXPECT_NEAR(r.top, c.expected.top, 1e-3) << c.name;
        EXPECT_NEAR(r.right, c.expected.right, 1e-3) << c.name;
        EXPECT_NEAR(r.bottom, c.expected.bottom, 1e-3) << c.name;
    }
}

TEST(VideoGeometryTest, PowersOfTwo) {
    const std::pair<int32_t, int32_t> cases[] = {{1, 1},    {2, 2},       {3, 4},
                                                 {70, 128}, {1080, 2048}, {1024, 1024}};
    for (const auto& [v, p] : cases)
        EXPECT_EQ(PowerOfTwoAtLeast(v), p) << v;
}

TEST(VideoGeometryTest, QuadCornersFollowTheRotation) {
    struct Case {
        int32_t rotate;
        float pos[4][2];
    };
    const Case cases[] = {{0, {{0, 0}, {40, 0}, {40, 20}, {0, 20}}},
                          {1, {{0, 20}, {40, 20}, {40, 0}, {0, 0}}},
                          {2, {{40, 0}, {40, 20}, {0, 20}, {0, 0}}},
                          {3, {{0, 20}, {0, 0}, {40, 0}, {40, 20}}}};
    for (const auto& c : cases) {
        const auto q = VideoQuad(40, 20, c.rotate, {});
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(q[i].x, c.pos[i][0]) << c.rotate << " vertex " << i;
            EXPECT_EQ(q[i].y, c.pos[i][1]) << c.rotate << " vertex " << i;
            EXPECT_EQ(q[i].color, 0xFFFF0000u);
        }
        EXPECT_FLOAT_EQ(q[0].u, 0.5f / 40);
        EXPECT_FLOAT_EQ(q[2].u, 1 + 0.5f / 40);
        EXPECT_FLOAT_EQ(q[2].v, 1 + 0.5f / 20);
    }
    const auto kept = VideoQuad(40, 20, 0, {});
    EXPECT_EQ(VideoQuad(10, 10, 7, kept)[2].x, 40.0f);
}

class VideoTextureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        device_ = SoftwareDevice::Create(PresentParameters{64, 64, Format::X8R8G8B8, nullptr});
        ASSERT_TRUE(device_);
    }
    sffmpegMovieInfo Info(int32_t w, int32_t h) {
        sffmpegMovieInfo info;
        info.d3dd = device_;
        info.x = 10;
        info.y = 20;
        info.cx = 10 + w;
        info.cy = 20 + h;
        info.fxname = "fade";
        return info;
    }
    kav::win::ManualClock clock_;
    std::shared_ptr<SoftwareDevice> device_;
};

TEST_F(VideoTextureTest, QuarterTurnsSwapTheShowSize) {
    for (int32_t rotate = 0; rotate < 4; ++rotate) {
        TVideoTextureFFmpeg texture(clock_, {});
        auto info = Info(48, 16);
        info.Rotate = rotate;
        texture.Create(info);
        const bool turned = rotate >= 2;
        EXPECT_EQ(texture.showwidth(), turned ? 16 : 48) << rotate;
        EXPECT_EQ(texture.showheight(), turned ? 48 : 16) << rotate;
    }
}

TEST_F(VideoTextureTest, TransitionWithSpeedFourTakesFiftyOneDraws) {
    TVideoTextureFFmpeg texture(clock_, {});
    texture.Create(Info(32, 32));
    texture.Initialize();
    ASSERT_TRUE(texture.Loadeffectfile_finish);
    texture.runspeed = 4;
    int draws = 0;
    while (!texture.TranstionsComplete && draws < 1000) {
        EXPECT_FLOAT_EQ(texture.progress(), std::min(2.0f * draws, 100.0f));
        EXPECT_EQ(texture.shazzam_DrawScene(), kOk);
        ++draws;
    }
    EXPECT_EQ(draws, 51);
}

TEST_F(VideoTextureTest, PausedTransitionDoesNotAdvance) {
    TVideoTextureFFmpeg texture(clock_, {});
    texture.Create(Info(32, 32));
    texture.Initialize();
    texture.runspeed = 4;
    texture.pause = true;
    for (int i = 0; i < 10; ++i)
        texture.shazzam_DrawScene();
    EXPECT_FLOAT_EQ(texture.progress(), 0.0f);
    EXPECT_FALSE(texture.TranstionsComplete);
}

TEST_F(VideoTextureTest, DrawWithoutDeviceOrBufferFails) {
    TVideoTextureFFmpeg noDevice(clock_, {});
    noDevice.Create(sffmpegMovieInfo{});
    EXPECT_EQ(noDevice.shazzam_DrawScene(), kPointer);
    TVideoTextureFFmpeg noBuffer(clock_, {});
    noBuffer.Create(Info(16, 16));
    EXPECT_EQ(noBuffer.shazzam_DrawScene(), kInvalidCall);
}

TEST_F(VideoTextureTest, FlatVideoMakesNoWorkResourcesAtOpen) {
    TVideoTextureFFmpeg texture(clock_, {});
    auto info = Info(100, 50);
    info.aspect_ratio = true;
    texture.Create(info);
    texture.Initialize();
    int32_t sw = 0, sh = 0;
    texture.OnPlayerFileOpen(4000000, 70, 47, sw, sh);
    EXPECT_TRUE(texture.Created3dresource());
    ASSERT_TRUE(texture.videotexture());
    EXPECT_EQ(texture.SurfaceRender(), nullptr);
    EXPECT_EQ(texture.tmptexture(), nullptr);
    EXPECT_EQ(texture.videotmptexture(), nullptr);
    EXPECT_EQ(texture.middleposition(), 2000000);
    // 70:47 in 100x50: full height, width 74.47 centred.
    EXPECT_EQ(texture.Destrect3D(), (Rect{13, 0, 87, 50}));
}

TEST_F(VideoTextureTest, OpenedSizeMakesAlignedWorkResources) {
    TVideoTextureFFmpeg texture(clock_, {});
    auto info = Info(100, 50);
    info.aspect_ratio = true;
    info.stereo3d = true;  // the stereoscopic output draws through the work resources
    texture.Create(info);
    texture.Initialize();
    int32_t sw = 0, sh = 0;
    texture.OnPlayerFileOpen(4000000, 70, 47, sw, sh);
    EXPECT_TRUE(texture.Created3dresource());
    EXPECT_EQ(texture.videowidth(), 70);
    ASSERT_TRUE(texture.SurfaceRender());
    EXPECT_EQ(texture.SurfaceRender()->width(), 80);
    EXPECT_EQ(texture.SurfaceRender()->height(), 48);
    EXPECT_EQ(texture.tmptexture()->width(), 80);
    EXPECT_EQ(texture.tmptexture()->height(), 47);
    EXPECT_EQ(texture.videotmptexture()->width(), 128);
    EXPECT_EQ(texture.videotmptexture()->height(), 64);
    EXPECT_EQ(texture.videotexture()->width(), 100);
}

TEST_F(VideoTextureTest, StreamWithoutDurationCompletesAfterItsPlayLength) {
    TVideoTextureFFmpeg texture(clock_, {});
    auto info = Info(16, 16);
    info.hasurl = true;
    info.urldura = "00:00:02";
    texture.Create(info);
    EXPECT_EQ(texture.urlplayendint(), 2005000);
    int32_t sw = 0, sh = 0;
    texture.OnPlayerFileOpen(-1, 16, 16, sw, sh);
    const std::pair<int64_t, bool> steps[] = {{0, false}, {-1, false}, {2004999, false}, {2005000, true}};
    for (const auto& [pts, complete] : steps) {
        texture.OnPlayerPosition(pts);
        EXPECT_EQ(texture.Urlcomplete(), complete) << pts;
    }
}

TEST_F(VideoTextureTest, BadTimeTextsAreRefused) {
    TVideoTextureFFmpeg texture(clock_, {});
    auto info = Info(16, 16);
    info.urldura = "two minutes";
    EXPECT_THROW(texture.Create(info), std::invalid_argument);
}

TEST_F(VideoTextureTest, VolumeNeedsAnOpenedPlayer) {
    TVideoTextureFFmpeg texture(clock_, {});
    texture.Create(Info(16, 16));
    texture.SetSoundVloumn(50);
    EXPECT_EQ(texture.PlayerAudioVolume(), -1);
}

TEST_F(VideoTextureTest, StereoVideoMakesItsOutputAtCreation) {
    TVideoTextureFFmpeg texture(clock_, {});
    auto info = Info(40, 30);
    info.stereo3d = true;
    info.stereo3doutput = 5;
    texture.Create(info);
    ASSERT_TRUE(texture.stereo().video_3DTexture());
    EXPECT_EQ(texture.stereo().video_3DTexture()->width(), 40);
    EXPECT_TRUE(texture.stereo().HasEffect());
    EXPECT_FALSE(texture.stereo().EyesKnown());
    int32_t sw = 0, sh = 0;
    texture.OnPlayerFileOpen(1000000, 64, 32, sw, sh);
    EXPECT_EQ(texture.stereo().eyes().m_3Dvideowidth, 32);
    ASSERT_TRUE(texture.stereo().Texture3DL());
    // Before any frame the stereo output is already the current picture.
    EXPECT_EQ(texture.GetCurtexture(), texture.stereo().video_3DTexture());
}

TEST_F(VideoTextureTest, DeviceResetRemakesTheWorkResources) {
    TVideoTextureFFmpeg texture(clock_, {});
    auto info = Info(40, 30);
    info.stereo3d = true;
    texture.Create(info);
    texture.Initialize();
    int32_t sw = 0, sh = 0;
    texture.OnPlayerFileOpen(1000000, 70, 48, sw, sh);
    const auto buffer = texture.vertexBuffer();
    texture.ondevicelost();
    EXPECT_EQ(texture.videotexture(), nullptr);
    EXPECT_EQ(texture.SurfaceRender(), nullptr);
    device_->RaiseDeviceLost();
    ASSERT_EQ(device_->Reset(PresentParameters{64, 64, Format::X8R8G8B8, nullptr}), kOk);
    texture.ondevicereset();
    ASSERT_TRUE(texture.videotexture());
    EXPECT_EQ(texture.videotexture()->width(), 40);
    ASSERT_TRUE(texture.SurfaceRender());
    EXPECT_EQ(texture.SurfaceRender()->width(), 80);
    EXPECT_EQ(texture.tmptexture()->height(), 48);
    EXPECT_EQ(texture.vertexBuffer(), buffer);
    EXPECT_EQ(texture.shazzam_DrawScene(), kOk);
}

// The transition's mask picture is the named built-in resource: halfway through a mask transition
// from a white picture, the pixels the mask lets through already show the (still empty) video.
TEST_F(VideoTextureTest, MaskTransitionReadsItsMaskResource) {
    struct Case {
        const char* mask;
        bool mixed;  // black and white pixels halfway
    };
    for (const Case c : {Case{"bmsk1", true}, Case{"", false}, Case{"no_such_mask", false}}) {
        TVideoTextureFFmpeg texture(clock_, {});
        auto info = Info(32, 32);
        info.fxname = "mask_alpha_bw";
        info.ResMaskfile = c.mask;
        texture.Create(info);
        texture.Initialize();
        std::shared_ptr<Texture> white;
        ASSERT_EQ(device_->CreateTexture(32, 32, kUsageNone, Format::A8R8G8B8, Pool::Managed, white), kOk);
        ASSERT_EQ(device_->ColorFill(white->surface(), nullptr, 0xFFFFFFFFu), kOk);
        texture.set_original_Texture(white);
        texture.runspeed = 100;
        texture.shazzam_DrawScene();
        ASSERT_FLOAT_EQ(texture.progress(), 50.0f);
        ASSERT_EQ(device_->Clear({}, 0xFF000000u), kOk);
        ASSERT_EQ(texture.shazzam_DrawScene(), kOk);
        int whitePixels = 0;
        const auto target = device_->GetRenderTarget();
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x)
                whitePixels += target->Row(y)[x] == 0xFFFFFFFFu;
        }
        if (c.mixed) {
            EXPECT_GT(whitePixels, 0) << c.mask;
            EXPECT_LT(whitePixels, 32 * 32) << c.mask;
        } else {
            // Without a mask every pixel has passed the threshold.
            EXPECT_EQ(whitePixels, 0) << c.mask;
        }
    }
}

}  // namespace
}  // namespace kav::playcontrol

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/d3d/software_device.h"
#include "platform/win/clock.h"
#include "player/foundation/settings/settings_store.h"
#include "player/video/video/fx_player.h"
#include "player/video/video/video_texture.h"
#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace kav::playcontrol {
namespace {

using namespace kav::d3d;
using namespace std::chrono_literals;

// Tiny clips made with the ffmpeg command line when a test first asks for them.
class VideoClipTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { dir_ = std::make_unique<kav::testing::TempDir>(); }
    static void TearDownTestSuite() { dir_.reset(); }

    static std::string File(const std::string& name) {
        const auto path = *dir_ / name;
        if (!std::filesystem::exists(path)) Make(name);
        return path.string();
    }
    static QStringList Recipe(const std::string& name) {
        if (name == "odd.mp4")
            return {"-f",
                    "lavfi",
                    "-i",
                    "color=c=red:size=35x48:rate=25,format=rgb24",
                    "-f",
                    "lavfi",
                    "-i",
                    "color=c=blue:size=35x48:rate=25,format=rgb24",
                    "-filter_complex",
                    "[0:v][1:v]hstack",
                    "-t",
                    "0.4",
                    "-c:v",
                    "libx264",
                    "-pix_fmt",
                    "yuv420p"};
        if (name == "sbs.mp4")
            return {"-f",
                    "lavfi",
                    "-i",
                    "color=c=red:size=32x32:rate=25",
                    "-f",
                    "lavfi",
                    "-i",
                    "color=c=blue:size=32x32:rate=25",
                    "-filter_complex",
                    "[0:v][1:v]hstack",
                    "-t",
                    "0.4",
                    "-c:v",
                    "libx264",
                    "-pix_fmt",
                    "yuv420p"};
        if (name == "sound.mp4")
            return {"-f",       "lavfi",   "-i",   "color=c=white:size=32x32:rate=25",
                    "-f",       "lavfi",   "-i",   "sine=frequency=440:duration=0.4",
                    "-t",       "0.4",     "-c:v", "libx264",
                    "-pix_fmt", "yuv420p", "-c:a", "aac"};
        if (name == "two-seconds.mp4")
            return {"-f",      "lavfi",    "-i",     "color=c=white:size=32x32:rate=10", "-t", "2.5", "-c:v",
                    "libx264", "-pix_fmt", "yuv420p"};
        if (name == "slow.mp4")
            return {"-f",      "lavfi",    "-i",     "color=c=white:size=32x32:rate=1/4", "-t", "12", "-c:v",
                    "libx264", "-pix_fmt", "yuv420p"};
        if (name == "colours.mp4")
            return {"-f",      "lavfi",    "-i",     "testsrc2=size=100x64:rate=25", "-frames:v", "1", "-c:v",
                    "libx264", "-pix_fmt", "yuv420p"};
        if (name == "small.ts")
            return {"-f", "lavfi", "-i",   "color=c=white:size=64x48:rate=25",
                    "-t", "0.3",   "-c:v", "mpeg2video"};
        if (name == "large.ts")
            return {"-f", "lavfi", "-i",   "color=c=white:size=128x96:rate=25",
                    "-t", "0.3",   "-c:v", "mpeg2video"};
        ADD_FAILURE() << "no recipe for " << name;
        return {};
    }
    static void Make(const std::string& name) {
        QStringList arguments = QStringList{"-y", "-loglevel", "error"} + Recipe(name);
        arguments << QString::fromStdString((*dir_ / name).string());
        QProcess ffmpeg;
        ffmpeg.start("/usr/bin/ffmpeg", arguments);
        ASSERT_TRUE(ffmpeg.waitForFinished(60000)) << name;
        ASSERT_EQ(ffmpeg.exitCode(), 0) << name << ": " << ffmpeg.readAllStandardError().toStdString();
    }
    // A stream whose size changes half way: two transport streams one after the other.
    static std::string ResizingClip() {
        const auto path = *dir_ / "resizing.ts";
        if (!std::filesystem::exists(path)) {
            const std::string joined =
                kav::testing::ReadFileText(File("small.ts")) + kav::testing::ReadFileText(File("large.ts"));
            kav::testing::WriteFileText(path, joined);
        }
        return path.string();
    }

    void SetUp() override {
        device_ = SoftwareDevice::Create(PresentParameters{128, 128, Format::X8R8G8B8, nullptr});
        ASSERT_TRUE(device_);
        device_->CreateTexture(4, 4, kUsageRenderTarget, Format::X8R8G8B8, Pool::Default, original_);
    }
    sffmpegMovieInfo Info(int32_t w, int32_t h) {
        sffmpegMovieInfo info;
        info.d3dd = device_;
        info.cx = w;
        info.cy = h;
        info.fxname = "fade";
        return info;
    }
    // Waits for the player's thread to get somewhere (bounded, not a time-out of the code under test).
    static bool Eventually(const std::function<bool()>& done) {
        return kav::testing::WaitUntil(done, kav::testing::kWaitLimit, 5ms);
    }
    // The straight colour of every pixel of a texture.
    static std::vector<uint32_t> Pixels(const TexturePtr& texture) {
        std::vector<uint32_t> out;
        LockedRect locked = texture->Lock();
        for (int y = 0; y < texture->height(); ++y)
            for (int x = 0; x < texture->width(); ++x)
                out.push_back(locked.Row(y)[x]);
        return out;
    }
    static bool Near(uint32_t pixel, uint32_t rgb, int tolerance = 12) {
        for (int shift : {0, 8, 16}) {
            const int a = static_cast<int>((pixel >> shift) & 0xFF);
            const int b = static_cast<int>((rgb >> shift) & 0xFF);
            if (std::abs(a - b) > tolerance) return false;
        }
        return true;
    }

    void PicturesDrawnOnceOrAgain(bool scaled);

    static inline std::unique_ptr<kav::testing::TempDir> dir_;
    kav::win::ManualClock clock_;
    std::shared_ptr<SoftwareDevice> device_;
    TexturePtr original_;
};

TEST_F(VideoClipTest, OddWidthShowsNoAlignmentColumnsAndNothingBeforeTheResume) {
    const std::pair<bool, bool> cases[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& [aspect, deinterlace] : cases) {
        TVideoTextureFFmpeg texture(clock_, {deinterlace, true});
        auto info = Info(70, 48);
        info.aspect_ratio = aspect;
        texture.Create(info);
        texture.Initialize();
        texture.set_original_Texture(original_);
        ASSERT_FALSE(texture.OpenMovie(File("odd.mp4"), nullptr));
        EXPECT_EQ(texture.PlayState(), 1);
        EXPECT_EQ(texture.videowidth(), 70);
        // The flat video is drawn without the planar surface.
        EXPECT_EQ(texture.SurfaceRender(), nullptr);
        EXPECT_FALSE(texture.start_play());
        EXPECT_EQ(texture.GetCurtexture(), original_);
        texture.resumemovie();
        ASSERT_TRUE(Eventually([&] { return texture.start_play(); }));
        ASSERT_EQ(texture.GetCurtexture(), texture.videotexture());
        ASSERT_TRUE(Eventually([&] { return texture.HandleEvents(); }));
        // Red left half, blue right half on every row: rows are read at their line size, the planes
        // are in their places and the columns past the picture never show.
        const auto pixels = Pixels(texture.videotexture());
        for (size_t i = 0; i < pixels.size(); ++i) {
            const size_t x = i % 70;
            if (x >= 30 && x < 40) continue;  // the edge between the halves is blended
            ASSERT_TRUE(Near(pixels[i], x < 30 ? 0xFF0000 : 0x0000FF, 40))
                << "aspect " << aspect << " deinterlace " << deinterlace << " pixel " << x << "," << i / 70
                << " is " << std::hex << pixels[i];
        }
        texture.StopMovie();
        EXPECT_FALSE(texture.FFPlayerrun());
    }
}

TEST_F(VideoClipTest, SideBySideEyesGoToTheirOutputs) {
    struct Case {
        int32_t output;
        bool swap;
        uint32_t rgb;
    };
    const Case cases[] = {{0, false, 0xFF0000}, {1, false, 0x0000FF}, {0, true, 0x0000FF}};
    for (const auto& c : cases) {
        TVideoTextureFFmpeg texture(clock_, {});
        auto info = Info(32, 32);
        info.stereo3d = true;
        info.stereo3doutput = c.output;
        info.stereo3dswap = c.swap;
        texture.Create(info);
        texture.Initialize();
        ASSERT_FALSE(texture.OpenMovie(File("sbs.mp4"), nullptr));
        EXPECT_EQ(texture.stereo().eyes().m_areaBrect, (Rect{32, 0, 64, 32}));
        texture.resumemovie();
        ASSERT_TRUE(Eventually([&] { return texture.HandleEvents(); }));
        ASSERT_GE(texture.stereo().queue().size(), 6u);
        const TexturePtr out = texture.GetCurtexture();
        ASSERT_EQ(out, texture.stereo().video_3DTexture());
        const auto pixels = Pixels(out);
        // The centre of the output, away from the linear filter's edge.
        EXPECT_TRUE(Near(pixels[16 * 32 + 16], c.rgb, 40))
            << c.output << " swap " << c.swap << ": " << std::hex << pixels[16 * 32 + 16];
        texture.StopMovie();
    }
}

TEST_F(VideoClipTest, PreloadMessageIsPostedOnceWhenAllowed) {
    // Given to the texture, or read from the settings store when it has no options of its own.
    struct Case {
        bool allowed;
        bool fromSettings;
    };
    const Case cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    auto& settings = kav::foundation::GlobalSettings();
    const bool saved = settings.Videoloadbefore;
    for (const auto& [allowed, fromSettings] : cases) {
        settings.Videoloadbefore = fromSettings ? allowed : !allowed;
        auto owned = fromSettings ? std::make_unique<TVideoTextureFFmpeg>(clock_)
                                  : std::make_unique<TVideoTextureFFmpeg>(
                                        clock_, TVideoTextureFFmpeg::Options{false, allowed});
        TVideoTextureFFmpeg& texture = *owned;
        auto info = Info(32, 32);
        info.needload = true;
        texture.Create(info);
        texture.Initialize();
        // A looping video never ends, so the polls see it pass its middle again and again.
        texture.loop = true;
        auto queue = std::make_shared<TThreadMessageQueue>();
        ASSERT_FALSE(texture.OpenMovie(File("odd.mp4"), queue));
        EXPECT_EQ(texture.middleposition(), texture.ADuration() / 2);
        texture.resumemovie();
        int messages = 0;
        int polls = 0;
        auto poll = [&] {
            EXPECT_FALSE(texture.HandleEvents());
            ++polls;
            while (auto m = queue->Peek()) {
                EXPECT_EQ(*m, (TThreadMessage{kPreloadNextVideoMessage, 0, 0}));
                ++messages;
            }
        };
        if (allowed) {
            ASSERT_TRUE(Eventually([&] {
                poll();
                return messages > 0;
            }));
        }
        // No further message for a while.
        kav::testing::StepUntil([] { return false; },
                                [&] {
                                    poll();
                                    std::this_thread::sleep_for(1ms);
                                },
                                200ms);
        EXPECT_EQ(messages, allowed ? 1 : 0) << polls << " from settings " << fromSettings;
        EXPECT_EQ(texture.sendload(), allowed);
        texture.StopMovie();
    }
    settings.Videoloadbefore = saved;
}

TEST_F(VideoClipTest, SoundPlaysAtTheElementVolume) {
    TVideoTextureFFmpeg texture(clock_, {});
    auto info = Info(32, 32);
    info.videohasaudio = true;
    texture.Create(info);
    texture.Initialize();
    texture.SetSoundVloumn(50);
    EXPECT_EQ(texture.PlayerAudioVolume(), -1);
    ASSERT_FALSE(texture.OpenMovie(File("sound.mp4"), nullptr));
    const std::pair<int32_t, int32_t> volumes[] = {{100, 128}, {50, 64}, {1, 1}};
    for (const auto& [volume, expected] : volumes) {
        texture.SetSoundVloumn(volume);
        EXPECT_EQ(texture.PlayerAudioVolume(), expected) << volume;
    }
    texture.resumemovie();
    ASSERT_TRUE(Eventually([&] { return texture.HandleEvents(); }));
    EXPECT_TRUE(texture.start_play());
    texture.StopMovie();
}

// While the decoder thread is held up writing a picture into the texture (here: the texture is
// locked), the area still gets its texture to draw at once: the play-window thread does not wait for
// the conversion of the next picture.
TEST_F(VideoClipTest, TextureIsAnsweredWhileAPictureIsBeingConverted) {
    TVideoTextureFFmpeg texture(clock_, {});
    texture.Create(Info(32, 32));
    texture.Initialize();
    texture.set_original_Texture(original_);
    ASSERT_FALSE(texture.OpenMovie(File("two-seconds.mp4"), nullptr));
    texture.resumemovie();
    ASSERT_TRUE(Eventually([&] { return texture.start_play(); }));
    const TexturePtr video = texture.videotexture();
    ASSERT_TRUE(video);
    std::atomic<bool> answered{false};
    TexturePtr answer;
    {
        LockedRect held = video->Lock();
        // A picture goes into the texture not shown, which is then shown; the one after it comes back
        // to this texture and waits for its lock while converting.
        std::this_thread::sleep_for(300ms);
        std::thread drawer([&] {
            answer = texture.GetCurtexture();
            answered = true;
        });
        const bool atOnce = Eventually([&] { return answered.load(); });
        held.Unlock();  // lets everything go on either way
        drawer.join();
        EXPECT_TRUE(atOnce);
    }
    // The texture shown: this one, or the one finished after it while this one waits to be written.
    EXPECT_TRUE(answer);
    texture.StopMovie();
}

// Pictures the area draws once each are kept and converted straight onto the frame; once a picture
// is drawn twice, the pictures after it are converted into the texture as they come. The frame shows
// each picture either way.
TEST_F(VideoClipTest, PicturesDrawnOnceAreKeptAndPicturesDrawnAgainAreConvertedAsTheyCome) {
    for (const bool scaled : {false, true}) {
        PicturesDrawnOnceOrAgain(scaled);
    }
}

// The same with pictures of the texture's size, or twice its size (which are scaled into it as they
// come, never kept).
void VideoClipTest::PicturesDrawnOnceOrAgain(bool scaled) {
    SCOPED_TRACE(scaled ? "scaled" : "at the texture's size");
    // Pictures of the clip's size (the picture shown is cut to it).
    constexpr int kW = 32, kH = 32;
    // The player's states: the texture's colour as it stands.
    device_->SetRenderStates(RenderStates::Player());
    TVideoTextureFFmpeg texture(clock_, {});
    texture.Create(scaled ? Info(kW / 2, kH / 2) : Info(kW, kH));
    texture.Initialize();
    ASSERT_FALSE(texture.OpenMovie(File("two-seconds.mp4"), nullptr));
    texture.resumemovie();
    ASSERT_TRUE(Eventually([&] { return texture.HandleEvents(); }));
    texture.TranstionsComplete = true;
    // Flat pictures of one colour each, handed to the texture as the player hands them.
    std::vector<uint8_t> planes[3] = {std::vector<uint8_t>(kW * kH), std::vector<uint8_t>(kW * kH / 4),
                                      std::vector<uint8_t>(kW * kH / 4)};
    const auto hand = [&](bool red) {
        std::fill(planes[0].begin(), planes[0].end(), static_cast<uint8_t>(red ? 81 : 41));
        std::fill(planes[1].begin(), planes[1].end(), static_cast<uint8_t>(red ? 90 : 240));
        std::fill(planes[2].begin(), planes[2].end(), static_cast<uint8_t>(red ? 240 : 110));
        TFXPicture picture;
        for (int p = 0; p < 3; ++p) {
            picture.data[p] = planes[p].data();
            picture.linesize[p] = p == 0 ? kW : kW / 2;
        }
        texture.OnPlayerFrameHook(picture, kPixFmtYuv420p, kW, kH, 0);
    };
    const auto kept = [&] {
        const TexturePtr shown = texture.videotexture();
        std::lock_guard lock(shown->surface().mutex());
        return shown->surface().deferredPicture() != nullptr;
    };
    const auto drawAndCheck = [&](bool red, const char* when) {
        device_->Clear({}, 0xFF000000u);
        ASSERT_EQ(texture.shazzam_DrawScene(), kOk) << when;
        const auto back = device_->GetRenderTarget();
        std::lock_guard lock(back->mutex());
        back->WriteDeferredFill();
        EXPECT_TRUE(Near(back->Row(kH / 4)[kW / 4], red ? 0xFF0000 : 0x0000FF, 40))
            << when << ": " << std::hex << back->Row(kH / 4)[kW / 4];
    };
    for (int picture = 0; picture < 4; ++picture) {
        hand(picture % 2 == 0);
        EXPECT_EQ(kept(), !scaled) << "picture " << picture << " drawn once";
        drawAndCheck(picture % 2 == 0, "drawn once");
    }
    bool convertedAsItCame = false;
    for (int picture = 0; picture < 4 && !convertedAsItCame; ++picture) {
        hand(picture % 2 == 0);
        convertedAsItCame = !kept();
        drawAndCheck(picture % 2 == 0, "drawn first");
        drawAndCheck(picture % 2 == 0, "drawn again");
    }
    EXPECT_TRUE(convertedAsItCame);
    texture.StopMovie();
}

// The colours shown are the studio-range BT.601 conversion, in real numbers, of the picture the clip
// holds (decoded apart by the ffmpeg command line), to a level: drawn straight onto the frame, and read
// from the texture.
TEST_F(VideoClipTest, ShownPixelsAreTheClipsColours) {
    constexpr int kW = 100, kH = 64;
    const std::string clip = File("colours.mp4");
    const auto raw = *dir_ / "colours.yuv";
    QProcess ffmpeg;
    ffmpeg.start("/usr/bin/ffmpeg",
                 {"-y", "-loglevel", "error", "-i", QString::fromStdString(clip), "-f", "rawvideo",
                  "-pix_fmt", "yuv420p", QString::fromStdString(raw.string())});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    ASSERT_EQ(ffmpeg.exitCode(), 0);
    const std::string planes = kav::testing::ReadFileText(raw);
    ASSERT_EQ(planes.size(), static_cast<size_t>(kW * kH * 3 / 2));
    const auto expected = [&](int x, int y) {
        const auto at = [&](size_t i) { return static_cast<int>(static_cast<uint8_t>(planes[i])); };
        const double l = (at(static_cast<size_t>(y) * kW + x) - 16) * 255.0 / 219.0;
        const size_t chroma = static_cast<size_t>(y / 2) * (kW / 2) + x / 2;
        const double cb = (at(kW * kH + chroma) - 128) * 255.0 / 224.0;
        const double cr = (at(kW * kH * 5 / 4 + chroma) - 128) * 255.0 / 224.0;
        const double rgb[3] = {l + 1.402 * cr, l - 1.772 * 0.114 / 0.587 * cb - 1.402 * 0.299 / 0.587 * cr,
                               l + 1.772 * cb};
        uint32_t pixel = 0;
        for (double c : rgb)
            pixel = pixel << 8 | static_cast<uint32_t>(std::lround(std::clamp(c, 0.0, 255.0)));
        return pixel;
    };
    const auto check = [&](const std::function<uint32_t(int, int)>& shown, const char* where) {
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const uint32_t got = shown(x, y);
                ASSERT_EQ(got >> 24, 0xFFu) << where << " " << x << "," << y;
                ASSERT_TRUE(Near(got, expected(x, y), 1))
                    << where << " " << x << "," << y << ": " << std::hex << got << " for " << expected(x, y);
            }
        }
    };
    device_->SetRenderStates(RenderStates::Player());
    TVideoTextureFFmpeg texture(clock_, {});
    texture.Create(Info(kW, kH));
    texture.Initialize();
    ASSERT_FALSE(texture.OpenMovie(clip, nullptr));
    texture.resumemovie();
    ASSERT_TRUE(Eventually([&] { return texture.HandleEvents(); }));
    ASSERT_TRUE(texture.start_play());
    texture.TranstionsComplete = true;
    device_->Clear({}, 0xFF000000u);
    ASSERT_EQ(texture.shazzam_DrawScene(), kOk);
    {
        const auto back = device_->GetRenderTarget();
        std::lock_guard lock(back->mutex());
        back->WriteDeferredFill();
        check([&](int x, int y) { return back->Row(y)[x]; }, "frame");
    }
    const auto pixels = Pixels(texture.videotexture());
    check([&](int x, int y) { return pixels[static_cast<size_t>(y) * kW + x]; }, "texture");
    texture.StopMovie();
}

// Pictures are handed on in order, each at its own time on the clock, however many are decoded before
// they are due: after a seek none from before its target comes, and after a pause the next one comes at
// the resume, the rest at their times from there.
TEST_F(VideoClipTest, PicturesComeInOrderAtTheirTimesAcrossASeekAndAPause) {
    using std::chrono::microseconds;
    TFXPlayer player(clock_);
    std::mutex lock;
    std::vector<std::pair<int64_t, microseconds>> shown;  // guarded by lock: pts and clock time
    std::atomic<bool> ended{false};
    player.OnState = [&](TPlayState state) {
        if (state == psEnd) ended = true;
    };
    player.OnFrameHook = [&](const TFXPicture&, int32_t, int32_t, int32_t, int64_t pts) {
        std::lock_guard guard(lock);
        shown.emplace_back(pts, std::chrono::duration_cast<microseconds>(clock_.Steady().time_since_epoch()));
        if (shown.size() == 6) player.Seek(2000000, sfBackward);
        if (shown.size() == 8) player.Pause();
    };
    // Ten pictures a second for 2.5 seconds.
    ASSERT_TRUE(player.TryOpen(File("two-seconds.mp4"), false));
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard guard(lock);
        return shown.size() == 8 && player.Paused();
    }));
    clock_.Advance(5s);
    player.Pause();
    ASSERT_TRUE(Eventually([&] { return ended.load(); }));
    player.Stop(true);
    // pts and time after the first picture, in milliseconds.
    const std::vector<std::pair<int64_t, int64_t>> expected = {
        {0, 0},      {100, 100},  {200, 200},   {300, 300},   {400, 400},   {500, 500},
        {2000, 500}, {2100, 600}, {2200, 5600}, {2300, 5700}, {2400, 5800},
    };
    std::lock_guard guard(lock);
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].first / 1000, expected[i].first) << "picture " << i;
        EXPECT_EQ((shown[i].second - shown[0].second).count() / 1000, expected[i].second) << "picture " << i;
    }
}

TEST_F(VideoClipTest, SeekCutsTheWaitForALatePicture) {
    using Steady = std::chrono::steady_clock;
    TFXPlayer player;  // the real clock: the player thread really waits
    std::mutex lock;
    std::vector<std::pair<int64_t, Steady::time_point>> shown;  // guarded by lock: pts and when
    player.OnFrameHook = [&](const TFXPicture&, int32_t, int32_t, int32_t, int64_t pts) {
        std::lock_guard guard(lock);
        shown.emplace_back(pts, Steady::now());
    };
    // A picture every 4 s; the seek comes while the player waits for the second one.
    ASSERT_TRUE(player.TryOpen(File("slow.mp4"), false));
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard guard(lock);
        return shown.size() == 1;
    }));
    const Steady::time_point seekAt = Steady::now();
    player.Seek(8000000, sfBackward);
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard guard(lock);
        return shown.size() == 2;
    }));
    player.Stop(true);
    std::lock_guard guard(lock);
    EXPECT_EQ(shown[0].first, 0);
    EXPECT_EQ(shown[1].first, 8000000);
    // Had the wait run its course, the seek would be taken about 4 s after the first picture.
    EXPECT_LT(shown[1].second - seekAt, 2s);
}

TEST_F(VideoClipTest, StreamThatChangesSizeIsRescaledToTheOpenedSize) {
    TVideoTextureFFmpeg texture(clock_, {});
    texture.Create(Info(64, 48));
    texture.Initialize();
    std::vector<std::pair<int32_t, int32_t>> sizes;
    ASSERT_FALSE(texture.OpenMovie(ResizingClip(), nullptr));
    ASSERT_EQ(texture.videowidth(), 64);
    texture.resumemovie();
    ASSERT_TRUE(Eventually([&] { return texture.HandleEvents(); }));
    EXPECT_EQ(texture.SurfaceRender(), nullptr);  // scaled straight into the texture
    const auto pixels = Pixels(texture.videotexture());
    for (size_t i = 0; i < pixels.size(); ++i)
        ASSERT_TRUE(Near(pixels[i], 0xFFFFFF)) << i;
    texture.StopMovie();
}

TEST_F(VideoClipTest, TimeRangePlaysOnlyItsPart) {
    TVideoTextureFFmpeg texture(clock_, {});
    auto info = Info(32, 32);
    info.timerange = true;
    info.timestart = "00:00:01";
    info.timeend = "00:00:02";
    texture.Create(info);
    texture.Initialize();
    ASSERT_FALSE(texture.OpenMovie(File("two-seconds.mp4"), nullptr));
    EXPECT_EQ(texture.middleposition(), 500000);
    EXPECT_EQ(texture.player()->StartTime, 1005000);
    EXPECT_EQ(texture.player()->PlayTime, 1000000);
    texture.resumemovie();
    ASSERT_TRUE(Eventually([&] { return texture.HandleEvents(); }));
    EXPECT_TRUE(texture.start_play());
    // The last picture shown lies inside the range (pictures every 100 ms).
    EXPECT_GE(texture.player()->CurrentPTS(), 1900000);
    EXPECT_LT(texture.player()->CurrentPTS(), 2005000);
    texture.StopMovie();
}

TEST_F(VideoClipTest, BadTimeRangeIsRefusedByTheOpen) {
    TVideoTextureFFmpeg texture(clock_, {});
    auto info = Info(32, 32);
    info.timerange = true;
    info.timestart = "1 minute";
    info.timeend = "00:00:02";
    texture.Create(info);
    texture.Initialize();
    EXPECT_THROW(texture.OpenMovie(File("two-seconds.mp4"), nullptr), std::invalid_argument);
}

TEST_F(VideoClipTest, UnreachableFileAndSilentStreamFailToOpen) {
    // A server that takes the connection and never answers: the read time-out ends the open.
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(server, 4), 0);
    socklen_t length = sizeof address;
    getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string silent = "tcp://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    const std::pair<std::string, bool> sources[] = {{(*dir_ / "missing.mp4").string(), false},
                                                    {silent, true}};
    for (const auto& [source, stream] : sources) {
        TVideoTextureFFmpeg texture(clock_, {});
        auto info = Info(16, 16);
        info.hasurl = stream;
        texture.Create(info);
        texture.Initialize();
        EXPECT_TRUE(texture.OpenMovie(source, nullptr)) << source;
        EXPECT_TRUE(texture.FFPlayer_error());
        EXPECT_EQ(texture.PlayState(), -1);
        ASSERT_TRUE(texture.player());
        // The silent stream was given up by the time-out, not refused.
        EXPECT_EQ(texture.player()->LastErrMsg().find("exit") != std::string::npos, stream)
            << texture.player()->LastErrMsg();
        texture.StopMovie();
    }
    close(server);
}

}  // namespace
}  // namespace kav::playcontrol

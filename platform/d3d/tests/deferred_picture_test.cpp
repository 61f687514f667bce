// A picture a surface keeps instead of its pixels: written in place of every pixel when the pixels are
// next read, dropped under a fill that covers it, and written straight into the target by a draw that
// lays the whole surface one to one at full alpha, the surface keeping it; any other draw first writes
// it into the surface. Every frame comes out as with the picture written at once.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "platform/d3d/surface.h"
#include "platform/d3d/tests/scene.h"

namespace kav::d3d::deferred_picture_test {

constexpr int kW = 640;
constexpr int kH = 420;
constexpr int kPictureW = 120;
constexpr int kPictureH = 90;

// The texel of the test picture; the unused byte varies, as a decoder's output may leave it.
uint32_t Texel(int x, int y) {
    return static_cast<uint32_t>(x * 2654435761u ^ y * 40503u);
}

// Writes the test picture and counts its writes.
class CountedPicture final : public DeferredPicture {
  public:
    void Write(uint8_t* rows, int pitch) override {
        ++writes;
        for (int y = 0; y < kPictureH; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(rows + static_cast<ptrdiff_t>(y) * pitch);
            for (int x = 0; x < kPictureW; ++x)
                row[x] = Texel(x, y) | 0xFF000000u;
        }
    }
    std::atomic<int> writes{0};
};

std::shared_ptr<Texture> PictureTexture(Device& device) {
    std::shared_ptr<Texture> t;
    device.CreateTexture(kPictureW, kPictureH, kUsageRenderTarget, Format::X8R8G8B8, Pool::Default, t);
    return t;
}

// Keeps `picture` for the texture, under its lock.
void Keep(Texture& texture, std::shared_ptr<CountedPicture> picture) {
    std::lock_guard lock(texture.surface().mutex());
    texture.surface().DeferPicture(std::move(picture));
}

std::vector<uint32_t> WrittenPixels(Surface& surface) {
    std::lock_guard lock(surface.mutex());
    surface.WriteDeferredFill();
    return std::vector<uint32_t>(surface.Row(0), surface.Row(0) + surface.width() * surface.height());
}

TEST(DeferredPicture, IsWrittenWhenThePixelsAreNextRead) {
    Surface surface(kPictureW, kPictureH, Format::X8R8G8B8, Pool::Default, kUsageRenderTarget, 1);
    auto picture = std::make_shared<CountedPicture>();
    {
        std::lock_guard lock(surface.mutex());
        surface.DeferPicture(picture);
        EXPECT_FALSE(surface.TakeFilledRect(Rect{0, 0, 10, 10})) << "a kept picture is no fill";
        PixelBytes other(surface.bytes().size());
        EXPECT_FALSE(surface.ExchangeBytes(other)) << "the pixels are not written yet";
    }
    EXPECT_EQ(picture->writes, 0);
    LockedRect locked = surface.Lock();
    EXPECT_EQ(picture->writes, 1);
    EXPECT_EQ(locked.Row(7)[9], Texel(9, 7) | 0xFF000000u);
    locked.Unlock();
    EXPECT_EQ(surface.deferredPicture(), nullptr);
    surface.Lock();
    EXPECT_EQ(picture->writes, 1) << "written once";
}

TEST(DeferredPicture, AFillOverItAllDropsItAndAFillOverPartIsWrittenOnIt) {
    for (const bool whole : {true, false}) {
        Surface surface(kPictureW, kPictureH, Format::X8R8G8B8, Pool::Default, kUsageRenderTarget, 1);
        auto picture = std::make_shared<CountedPicture>();
        const Rect fillRect = whole ? Rect{0, 0, kPictureW, kPictureH} : Rect{10, 10, 30, 20};
        {
            std::lock_guard lock(surface.mutex());
            surface.DeferPicture(picture);
            surface.DeferFill({fillRect, 0xFF112233u});
        }
        const std::vector<uint32_t> pixels = WrittenPixels(surface);
        EXPECT_EQ(picture->writes, whole ? 0 : 1) << "whole " << whole;
        EXPECT_EQ(pixels[15 * kPictureW + 15], 0xFF112233u) << "whole " << whole;
        EXPECT_EQ(pixels[50 * kPictureW + 60], whole ? 0xFF112233u : Texel(60, 50) | 0xFF000000u)
            << "whole " << whole;
    }
}

// Every draw of a texture that keeps a picture gives the frame of the same draw of the picture
// written at once; only the whole texture laid one to one at full alpha takes the picture straight
// into the target, the texture keeping it unwritten.
TEST(DeferredPicture, DrawsComeOutAsWithThePictureWrittenAtOnce) {
    struct Case {
        const char* name;
        float x0, y0, x1, y1;
        uint32_t diffuse;
        bool straight;
    };
    const Case cases[] = {
        {"one to one", 13, 21, 13 + kPictureW, 21 + kPictureH, 0xFFFFFFFFu, true},
        {"one to one at the corner", 0, 0, kPictureW, kPictureH, 0xFFFFFFFFu, true},
        {"half alpha", 13, 21, 13 + kPictureW, 21 + kPictureH, 0x80FFFFFFu, false},
        {"scaled", 13, 21, 13 + 2 * kPictureW, 21 + kPictureH, 0xFFFFFFFFu, false},
        {"cut by the target's edge", kW - 50, 21, kW - 50 + kPictureW, 21 + kPictureH, 0xFFFFFFFFu, false},
        {"between pixels", 13.5f, 21, 13.5f + kPictureW, 21 + kPictureH, 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) {
        for (const int threads : {1, 4}) {
            const auto frame = [&](bool kept, int& writes, bool& stillKept) {
                auto device = MakeDevice(kW, kH);
                device->SetDrawThreads(threads);
                auto texture = PictureTexture(*device);
                auto picture = std::make_shared<CountedPicture>();
                if (kept) {
                    Keep(*texture, picture);
                } else {
                    LockedRect locked = texture->surface().Lock();
                    picture->Write(locked.bits(), locked.pitch());
                }
                EXPECT_EQ(device->BeginScene(), kOk);
                device->Clear({}, 0x80204060u);
                EXPECT_EQ(
                    DrawQuad(*device, MakeBuffer(*device, TexturedQuad(c.x0, c.y0, c.x1, c.y1, c.diffuse)),
                             texture),
                    kOk);
                EXPECT_EQ(device->EndScene(), kOk);
                writes = picture->writes;
                {
                    std::lock_guard lock(texture->surface().mutex());
                    stillKept = texture->surface().deferredPicture() != nullptr;
                }
                return WrittenPixels(*device->GetRenderTarget());
            };
            int plainWrites = 0, keptWrites = 0;
            bool plainKept = false, stillKept = false;
            const std::vector<uint32_t> expected = frame(false, plainWrites, plainKept);
            const std::vector<uint32_t> drawn = frame(true, keptWrites, stillKept);
            EXPECT_TRUE(drawn == expected) << c.name << ", " << threads << " threads";
            EXPECT_EQ(keptWrites, 1) << c.name << ", " << threads << " threads";
            EXPECT_EQ(stillKept, c.straight) << c.name << ", " << threads << " threads";
        }
    }
}

// Drawn a second time, the picture is written into its texture and copied from there; both frames
// show it.
TEST(DeferredPicture, APictureDrawnAgainIsWrittenIntoItsSurface) {
    auto device = MakeDevice(kW, kH);
    auto texture = PictureTexture(*device);
    auto picture = std::make_shared<CountedPicture>();
    Keep(*texture, picture);
    const auto quad = MakeBuffer(*device, TexturedQuad(13, 21, 13 + kPictureW, 21 + kPictureH, 0xFFFFFFFFu));
    for (const int draw : {1, 2}) {
        device->Clear({}, 0xFF000000u);
        EXPECT_EQ(DrawQuad(*device, quad, texture), kOk);
        EXPECT_EQ(picture->writes, draw);
        const std::vector<uint32_t> frame = WrittenPixels(*device->GetRenderTarget());
        EXPECT_EQ(frame[(21 + 40) * kW + 13 + 50], Texel(50, 40) | 0xFF000000u) << "draw " << draw;
        EXPECT_EQ(frame[20 * kW + 13], 0xFF000000u) << "draw " << draw;
    }
    std::lock_guard lock(texture->surface().mutex());
    EXPECT_EQ(texture->surface().deferredPicture(), nullptr);
}

}  // namespace kav::d3d::deferred_picture_test

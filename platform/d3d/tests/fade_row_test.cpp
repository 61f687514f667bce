// The one-pass fade row gives, byte for byte, what the pixel library gives for the three steps it
// replaces (the outgoing picture copied into a scratch row at 255 - k, the incoming one added at k,
// the mix copied or laid over the target at the effect's alpha), for translucent, opaque and
// out-of-range pixels, opaque and translucent targets, every rounding corner of k and alpha, and rows
// whose length is not a multiple of the vector step.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/d3d/fade_row.h"
#include "platform/d3d/row_compositor.h"
#include "platform/d3d/surface.h"

namespace kav::d3d {
namespace {

constexpr int kWidth = 37;

Surface Row(Format format) {
    return Surface(kWidth, 1, format, Pool::SystemMem, kUsageNone, 0);
}

// Premultiplied pixels of every kind, with a few whose channels pass their alpha.
void FillRandom(Surface& s, std::mt19937& random) {
    for (int x = 0; x < s.width(); ++x) {
        const uint32_t a = x % 7 == 0 ? 255 : (x % 11 == 0 ? 0 : random() % 256);
        auto channel = [&] { return x % 13 == 5 ? random() % 256 : (a == 0 ? 0 : random() % (a + 1)); };
        s.Row(0)[x] = a << 24 | channel() << 16 | channel() << 8 | channel();
    }
}

// The three library steps.
void Reference(const FadeRow& f, const Surface& in, const Surface& out, Surface& target) {
    Surface scratch = Row(Format::A8R8G8B8);
    {
        RowCompositor outgoing(scratch, out, RowOp::Copy, false, f.outgoingAlpha != 0);
        outgoing.Draw(0, 0, 0, 0, kWidth, 255 - f.k);
    }
    {
        RowCompositor incoming(scratch, in, RowOp::Add, false, false);
        incoming.Draw(0, 0, 0, 0, kWidth, f.k);
    }
    RowCompositor mixed(target, scratch, f.over ? RowOp::Over : RowOp::Copy, f.opaqueTarget, false);
    mixed.Draw(0, 0, 0, 0, kWidth, f.alpha);
}

TEST(FadeRowTest, MatchesTheLibrarysThreeStepsByteForByte) {
    std::mt19937 random(7);
    const uint32_t levels[] = {0, 1, 127, 128, 200, 254, 255};
    int checked = 0;
    for (const bool over : {false, true}) {
        for (const bool opaqueTarget : {false, true}) {
            for (const Format inFormat : {Format::A8R8G8B8, Format::X8R8G8B8}) {
                for (const bool opaqueOut : {false, true}) {
                    for (const uint32_t k : levels) {
                        for (const uint32_t alpha : levels) {
                            Surface in = Row(inFormat), out = Row(Format::A8R8G8B8);
                            Surface target = Row(opaqueTarget ? Format::X8R8G8B8 : Format::A8R8G8B8);
                            FillRandom(in, random);
                            FillRandom(out, random);
                            FillRandom(target, random);
                            Surface expected = Row(target.format());
                            for (int x = 0; x < kWidth; ++x)
                                expected.Row(0)[x] = target.Row(0)[x];
                            FadeRow f;
                            f.k = k;
                            f.alpha = alpha;
                            f.incomingAlpha = inFormat == Format::X8R8G8B8 ? 0xFF000000u : 0u;
                            f.outgoingAlpha = opaqueOut ? 0xFF000000u : 0u;
                            f.over = over;
                            f.opaqueTarget = opaqueTarget;
                            Reference(f, in, out, expected);
                            DrawFadeRow(f, in.Row(0), out.Row(0), target.Row(0), kWidth);
                            for (int x = 0; x < kWidth; ++x) {
                                ASSERT_EQ(target.Row(0)[x], expected.Row(0)[x])
                                    << "x " << x << " k " << k << " alpha " << alpha << " over " << over
                                    << " opaque target " << opaqueTarget << " opaque out " << opaqueOut;
                            }
                            ++checked;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(checked, 2 * 2 * 2 * 2 * 7 * 7);
}

}  // namespace
}  // namespace kav::d3d

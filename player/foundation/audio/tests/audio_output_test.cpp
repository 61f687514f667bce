/*
 * Checks the resampler against a constant mono signal whose output length and level can be worked
 * out by hand, and the SDL output by the byte count of its queue. The decoder context and frames
 * are filled in by hand, so no media file or codec is involved. Both classes are also tried
 * without being opened.
 */
#include "player/foundation/audio/audio_output.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cmath>
#include <vector>

namespace kav::foundation {
namespace {

struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

// A decoder description of mono 16-bit audio at `rate`.
AVCodecContext* MonoS16(int rate) {
    // No codec is attached or opened; only the three fields that the resampler's Open reads are
    // set. The caller frees the context.
    AVCodecContext* ctx = avcodec_alloc_context3(nullptr);
    ctx->sample_fmt = AV_SAMPLE_FMT_S16;
    ctx->sample_rate = rate;
    av_channel_layout_default(&ctx->ch_layout, 1);
    return ctx;
}

TEST(AudioResampler, MonoBecomesStereoAtTheOutputRate) {
    AVCodecContext* ctx = MonoS16(22050);
    AudioResampler resampler;
    ASSERT_TRUE(resampler.Open(*ctx));
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    frame->format = AV_SAMPLE_FMT_S16;
    frame->sample_rate = 22050;
    av_channel_layout_default(&frame->ch_layout, 1);
    frame->nb_samples = 2205;  // 0.1 s
    // The buffer's size comes from the format, layout and sample count, so these must be set
    // first.
    ASSERT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
    auto* samples = reinterpret_cast<int16_t*>(frame->data[0]);
    for (int i = 0; i < frame->nb_samples; ++i)
        samples[i] = 16384;  // half scale
    size_t total = 0;
    float last = 0;
    // The same frame is fed repeatedly so that the filter's start-up has passed and the last
    // sample shows the steady level.
    for (int pass = 0; pass < 5; ++pass) {
        auto out = resampler.Convert(*frame);
        ASSERT_EQ(out.size() % 2, 0u);
        total += out.size() / 2;
        if (out.size() >= 2) {
            last = out[out.size() - 2];
            EXPECT_FLOAT_EQ(out[out.size() - 2], out[out.size() - 1])
                << "both channels carry the mono signal";
        }
    }
    // Five tenths of a second at 44.1 kHz, less what the filter still holds.
    EXPECT_NEAR(static_cast<double>(total), 5 * 4410.0, 64.0);
    // A mono centre channel goes to both sides at -3 dB: 0.5 / sqrt(2).
    EXPECT_NEAR(last, 0.5f / std::sqrt(2.0f), 0.01f);
    avcodec_free_context(&ctx);
}

TEST(AudioResampler, UnopenedGivesNothing) {
    AudioResampler resampler;
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    EXPECT_TRUE(resampler.Convert(*frame).empty());
}

TEST(AudioOutput, QueuesClearsAndReportsItsBacklog) {
    AudioOutput out;  // SDL's dummy driver in tests
    ASSERT_TRUE(out.Open());
    // A paused device takes nothing from the queue, so the byte count stays exact: 8820 floats of
    // 4 bytes make 35280.
    out.Pause(true);
    std::vector<float> tone(2 * 4410, 0.25f);
    out.Queue(tone, 64);
    EXPECT_EQ(out.QueuedBytes(), tone.size() * sizeof(float));
    out.Clear();
    EXPECT_EQ(out.QueuedBytes(), 0u);
    // Without Open there is no device, so Queue drops the samples and the backlog reads zero.
    AudioOutput closed;
    closed.Queue(tone, 128);
    EXPECT_EQ(closed.QueuedBytes(), 0u);
}

}  // namespace
}  // namespace kav::foundation

/*
 * Plays the audio of one file on a background thread and posts a message to a window when the
 * piece has been heard to its end. Opening happens on the caller's thread; the loop then moves
 * packets through decoder, resampler and tempo stage into the device queue. Callers steer it
 * through shared flags, a pending seek position and a volume, while a mutex guards the player
 * pointer. The thread is joined before its player is replaced or freed.
 */
#include "player/foundation/music/ffplay_music.h"

#include <soundtouch/SoundTouch.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <vector>

#include "player/foundation/audio/audio_output.h"

namespace kav::foundation {
namespace {

using namespace std::chrono_literals;

// How much decoded audio may wait in the device queue: a quarter of a second.
constexpr uint32_t kQueueLimit = kAudioOutRate * kAudioOutFrameBytes / 4;

// FFmpeg's close and free functions take the address of a pointer and null it, so each deleter
// hands over its own parameter.
struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

}  // namespace

// Everything one open file needs. `seekTo` holds a request in microseconds from mediaseek until
// the loop takes it; -1 means none.
struct TffplayMusic::Player {
    std::unique_ptr<AVFormatContext, FormatCloser> format;
    std::unique_ptr<AVCodecContext, CodecCloser> decoder;
    AudioResampler resampler;
    int stream = -1;
    soundtouch::SoundTouch tempo;
    AudioOutput output;
    std::atomic<int64_t> seekTo{-1};

    // Opens the file's audio stream and the audio device; false when either fails.
    bool Open(const std::string& file) {
        AVFormatContext* raw = nullptr;
        if (avformat_open_input(&raw, file.c_str(), nullptr, nullptr) < 0) return false;
        format.reset(raw);
        if (avformat_find_stream_info(format.get(), nullptr) < 0) return false;
        const AVCodec* codec = nullptr;
        stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        if (stream < 0 || codec == nullptr) return false;
        decoder.reset(avcodec_alloc_context3(codec));
        if (!decoder || avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar) < 0 ||
            avcodec_open2(decoder.get(), codec, nullptr) < 0) {
            return false;
        }
        if (!resampler.Open(*decoder)) return false;
        tempo.setSampleRate(kAudioOutRate);
        tempo.setChannels(kAudioOutChannels);
        tempo.setTempo(1.0);  // normal speed
        return output.Open();
    }

    // Moves the tempo stage's output into the device queue at `volume` (0..128).
    void Drain(int volume) {
        // SoundTouch counts one sample per channel set, so the buffer holds 4096 times the channel
        // count and `got` is multiplied back. The loop ends when nothing is ready.
        std::vector<float> samples(4096 * kAudioOutChannels);
        while (unsigned got = tempo.receiveSamples(samples.data(), 4096)) {
            output.Queue(std::span(samples.data(), got * kAudioOutChannels), volume);
        }
    }

    // Converts one decoded frame and feeds it to the tempo stage.
    void Feed(const AVFrame* frame) {
        auto converted = resampler.Convert(*frame);
        if (!converted.empty())
            tempo.putSamples(converted.data(), static_cast<unsigned>(converted.size() / kAudioOutChannels));
    }
};

TffplayMusic::TffplayMusic(int32_t showstyle, win::WindowHandle mainHandle, win::Clock& clock)
    : FShowstyle(showstyle), fmainhandle(mainHandle), clock_(clock) {}

// After a natural end the run flag is down but the thread is still joinable, so both are checked.
TffplayMusic::~TffplayMusic() {
    if (FFPlayerrun || thread_.joinable()) musicstop();
}

void TffplayMusic::SetVloumn(int32_t value) {
    // Maps 0..100 to 0..128 with integer division: 50 gives 64, 33 gives 42, and 150 is first
    // clamped to 100 and gives 128.
    FVolue = std::clamp(value, 0, 100);
    if (FFPlayerrun) playerVolume_ = FVolue * 128 / 100;
}

// Starts FMusicfilename from the beginning. A previous thread is joined first, because it still
// uses the old player.
bool TffplayMusic::musicplay() {
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
    FFPlayer_stop = false;
    paused_ = false;
    auto player = std::make_unique<Player>();
    if (!player->Open(FMusicfilename)) {
        // The open failed: nothing plays.
        FFPlayer_stop = true;
        FFPlayerrun = false;
        return false;
    }
    int64_t duration = player->format->duration;
    FDuration = duration == AV_NOPTS_VALUE ? 0 : duration;
    {
        // The player must be in place before the thread starts, since PlayLoop fetches the pointer
        // once.
        std::lock_guard lock(playerMutex_);
        player_ = std::move(player);
    }
    FFPlayerrun = true;
    thread_ = std::jthread([this](std::stop_token stop) { PlayLoop(stop); });
    return true;
}

// Toggles: a second call resumes. Without a player it does nothing.
void TffplayMusic::musicpause() {
    std::lock_guard lock(playerMutex_);
    if (!player_) return;
    paused_ = !paused_;
    player_->output.Pause(paused_);
}

void TffplayMusic::musicresume() {
    if (paused_) musicpause();
}

// Negative positions become 0, because a negative value means that no seek is pending.
void TffplayMusic::mediaseek(int64_t position) {
    std::lock_guard lock(playerMutex_);
    if (player_ && FFPlayerrun) player_->seekTo = std::max<int64_t>(0, position);
}

// Also clears the file name, so a new one must be set before the next musicplay.
void TffplayMusic::musicstop() {
    FFPlayerrun = false;
    FMusicfilename.clear();
    // The mutex is not held while joining: PlayLoop takes it at its start, and the two would wait
    // for each other.
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
    std::lock_guard lock(playerMutex_);
    player_.reset();
    FFPlayer_stop = true;
    paused_ = false;
}

// Runs on the playback thread, which cannot join itself; musicplay, musicstop or the destructor
// does that later.
void TffplayMusic::OnEnd() {
    FFPlayerrun = false;
    FFPlayer_stop = true;
    win::PostMessage(fmainhandle, kMsgMusicPieceEnded, static_cast<win::WParam>(FShowstyle.load()), 0);
}

void TffplayMusic::PlayLoop(std::stop_token stop) {
    Player* p = nullptr;
    {
        std::lock_guard lock(playerMutex_);
        // The bare pointer stays valid without the lock, as the player is replaced or freed only
        // after this thread is joined.
        p = player_.get();
    }
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    bool inputEnded = false;
    while (!stop.stop_requested()) {
        // Pausing is checked before seeking, so a seek made during a pause takes effect on
        // resuming.
        if (paused_) {
            clock_.SleepFor(10ms, stop);
            continue;
        }
        // Taking the request and resetting it is one atomic step. Decoder, tempo stage and device
        // queue are then emptied so that no old sound follows the jump, and reading resumes even
        // if the end had been reached.
        int64_t seek = p->seekTo.exchange(-1);
        if (seek >= 0) {
            av_seek_frame(p->format.get(), -1, seek, AVSEEK_FLAG_BACKWARD);
            avcodec_flush_buffers(p->decoder.get());
            p->tempo.clear();
            p->output.Clear();
            inputEnded = false;
        }
        if (p->output.QueuedBytes() > kQueueLimit) {
            clock_.SleepFor(10ms, stop);
            continue;
        }
        if (inputEnded) {
            // Everything is queued: the piece ends when the device has played it.
            if (p->output.QueuedBytes() == 0) {
                OnEnd();
                return;
            }
            clock_.SleepFor(10ms, stop);
            continue;
        }
        int read = av_read_frame(p->format.get(), packet.get());
        // Any read error counts as the end of the input. The null packet makes the decoder release
        // the frames it still holds.
        if (read < 0) {
            avcodec_send_packet(p->decoder.get(), nullptr);  // drain the decoder
        } else if (packet->stream_index != p->stream) {
            av_packet_unref(packet.get());
            continue;
        } else {
            avcodec_send_packet(p->decoder.get(), packet.get());
            av_packet_unref(packet.get());
        }
        while (avcodec_receive_frame(p->decoder.get(), frame.get()) == 0) {
            p->Feed(frame.get());
            av_frame_unref(frame.get());
        }
        if (read < 0) {
            // Pushes out the samples the tempo stage holds back, so the Drain below queues the
            // tail too.
            p->tempo.flush();
            inputEnded = true;
        }
        p->Drain(playerVolume_);
    }
}

// The volume comes after musicplay because SetVloumn passes it to the playback only while the run
// flag is set.
void PlayBackgroundMusic(TffplayMusic* player, const std::string& file, int32_t volume) {
    if (player == nullptr) return;
    player->SetMusicfilename(file);
    player->musicplay();
    player->SetVloumn(volume);
}

void PauseBackgroundMusic(TffplayMusic* player) {
    if (player != nullptr) player->musicpause();
}

void ResumeBackgroundMusic(TffplayMusic* player) {
    if (player != nullptr) player->musicresume();
}

void StopBackgroundMusic(TffplayMusic* player) {
    if (player != nullptr) player->musicstop();
}

}  // namespace kav::foundation

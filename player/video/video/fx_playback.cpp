/*
 * Runs one play as a loop that on each pass serves a pending seek, pause or end first, then either
 * shows the oldest decoded picture or reads and decodes another packet. Pictures go from the
 * decoder through Convert into a queue, and leave it through Present, which waits for their time
 * before Publish raises the events. The filling_ flag switches the loop between building the queue
 * up and emptying it. The control mutex is released for seeking, for each sleep and for
 * publishing, so other threads can pause or seek meanwhile.
 */
#include "player/video/video/fx_playback.h"

#include <algorithm>
#include <cstdlib>

namespace kav::playcontrol {

using namespace std::chrono_literals;

namespace {

// Pictures decoded ahead hold at most about this much memory (a few full-HD pictures, one 4K picture).
constexpr size_t kAheadBytes = size_t{20} << 20;
constexpr size_t kMostAhead = 6;

}  // namespace

// A 1920x1080 picture with unpadded lines takes 3,110,400 bytes, so 20 MiB holds 6; at 3840x2160
// it takes 12,441,600 and only 1 fits. A picture larger than the whole budget divides to 0 and is
// raised to 1, as the queue could otherwise never fill.
size_t TFXPlayer::Playback::PicturesAheadFor(size_t bytes) {
    return bytes == 0 ? 1 : std::clamp<size_t>(kAheadBytes / bytes, 1, kMostAhead);
}

TFXPlayer::Playback::Playback(TFXPlayer& player, Media& media, std::stop_token stop)
    : player_(player),
      media_(media),
      stop_(std::move(stop)),
      rangeEnd_(player.PlayTime > 0 ? player.StartTime + player.PlayTime : -1),
      packet_(av_packet_alloc()),
      frame_(av_frame_alloc()) {}

void TFXPlayer::Playback::Run() {
    kav::win::Clock& clock = player_.clock_;
    while (!stop_.stop_requested()) {
        if (TakeControl()) continue;
        SetSound(false);
        // After the end of the input nothing is left to decode, so the remaining pictures are
        // shown whatever filling_ says.
        if (!waiting_.empty() && (inputEnded_ || ShowBeforeDecoding())) {
            ShowOldest();
            continue;
        }
        if (inputEnded_) {
            Finish();
            continue;
        }
        const auto started = clock.Steady();
        const Read read = ReadPacket();
        if (read == Read::Stopped) break;
        if (read == Read::Consumed) continue;
        const size_t before = waiting_.size();
        DecodePictures();
        if (waiting_.size() > before) {
            // A slow decode counts at once and fades by an eighth with each quicker one: after a
            // 16 ms peak the value is 14 ms, then 12.25 ms. The time includes the read, as a slow
            // input delays the next picture just as much.
            decodeTime_ = std::max<kav::win::Clock::Duration>(clock.Steady() - started, decodeTime_ * 7 / 8);
        }
        if (ahead_ > 0 && waiting_.size() >= ahead_) filling_ = false;
        // Set only after DecodePictures, so the pictures drained from the decoder are already
        // queued when the loop turns to emptying the queue.
        if (read == Read::End) inputEnded_ = true;
    }
    waiting_.clear();
    SetSound(true);
}

bool TFXPlayer::Playback::ShowBeforeDecoding() {
    if (!filling_) return true;
    // UntilDue needs control_ held. With decodeTime_ at 8 ms, a picture due within 16 ms is shown
    // before the next decode starts.
    std::lock_guard lock(player_.control_);
    // Twice the last decodes' time, as the next picture may take longer than those before it.
    return UntilDue(waiting_.front().pts) <= 2 * decodeTime_;
}

bool TFXPlayer::Playback::ShowOldest() {
    Waiting oldest = std::move(waiting_.front());
    waiting_.pop_front();
    // Once down to one, the next ones are decoded back to back.
    if (waiting_.size() <= 1) filling_ = true;
    if (Present(*oldest.picture, oldest.pts)) return true;
    // Present refused because of a stop, a seek or the end of the play range, so the pictures
    // still queued no longer belong on screen.
    waiting_.clear();
    filling_ = true;
    return false;
}

bool TFXPlayer::Playback::TakeControl() {
    std::unique_lock lock(player_.control_);
    if (player_.seekPending_) {
        const int64_t target = player_.seekTarget_;
        const bool backward = player_.seekBackward_;
        player_.seekPending_ = false;
        // seekPending_ is already cleared here, so a Seek that arrives while SeekTo works sets it
        // again and is served on the next pass.
        lock.unlock();
        media_.SeekTo(target, backward);
        waiting_.clear();
        filling_ = true;
        inputEnded_ = false;
        // A backward seek to 10 s may land on a key frame at 8 s; what lies between must be
        // decoded but is held back until the target.
        dropBefore_ = target;
        anchored_ = false;
        return true;
    }
    if (player_.paused_ || player_.ended_) {
        SetSound(true);
        player_.wake_.wait(lock, stop_,
                           [&] { return (!player_.paused_ && !player_.ended_) || player_.seekPending_; });
        // Dropping the anchor keeps the paused time out of the timing; the next picture sets a new
        // one.
        anchored_ = false;
        return true;
    }
    return false;
}

TFXPlayer::Playback::Read TFXPlayer::Playback::ReadPacket() {
    media_.interrupt.Arm();
    const int read = av_read_frame(media_.format.get(), packet_.get());
    // FFmpeg gives AVERROR_EXIT when the interrupt callback cuts a call off, so a timed-out read
    // also ends the play instead of passing for the end of the input.
    if (read == AVERROR_EXIT || (read < 0 && stop_.stop_requested())) return Read::Stopped;
    if (read < 0) {
        // A null packet puts the decoder into draining, and the DecodePictures call that follows
        // in Run collects the pictures it still held.
        avcodec_send_packet(media_.video.get(), nullptr);
        return Read::End;
    }
    Read result = Read::Consumed;
    if (packet_->stream_index == media_.audioStream && media_.audio) {
        DecodeSound();
    } else if (packet_->stream_index == media_.videoStream) {
        avcodec_send_packet(media_.video.get(), packet_.get());
        result = Read::Video;
    }
    av_packet_unref(packet_.get());
    return result;
}

void TFXPlayer::Playback::DecodeSound() {
    if (avcodec_send_packet(media_.audio.get(), packet_.get()) < 0) return;
    while (avcodec_receive_frame(media_.audio.get(), frame_.get()) == 0) {
        if (dropBefore_ < 0 || media_.PtsOf(*frame_, media_.audioStream) >= dropBefore_) {
            media_.QueueSound(frame_.get(), player_.audioVolume_);
        }
        av_frame_unref(frame_.get());
    }
}

void TFXPlayer::Playback::DecodePictures() {
    while (avcodec_receive_frame(media_.video.get(), frame_.get()) == 0) {
        const int64_t pts = media_.PtsOf(*frame_, media_.videoStream);
        // A filter chain may give no picture or several for one decoded frame; each is queued with
        // that frame's timestamp.
        media_.Convert(player_.VideoFilters, frame_.get(), [&](const AVFrame& picture) {
            // The picture's buffers are counted: the decoder and the converter take others meanwhile.
            FramePtr held(av_frame_clone(&picture));
            if (!held) return;
            if (ahead_ == 0) {
                size_t bytes = 0;
                for (int plane = 0; plane < 3 && picture.data[plane] != nullptr; ++plane) {
                    // The chroma planes have half the rows, rounded up: 540 for a height of 1080,
                    // 541 for 1081. Line sizes can be negative for pictures stored bottom-up,
                    // hence the absolute value.
                    const int rows = plane == 0 ? picture.height : (picture.height + 1) / 2;
                    bytes +=
                        static_cast<size_t>(std::abs(picture.linesize[plane])) * static_cast<size_t>(rows);
                }
                ahead_ = PicturesAheadFor(bytes);
            }
            waiting_.push_back(Waiting{std::move(held), pts});
        });
        av_frame_unref(frame_.get());
    }
}

bool TFXPlayer::Playback::Present(const AVFrame& picture, int64_t pts) {
    // A dropped picture returns true so that the queue carries on. One without a timestamp is not
    // dropped, and ends the dropping.
    if (dropBefore_ >= 0 && pts >= 0 && pts < dropBefore_) return true;
    dropBefore_ = -1;
    if (rangeEnd_ >= 0 && pts >= rangeEnd_) {
        Finish();
        return false;
    }
    if (pts >= 0 && !WaitUntilDue(pts)) return false;
    Publish(picture, pts);
    return true;
}

// By the clock, a picture 40 ms after the anchor picture has 25 ms left once 15 ms have passed. By
// the sound, it is the distance from the position now heard. A late picture gives zero, never a
// negative wait.
kav::win::Clock::Duration TFXPlayer::Playback::UntilDue(int64_t pts) {
    if (!anchored_ || pts < 0) return {};
    const auto now = player_.clock_.Steady();
    kav::win::Clock::Duration wait{};
    const bool followSound = player_.SyncType == stAudio && media_.sound.IsOpen();
    if (const auto heard = followSound ? media_.AudioClock() : std::nullopt) {
        // The picture follows the sound; its own time continues from there if the sound stops.
        anchor_ = now;
        anchorPts_ = *heard;
        wait = std::chrono::microseconds(pts - *heard);
    } else {
        wait = anchor_ + std::chrono::microseconds(pts - anchorPts_) - now;
    }
    return std::max(wait, kav::win::Clock::Duration::zero());
}

bool TFXPlayer::Playback::WaitUntilDue(int64_t pts) {
    kav::win::Clock& clock = player_.clock_;
    std::unique_lock lock(player_.control_);
    if (!anchored_) {
        anchored_ = true;
        anchor_ = clock.Steady();
        anchorPts_ = pts;
    }
    while (!stop_.stop_requested() && !player_.seekPending_ && !player_.paused_) {
        const kav::win::Clock::Duration wait = UntilDue(pts);
        if (wait <= kav::win::Clock::Duration::zero()) break;
        lock.unlock();
        // Short slices without the lock let a pause or seek be noticed within about 20 ms, and the
        // sound's position is read afresh each time.
        clock.SleepFor(std::min<kav::win::Clock::Duration>(wait, 20ms), stop_);
        lock.lock();
    }
    if (stop_.stop_requested() || player_.seekPending_) return false;
    if (player_.paused_) {
        // The picture waits for the resume; its time counts from then.
        player_.wake_.wait(lock, stop_, [&] { return !player_.paused_ || player_.seekPending_; });
        anchored_ = false;
        if (stop_.stop_requested() || player_.seekPending_) return false;
    }
    return true;
}

void TFXPlayer::Playback::Publish(const AVFrame& picture, int64_t pts) {
    if (pts >= 0) player_.currentPts_ = pts;
    // Held across both events, so UnhookEvents cannot clear a handler from another thread while it
    // runs.
    std::lock_guard events(player_.events_);
    if (player_.FrameHook && player_.OnFrameHook) {
        TFXPicture p;
        for (int i = 0; i < 3; ++i) {
            p.data[i] = picture.data[i];
            p.linesize[i] = picture.linesize[i];
        }
        // A picture in counted buffers stays as it is while a reference is held: the decoder and the
        // converter take other buffers meanwhile, so whoever keeps the picture need not copy it.
        if (picture.buf[0] != nullptr) {
            // If the clone fails, owner stays empty and the planes are valid during the hook only.
            if (AVFrame* held = av_frame_clone(&picture)) {
                p.owner = std::shared_ptr<const void>(held, [](const void* frame) {
                    auto* owned = static_cast<AVFrame*>(const_cast<void*>(frame));
                    av_frame_free(&owned);
                });
            }
        }
        player_.OnFrameHook(p, kPixFmtYuv420p, picture.width, picture.height, pts);
    }
    if (pts > 0 && player_.OnPosition) player_.OnPosition(pts);
}

void TFXPlayer::Playback::SetSound(bool pause) {
    if (media_.sound.IsOpen() && pause != soundPaused_) {
        media_.sound.Pause(pause);
        soundPaused_ = pause;
    }
}

// Must be called without control_ held, as DoSetState locks it. The state check keeps psEnd from
// being raised twice in a row.
void TFXPlayer::Playback::Finish() {
    SetSound(true);
    if (player_.state_ != psEnd) player_.DoSetState(psEnd);
}

}  // namespace kav::playcontrol

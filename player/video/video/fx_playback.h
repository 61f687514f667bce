#pragma once
// One play of an open input on the media player's thread: reads and decodes, times each picture on the
// clock (or by the sound the device plays), hands it to the frame hook and follows pause, seek, the
// end of the input or of the play range, and stop.
//
// Pictures are decoded a few at a time, back to back, and then handed on one by one at their times: a
// decoder that starts again after each picture's wait finds its tables and pictures gone from the
// processor's caches (the display's conversion ran in between) and spends more time on each. A picture
// that falls due while others are being decoded is handed on at once, between two of them.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <stop_token>

#include "player/video/video/fx_media.h"
#include "player/video/video/fx_player.h"

namespace kav::playcontrol {

class TFXPlayer::Playback {
  public:
    Playback(TFXPlayer& player, Media& media, std::stop_token stop);
    // Plays until the player stops or the input can no longer be read; the sound is paused at the end.
    void Run();

  private:
    // What one read from the input gave.
    enum class Read {
        Stopped,   // the player is stopping, or a read was cut off
        Consumed,  // a packet of sound or of another stream, dealt with
        Video,     // a packet of the picture stream went to its decoder
        End,       // the input has ended; the picture decoder is draining
    };

    // Applies a pending seek or waits out a pause or the end; true when it did either.
    bool TakeControl();
    Read ReadPacket();
    void DecodeSound();
    void DecodePictures();
    // Decoded pictures waiting for their times, oldest first.
    struct Waiting {
        FramePtr picture;
        int64_t pts = -1;
    };
    // How many pictures of `bytes` bytes are decoded before they are handed on (at least one).
    static size_t PicturesAheadFor(size_t bytes);
    // Whether the oldest waiting picture is handed on before anything more is decoded: the pictures
    // are not being decoded ahead, or the next decode might not be done before it falls due.
    bool ShowBeforeDecoding();
    // Hands on the oldest waiting picture at its time; false when the player must stop showing
    // pictures, and then none waits any more.
    bool ShowOldest();
    // How long until a picture is due on the clock; zero when due (or when nothing is timed yet: the
    // first picture after an open, a seek or a pause sets the time). control_ held.
    kav::win::Clock::Duration UntilDue(int64_t pts);
    // Shows one converted picture at its time; false when the player must stop showing pictures.
    bool Present(const AVFrame& picture, int64_t pts);
    // Waits on the clock until the picture is due; false when a stop or a seek cut the wait.
    bool WaitUntilDue(int64_t pts);
    void Publish(const AVFrame& picture, int64_t pts);
    void SetSound(bool pause);
    void Finish();

    TFXPlayer& player_;
    Media& media_;
    std::stop_token stop_;
    const int64_t rangeEnd_;  // microseconds where the play range ends; -1 for the input's end
    PacketPtr packet_;
    FramePtr frame_;
    bool inputEnded_ = false;
    std::deque<Waiting> waiting_;
    size_t ahead_ = 0;     // pictures decoded before they are handed on; 0 until the first picture
    bool filling_ = true;  // decoding pictures ahead, until `ahead_` wait
    kav::win::Clock::Duration decodeTime_{};  // the longest a picture took to decode of late, fading

    int64_t dropBefore_ = -1;  // pictures before a seek target are decoded but not shown
    // The frame timing: picture `anchorPts_` was due at `anchor_` on the clock.
    bool anchored_ = false;
    std::chrono::steady_clock::time_point anchor_{};
    int64_t anchorPts_ = 0;
    bool soundPaused_ = true;
};

}  // namespace kav::playcontrol

#pragma once
// One play of an open input on the media player's thread: reads and decodes, times each picture on the
// clock (or by the sound the device plays), hands it to the frame hook and follows pause, seek, the
// end of the input or of the play range, and stop.
#include <chrono>
#include <cstdint>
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
    int64_t dropBefore_ = -1;  // pictures before a seek target are decoded but not shown
    // The frame timing: picture `anchorPts_` was due at `anchor_` on the clock.
    bool anchored_ = false;
    std::chrono::steady_clock::time_point anchor_{};
    int64_t anchorPts_ = 0;
    bool soundPaused_ = true;
};

}  // namespace kav::playcontrol

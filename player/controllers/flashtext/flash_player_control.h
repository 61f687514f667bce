#pragma once
// TFlashPlayerControl: the player control of one flash-text element on our own effect movies. It
// loads a movie "FW_<n>", takes the "addText" request, and plays the lines one after another on
// the main thread's clock (Advance): each line appears character by character, is held, and its
// end is reported through OnFlashCall with a "ChangeText" request; after the last line the movie
// starts again at the first. Any thread may take the current frame.
#include <QImage>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/model/flashtext/flash_movies.h"

namespace kav::controllers {

class TFlashPlayerControl {
  public:
    // Main thread only.
    std::string Name;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    std::function<void(const std::string&)> OnFlashCall;
    std::function<void(int32_t)> OnReadyStateChange;

    void PutBackgroundColor(int32_t colour) { backColour_ = colour; }
    void PutScale(std::string scale) { scale_ = std::move(scale); }
    void PutSAlign(std::string align) { salign_ = std::move(align); }

    // Loads the movie resource `name`; throws std::runtime_error when no movie has that name.
    void LoadMovie(std::string_view name);
    void Play() { playing_ = true; }
    // Handles an ExternalInterface request; only "addText" exists. Answers an empty text.
    std::string CallFunction(std::string_view requestXml);
    // Moves the movie's clock on; runs OnFlashCall once for every line that ends within `elapsed`.
    void Advance(std::chrono::milliseconds elapsed);

    // The frame as the movie shows it now; nothing before a movie has text. Any thread.
    std::optional<QImage> CreateFrameBitmap();

    // How long one line of `characters` characters plays: its reveal at `speed` (the request's
    // speed field) plus the hold (the interval field, at least half a second).
    static std::chrono::milliseconds LineDuration(int32_t characters, int32_t speed, int32_t intervalMs);
    // The request the movie sends when line `line` (0-based) has ended.
    static std::string ChangeTextRequest(int32_t line);

    int32_t CurrentLine() const;

  private:
    // Guards what CreateFrameBitmap reads.
    mutable std::mutex lock_;
    kav::model::FlashMoviePlayer movie_;
    bool loaded_ = false;
    std::vector<std::string> fields_;  // the 25 fields, escaped as received
    QStringList lines_;                // unescaped
    int32_t speed_ = 1;
    int32_t intervalMs_ = 0;
    int32_t line_ = 0;
    std::chrono::milliseconds inLine_{0};
    int32_t shownChars_ = -1;
    int32_t renderedLine_ = -1;
    int32_t renderedChars_ = -1;
    QImage frame_;

    // Main thread only.
    bool playing_ = false;
    int32_t backColour_ = 0;
    std::string scale_;
    std::string salign_;
};

}  // namespace kav::controllers

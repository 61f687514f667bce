#pragma once
// Our own flash-text movies. The effect movies "FW_0" .. "FW_72" are resources of the Blinto library;
// each names the look it gives the settled text (drop shadow, 3D depth, glow, rainbow, wave, tilt,
// scatter, outline or plain), which is drawn here with QPainter behind the call format the editor and
// the controllers use: load a movie by name, size the stage, call its "addText" function with the one
// text argument, take the current frame.
#include <QColor>
#include <QImage>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kav::model {

enum class FlashLook { Plain, Shadow, Depth, Glow, Rainbow, Wave, Tilt, Scatter, Outline };

inline constexpr int kFlashMovieCount = 73;

// The loaded Blinto library, set once at start-up before anything plays; null when it did not load.
inline std::atomic<void*> gBlintoHandle{nullptr};

// A movie as its resource holds it: "kavflash 1", then "movie <n>" and "look <name>" lines.
struct FlashMovie {
    int number = 0;
    FlashLook look = FlashLook::Plain;
};

// Nothing when the bytes are no movie of this format.
std::optional<FlashMovie> ReadFlashMovie(std::span<const std::uint8_t> bytes);

// The fields of the "addText" argument that the movies draw with.
struct AddTextCall {
    QStringList lines;  // the first field split at '^'
    int width = 0;
    int height = 0;
    QString fontName;
    int pixelSize = 0;  // P
    int spacing = 0;    // extra pixels between characters
    QColor colour;
    bool bold = false;
    bool italic = false;
    QColor back;
    int lineHeight = 0;  // the leading field / 100
};

// Nothing when the argument has not 25 '`'-separated fields or its numbers do not read.
std::optional<AddTextCall> ParseAddTextArgument(std::string_view argument);

class FlashMoviePlayer {
  public:
    // Loads the movie resource `name` (type "file") of the Blinto library; false (and nothing loaded)
    // when the library is not loaded or holds no movie of that name.
    bool LoadMovie(std::string_view name);
    // Loads a movie from its bytes; false (and nothing loaded) when they are no movie.
    bool LoadMovieFromStream(std::span<const std::uint8_t> bytes);
    // Sizes the stage and clears it to black.
    void SetStage(int width, int height);
    // Calls a function of the loaded movie; only "addText" exists. False when no movie is loaded,
    // the function is unknown or the argument does not read.
    bool CallFunction(std::string_view function, std::string_view argument);
    // The stage as it is now.
    const QImage& CurrentFrame() const { return stage_; }

  private:
    std::optional<FlashMovie> movie_;
    QImage stage_;
};

}  // namespace kav::model

#pragma once
// Our own flash-text movies. The effect movies "FW_0" .. "FW_72" are drawn here with QPainter behind
// the call format the editor and the controllers use: load a movie by name, size the stage, call its
// "addText" function with the one text argument, take the current frame. Each movie stands for its
// effect by a look of the settled text (drop shadow, 3D depth, glow, rainbow, wave, tilt, scatter,
// outline or plain); the frame is the text as the effect leaves it.
#include <QColor>
#include <QImage>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kav::model {

enum class FlashLook { Plain, Shadow, Depth, Glow, Rainbow, Wave, Tilt, Scatter, Outline };

inline constexpr int kFlashMovieCount = 73;

// The look of movie `number` (0..72); nothing for other numbers.
std::optional<FlashLook> LookOfMovie(int number);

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
    // Loads "FW_<n>" for n in 0..72; false (and nothing loaded) for any other name.
    bool LoadMovie(std::string_view name);
    // Sizes the stage and clears it to black.
    void SetStage(int width, int height);
    // Calls a function of the loaded movie; only "addText" exists. False when no movie is loaded,
    // the function is unknown or the argument does not read.
    bool CallFunction(std::string_view function, std::string_view argument);
    // The stage as it is now.
    const QImage& CurrentFrame() const { return stage_; }

  private:
    std::optional<int> movie_;
    QImage stage_;
};

}  // namespace kav::model

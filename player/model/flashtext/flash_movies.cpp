/*
 * Draws lines of text onto an image in one of several looks, in answer to an addText call like one
 * sent to a Flash movie. ReadFlashMovie takes the movie's number and look from a small text,
 * ParseAddTextArgument takes words, font and colours from the call, and DrawText turns them into
 * one outline and paints it. A movie must be loaded and SetStage called, in either order, before
 * CallFunction can draw. Input that cannot be read gives nullopt or false, and a refused call
 * leaves the picture as it was.
 */
#include "player/model/flashtext/flash_movies.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/win/resources.h"

namespace kav::model {
namespace {

using L = FlashLook;

// The whole text has to be a number: "12px", an empty field, a leading space or plus sign and a
// value too large for int all give nullopt.
std::optional<int> ReadInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "0xRRGGBB".
std::optional<QColor> ReadColour(std::string_view text) {
    if (!text.starts_with("0x")) return std::nullopt;
    // from_chars does not accept the 0x prefix even in base 16, so it is cut off first.
    text.remove_prefix(2);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// A fixed pseudo-random offset in -range..range for character `index` of movie `movie`.
int Jitter(int movie, int index, int salt, int range) {
    if (range <= 0) return 0;
    // Computed from its arguments alone, so a character gets the same offset at every redraw and
    // the text does not jump about.
    uint32_t h = static_cast<uint32_t>(movie * 7919 + index * 104729 + salt * 1299709);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The remainder lies in 0 to 2 * range, so with a range of 2 it is 0 to 4 and the result -2 to
    // 2.
    return static_cast<int>(h % static_cast<uint32_t>(2 * range + 1)) - range;
}

// The outline of one character of the text placed by the look.
QPainterPath CharacterPath(const QFont& font, QChar ch, QPointF baseline, FlashLook look, int movie,
                           int index, int pixelSize) {
    QPainterPath path;
    path.addText(baseline, font, QString(ch));
    switch (look) {
        case FlashLook::Wave:
            // y grows downwards, so a positive sine lowers the character. At size 60 the swing is
            // 10 pixels either way, and one wave spans about eight characters.
            return path.translated(0, std::sin(index * 0.8) * pixelSize / 6.0);
        case FlashLook::Scatter:
            // The range is an eighth of the size, so text under 8 pixels gets range 0 and stays in
            // place.
            return path.translated(Jitter(movie, index, 1, pixelSize / 8),
                                   Jitter(movie, index, 2, pixelSize / 8));
        case FlashLook::Tilt: {
            // Turns the character about its own centre. QTransform applies the step added last
            // first: centre to the origin, then the turn, then back.
            const QPointF centre = path.boundingRect().center();
            QTransform turn;
            turn.translate(centre.x(), centre.y());
            turn.rotate(index % 2 == 0 ? -12.0 : 12.0);
            turn.translate(-centre.x(), -centre.y());
            return turn.map(path);
        }
        default:
            return path;
    }
}

void DrawText(QPainter& painter, const AddTextCall& call, FlashLook look, int movie) {
    QFont font(call.fontName);
    font.setPixelSize(std::max(1, call.pixelSize));
    font.setBold(call.bold);
    font.setItalic(call.italic);
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    const int lineHeight = call.lineHeight > 0 ? call.lineHeight : metrics.height();
    const int total = lineHeight * static_cast<int>(call.lines.size());
    // Negative when the lines are taller than the call's height; the text then sticks out evenly
    // at top and bottom.
    int top = (call.height - total) / 2;
    QPainterPath text;
    // Counts on across the lines, so wave, tilt and scatter do not start again on each line.
    int index = 0;
    for (const QString& line : call.lines) {
        int width = 0;
        for (QChar ch : line)
            width += metrics.horizontalAdvance(ch);
        // Spacing goes between characters, not after the last one, or the line would sit off
        // centre.
        width += call.spacing * std::max(0, static_cast<int>(line.size()) - 1);
        double x = (call.width - width) / 2.0;
        // Centres the font's height in the line: with a line of 30, a font height of 20 and an
        // ascent of 16, the baseline lies 5 + 16 = 21 below the top.
        const double baseline = top + (lineHeight - metrics.height()) / 2.0 + metrics.ascent();
        for (QChar ch : line) {
            // All characters go into one path, so one character's shadow cannot cover its
            // neighbour and the rainbow runs over the whole text.
            text.addPath(CharacterPath(font, ch, {x, baseline}, look, movie, index++, call.pixelSize));
            x += metrics.horizontalAdvance(ch) + call.spacing;
        }
        top += lineHeight;
    }
    const int depth = std::max(2, call.pixelSize / 12);
    switch (look) {
        case FlashLook::Shadow:
            painter.fillPath(text.translated(depth, depth), call.colour.darker(300));
            painter.fillPath(text, call.colour);
            break;
        case FlashLook::Depth:
            // Paints from the farthest copy to the nearest, so nearer ones cover it. With depth 4,
            // d runs from 8 to 1 and the darkening from 310 down to 170.
            for (int d = depth * 2; d >= 1; --d)
                painter.fillPath(text.translated(d, d), call.colour.darker(150 + 20 * d));
            painter.fillPath(text, call.colour);
            break;
        case FlashLook::Glow:
            // Half of the pen's width falls inside the outline, where the fill that follows covers
            // it; a rim of depth pixels remains visible.
            painter.strokePath(
                text, QPen(call.colour.lighter(160), depth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.fillPath(text, call.colour);
            break;
        case FlashLook::Rainbow: {
            const QRectF box = text.boundingRect();
            QLinearGradient gradient(box.topLeft(), box.topRight());
            for (int i = 0; i <= 6; ++i)
                gradient.setColorAt(i / 6.0, QColor::fromHsv(i * 50 % 360, 255, 255));
            painter.fillPath(text, gradient);
            break;
        }
        case FlashLook::Outline:
            painter.strokePath(text, QPen(call.colour, std::max(1, depth / 2)));
            break;
        default:
            // Wave, Tilt and Scatter end here as well, because their shift or turn is already in
            // the path.
            painter.fillPath(text, call.colour);
            break;
    }
}

}  // namespace

std::optional<FlashMovie> ReadFlashMovie(std::span<const std::uint8_t> bytes) {
    static constexpr std::array<std::pair<std::string_view, FlashLook>, 9> kLookNames = {{
        {"plain", FlashLook::Plain},
        {"shadow", FlashLook::Shadow},
        {"depth", FlashLook::Depth},
        {"glow", FlashLook::Glow},
        {"rainbow", FlashLook::Rainbow},
        {"wave", FlashLook::Wave},
        {"tilt", FlashLook::Tilt},
        {"scatter", FlashLook::Scatter},
        {"outline", FlashLook::Outline},
    }};
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<std::string_view> lines;
    // A newline at the very end adds no empty fourth line, so the text is accepted with or without
    // it.
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Exactly three lines are wanted, for example "kavflash 1", "movie 0" and "look wave". A
    // carriage return at a line's end would make the comparison fail.
    if (lines.size() != 3 || lines[0] != "kavflash 1" || !lines[1].starts_with("movie ") ||
        !lines[2].starts_with("look ")) {
        return std::nullopt;
    }
    const auto number = ReadInt(lines[1].substr(6));
    if (!number || *number < 0 || *number >= kFlashMovieCount) return std::nullopt;
    for (const auto& [name, look] : kLookNames) {
        if (lines[2].substr(5) == name) return FlashMovie{*number, look};
    }
    return std::nullopt;
}

std::optional<AddTextCall> ParseAddTextArgument(std::string_view argument) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t end = argument.find('`', start);
        fields.push_back(
            argument.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // Empty fields count too, so the argument must hold exactly 24 backticks. One inside the text
    // would move the later fields and is refused here.
    if (fields.size() != 25) return std::nullopt;
    const auto width = ReadInt(fields[1]), height = ReadInt(fields[2]), pixel = ReadInt(fields[4]);
    const auto colour = ReadColour(fields[9]), back = ReadColour(fields[19]);
    const auto leading = ReadInt(fields[23]);
    if (!width || !height || !pixel || !colour || !back || !leading) return std::nullopt;
    AddTextCall call;
    call.lines = QString::fromUtf8(fields[0].data(), static_cast<qsizetype>(fields[0].size())).split('^');
    call.width = *width;
    call.height = *height;
    call.fontName = QString::fromUtf8(fields[3].data(), static_cast<qsizetype>(fields[3].size()));
    call.pixelSize = *pixel;
    // Unlike the numbers checked above, spacing may be missing or unreadable and then counts as 0.
    call.spacing = ReadInt(fields[6]).value_or(0);
    call.colour = *colour;
    call.bold = fields[13] == "1";
    call.italic = fields[14] == "1";
    call.back = *back;
    // The field is in hundredths: 4800 gives 48. Below 100 it gives 0, and DrawText then uses the
    // font's own height.
    call.lineHeight = *leading / 100;
    return call;
}

bool FlashMoviePlayer::LoadMovie(std::string_view name) {
    // Dropped before loading, so that a missing resource leaves no movie instead of the previous
    // one.
    movie_.reset();
    const auto bytes = kav::win::LoadModuleResource(gBlintoHandle.load(), name, "file");
    return bytes && LoadMovieFromStream(*bytes);
}

bool FlashMoviePlayer::LoadMovieFromStream(std::span<const std::uint8_t> bytes) {
    movie_ = ReadFlashMovie(bytes);
    return movie_.has_value();
}

void FlashMoviePlayer::SetStage(int width, int height) {
    // At least one pixel each way, because a QImage without area is null and CallFunction would
    // refuse it.
    stage_ = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    stage_.fill(Qt::black);
}

bool FlashMoviePlayer::CallFunction(std::string_view function, std::string_view argument) {
    if (!movie_ || function != "addText" || stage_.isNull()) return false;
    const auto call = ParseAddTextArgument(argument);
    if (!call) return false;
    QPainter painter(&stage_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Covers the whole stage, so each call replaces the earlier text. The text itself is centred
    // in the call's width and height, not in the stage's.
    painter.fillRect(stage_.rect(), call->back);
    DrawText(painter, *call, movie_->look, movie_->number);
    return true;
}

}  // namespace kav::model

/*
 * Turns a text request into timed lines and rendered frames. CallFunction splits the request and
 * goes back to the first line, Advance moves a clock through the lines and works out how many
 * characters show, and CreateFrameBitmap renders that state when it differs from the last rendered
 * one. The lock guards the state that the clock's side and the frame's taker share, and line ends
 * are reported after it is released. Frames need both a loaded movie and an accepted request, and
 * the clock moves only after Play.
 */
#include "player/controllers/flashtext/flash_player_control.h"

#include <algorithm>
#include <stdexcept>

#include "player/controllers/flashtext/flash_text_request.h"

namespace kav::controllers {

using namespace std::chrono_literals;

namespace {

// Must equal the number of fields BuildFlashAddTextArgument writes; CallFunction ignores a request
// with any other count.
constexpr size_t kFieldCount = 25;
constexpr auto kCharacterStep = 20ms;
constexpr auto kShortestHold = 500ms;

// Empty fields are kept so that later ones hold their index: "a``b" gives "a", "" and "b", and an
// empty argument gives one empty field.
std::vector<std::string> SplitFields(const std::string& argument) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = argument.find('`', start);
        fields.push_back(argument.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return fields;
}

// FlashFontSpace answers 0 both for a zero and for unreadable text, so the text itself is
// compared: "0" stays 0, while "x" gives the fallback.
int32_t ReadNumber(const std::string& text, int32_t fallback) {
    const int32_t value = FlashFontSpace(text);
    return (value == 0 && text != "0") ? fallback : value;
}

// The movies read '`' and '^' as separators: user text shows them as their full-width forms.
QString DisplayText(const std::string& escaped) {
    // Unescaping comes first: an escaped separator only becomes '`' or '^' here, and the
    // replacements below must still catch it.
    QString text = QString::fromStdString(UnescapeFlashField(escaped));
    text.replace(QChar('`'), QChar(0xFF40));
    text.replace(QChar('^'), QChar(0xFF3E));
    return text;
}

}  // namespace

void TFlashPlayerControl::LoadMovie(std::string_view name) {
    std::lock_guard guard(lock_);
    if (!movie_.LoadMovie(name))
        throw std::runtime_error("flash movie resource not found: " + std::string(name));
    loaded_ = true;
}

// Both checks come before any member is touched, so a request that is refused leaves the current
// text playing.
std::string TFlashPlayerControl::CallFunction(std::string_view requestXml) {
    const auto request = ParseFlashRequestXml(requestXml);
    if (!request || request->function != "addText") return {};
    std::vector<std::string> fields = SplitFields(request->argument);
    if (fields.size() != kFieldCount) return {};
    std::lock_guard guard(lock_);
    lines_.clear();
    size_t start = 0;
    const std::string& joined = fields[0];
    // The split happens on the escaped text, where a raw '^' can only be a line break; one typed
    // by the user is still "%5E" at this point.
    for (;;) {
        const size_t end = joined.find('^', start);
        lines_ << DisplayText(
            joined.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // At least 1, because Advance divides by the reveal time, which would be zero at speed 0.
    speed_ = std::max(1, ReadNumber(fields[17], 1));
    intervalMs_ = std::max(0, ReadNumber(fields[22], 0));
    // Moved last, as the line list and both numbers are read from fields.
    fields_ = std::move(fields);
    line_ = 0;
    inLine_ = 0ms;
    renderedLine_ = -1;
    return {};
}

// Ten characters at speed 3 with a 1000 ms interval play 20 * 3 * 10 + 1000 = 1600 ms. An empty
// line counts as one character and still takes 520 ms at speed 1 without interval, so a duration
// is never zero and the loop in Advance ends.
std::chrono::milliseconds TFlashPlayerControl::LineDuration(int32_t characters, int32_t speed,
                                                            int32_t intervalMs) {
    return kCharacterStep * std::max(1, speed) * std::max(1, characters) +
           std::max(std::chrono::milliseconds(intervalMs), std::chrono::milliseconds(kShortestHold));
}

std::string TFlashPlayerControl::ChangeTextRequest(int32_t line) {
    return "<invoke name=\"ChangeText\" returntype=\"xml\"><arguments><number>" + std::to_string(line) +
           "</number></arguments></invoke>";
}

void TFlashPlayerControl::Advance(std::chrono::milliseconds elapsed) {
    if (!playing_) return;
    std::vector<int32_t> ended;
    {
        std::lock_guard guard(lock_);
        if (lines_.isEmpty()) return;
        inLine_ += elapsed;
        // A long gap (a timer held up, a clock that jumped) walks one whole pass of the lines at most:
        // every line still ends once and the movie stands where it would, but the passes in between
        // no longer keep the caller's thread busy for each of their lines.
        std::chrono::milliseconds pass{0};
        for (const QString& line : lines_)
            pass += LineDuration(static_cast<int32_t>(line.size()), speed_, intervalMs_);
        // With a pass of 1000 ms, 5300 ms becomes 1000 + 300. This holds from whichever line is
        // current, since a full pass returns to it.
        if (inLine_ >= 2 * pass) inLine_ = pass + inLine_ % pass;
        for (;;) {
            const auto length = LineDuration(static_cast<int32_t>(lines_[line_].size()), speed_, intervalMs_);
            if (inLine_ < length) break;
            inLine_ -= length;
            ended.push_back(line_);
            line_ = (line_ + 1) % static_cast<int32_t>(lines_.size());
        }
        const auto reveal = kCharacterStep * speed_;
        shownChars_ = static_cast<int32_t>(std::min<int64_t>(lines_[line_].size(), inLine_ / reveal + 1));
    }
    // Outside the lock: the handler may free or restart the movie.
    for (const int32_t line : ended) {
        if (OnFlashCall) OnFlashCall(ChangeTextRequest(line));
    }
}

std::optional<QImage> TFlashPlayerControl::CreateFrameBitmap() {
    std::lock_guard guard(lock_);
    if (!loaded_ || lines_.isEmpty() || fields_.size() != kFieldCount) return std::nullopt;
    // Until the first Advance the count is -1, and one character is shown.
    const int32_t chars = shownChars_ < 0 ? 1 : shownChars_;
    if (renderedLine_ != line_ || renderedChars_ != chars) {
        std::vector<std::string> fields = fields_;
        // The movie takes its own separators raw: the one visible line, and the font name unescaped.
        fields[0] = lines_[line_].left(chars).toStdString();
        fields[3] = DisplayText(fields_[3]).toStdString();
        std::string argument;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) argument += '`';
            argument += fields[i];
        }
        movie_.SetStage(Width, Height);
        if (!movie_.CallFunction("addText", argument)) return std::nullopt;
        // A deep copy, so the cached frame stays as it is when the movie paints its next one.
        frame_ = movie_.CurrentFrame().copy();
        // Noted only after a successful call, so a failed rendering is tried again at the next
        // request.
        renderedLine_ = line_;
        renderedChars_ = chars;
    }
    return frame_;
}

int32_t TFlashPlayerControl::CurrentLine() const {
    std::lock_guard guard(lock_);
    return line_;
}

}  // namespace kav::controllers

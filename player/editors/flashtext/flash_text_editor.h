#pragma once
// The flash-text editor's logic without widgets: one ".ofxt" list with its text, font and colours,
// the element's effect, speed and hold, and the preview: after every change the text is wrapped to the
// show width, handed to the effect movie in one "addText" call, and after a short pause the movie's
// frame is saved as the element's snapshot picture. Typing is debounced on a 500 ms timer. Closing
// always saves the list.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/controllers/flashtext/flash_player_control.h"
#include "player/controllers/flashtext/flash_text_request.h"
#include "player/model/core/json_text.h"

namespace kav::editors::flashtext {

enum class FlashEditMode : int32_t { New = 0, Open = 1 };

inline constexpr int kFlashSpeedCount = 32;
inline constexpr int32_t kMinFontSize = 7;
inline constexpr int32_t kMaxFontSize = 200;
inline constexpr int32_t kFallbackFontSize = 12;  // a chosen size outside the range
inline constexpr int32_t kMaxHold = 255;
inline constexpr int32_t kMaxFontSpace = 16;
inline constexpr auto kDebounceTick = std::chrono::milliseconds(500);
inline constexpr auto kSnapshotPause = std::chrono::milliseconds(300);
inline constexpr int kSimplifiedChinese = 2;

// The speed list: "1(Fastest)", "2" .. "31", "32(Slowest)", the marks in the current language.
std::vector<std::string> FlashSpeedNames();

struct FlashTextEditorHost {
    // Whether a font family is installed.
    std::function<bool(const std::string&)> fontInstalled;
    // Keeps the user interface going for the pause before the snapshot (nothing: no wait).
    std::function<void(std::chrono::milliseconds)> pause;
};

class FlashTextEditor {
  public:
    explicit FlashTextEditor(FlashTextEditorHost host);

    // --- set by the opener before FormShow; ed_stunt, ed_speed and ed_staytime are read back after
    // Close (UI thread)
    std::filesystem::path ed_FileName;
    std::filesystem::path ed_picName;
    std::string ed_CaptionName;
    FlashEditMode ed_editmode = FlashEditMode::New;
    int32_t ed_language_id = 0;
    int32_t ed_showwidth = 128;
    int32_t ed_showheight = 32;
    int32_t ed_stunt = 0;
    int32_t ed_speed = 0;
    int32_t ed_staytime = 1;

    // Opening: effect, speed and hold from the inputs (a hold above 255 becomes 255), the list opened
    // or made new, the preview rendered. Throws std::runtime_error when an existing list cannot be read.
    void FormShow();
    void NewText();
    void OpenText();
    // Writes the list to ed_FileName. Throws std::system_error when it cannot be written.
    void SaveText();
    // Closing: the list saved, the effect, speed and hold handed back, the player freed. A list that
    // could not be opened is neither saved over nor are the element's values changed.
    void Close();

    // --- the controls; each re-renders unless said otherwise
    void SetBold(bool on);
    void SetItalic(bool on);
    // 0 left, 1 centre, 2 right: the preview only (the list keeps its "TextFontalign").
    void SetAlignment(int32_t align);
    void SetTextColor(int32_t bgr);
    void SetBackColor(int32_t bgr);
    void SetFontName(const std::string& family);
    // A size chosen in the size box: the text the box shows afterwards.
    std::string FontSizeChosen(const std::string& text);
    void SetStunt(int32_t stunt);
    void SetSpeed(int32_t speed);
    // The hold spin box (no re-render).
    void SetHold(int32_t hold);
    // WM_SPACING_VALUE from the spacing popup.
    void OnSpacingValue(int32_t spacing);

    // The text box changed (lines separated by '\n'): rendered on the debounce.
    void TextChanged(std::string text);
    // One debounce tick; true when it rendered.
    bool TimerTick();

    // Renders the preview and saves the snapshot; false when the movie or the snapshot failed.
    bool doflashchange();
    // Saves the player's current frame to ed_picName as a bitmap.
    bool saveflashbmp();
    // A call from the movie: parsed, its function name kept, nothing answered.
    void FlashPlayerCFlashCall(const std::string& request);

    // The call the preview makes for the current state.
    kav::controllers::FlashTextRequest BuildRequest() const;
    // The text as the list stores it: lines joined by CR LF, each followed by CR LF.
    std::string WholeText() const;

    const std::string& Text() const { return text_; }
    const kav::model::Json& List() const { return list_; }
    // The preview's player while the editor is open, else nullptr.
    kav::controllers::TFlashPlayerControl* FlashP() { return FlashP_.get(); }
    const std::string& LastMovieCall() const { return lastMovieCall_; }
    // The function name of the movie's last call to the editor ("sendText", "ChangeText").
    const std::string& LastCallFunction() const { return lastCallFunction_; }
    int32_t Renders() const { return renders_; }

    // --- current attributes (UI thread)
    std::string ftextfontname = "Tahoma";
    int32_t ftextfontsize = 16;
    int32_t ftextfontcolor = 255;
    int32_t ftextbackcolor = 0;
    int32_t ftextfontspace = 0;
    int32_t ftextfontalign = 1;
    bool ftextfontbold = false;
    bool ftextfontitalic = false;
    int32_t fstunt = 0;
    int32_t fspeed = 0;
    int32_t fstaytime = 1;

  private:
    void TakeAttributes();
    std::string InstalledOr(const std::string& family) const;

    // --- UI thread only
    FlashTextEditorHost host_;
    kav::model::Json list_;
    std::string text_;
    std::unique_ptr<kav::controllers::TFlashPlayerControl> FlashP_;
    int32_t timerinc = 0;
    bool timerwork = false;
    bool rendering_ = false;
    bool listReady_ = false;  // a list was made or read
    std::string lastMovieCall_;
    std::string lastCallFunction_;
    int32_t renders_ = 0;
};

}  // namespace kav::editors::flashtext

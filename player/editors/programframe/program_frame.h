#pragma once
// TFramPlay's logic: the program page's own fields as the program-page frame edits them: how long it
// plays (play mode with its time, its area and the number of passes), when it may play (date range,
// daily time range, weekdays), its background over the whole screen and its background music. Every
// accepted edit is written into the bound page and reported to the host, which guards the renderer
// and redraws the edit canvas.
#include <QDate>
#include <QTime>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kav::model {
class TPlayD3DBillList;
}  // namespace kav::model

namespace kav::editors::programframe {

// Runs `edit` on the page while the renderer stays off it, then reports whether the page's
// background changed (the canvas recomposes it).
struct ProgramFrameHost {
    std::function<void(const std::function<void()>& edit, bool background)> apply;
};

enum class ProgramBackMode : int32_t {
    StaticTexture = 0,
    AnimatedTexture = 1,
    Gradient = 2,
    Picture = 3,
    SingleColour = 4,
};

inline constexpr int32_t kMinPlayTime = 1;          // seconds
inline constexpr int32_t kMaxPlayTime = 86400 * 7;  // a week
inline constexpr int32_t kMaxPasses = 9999;
inline constexpr int32_t kGradientStyles = 24;
inline constexpr int32_t kMusicVolumeMax = 100;

// Weekday mask bits: bit 1 Monday .. bit 7 Sunday (bit 0 is not a day).
constexpr int32_t WeekdayBit(int dayOfWeek) {
    return 1 << dayOfWeek;
}

struct ProgramFrameView {
    bool bound = false;
    std::string name;
    int32_t playMode = 2;
    int32_t playTime = 600;
    int32_t playTimes = 1;
    std::vector<std::string> areaNames;  // the page's areas, in order
    int32_t playArea = -1;               // index into areaNames; -1: none chosen
    int32_t areaTimes = 1;
    bool datePeriod = false;
    QDate startDate;
    QDate endDate;
    bool timePeriod = false;
    QTime startTime;
    QTime endTime;
    bool weekPeriod = false;
    int32_t weekMask = 255;
    bool background = false;
    int32_t backMode = 4;
    int32_t singleColour = 0;  // 0x00BBGGRR
    int32_t gradientStyle = 1;
    std::array<int32_t, 7> gradient{};
    int32_t staticTexture = 1;
    int32_t animatedTexture = 1;
    std::string picture;
    int32_t pictureFit = 0;
    std::vector<std::string> music;
    int32_t musicVolume = 100;
};

class ProgramFrame {
  public:
    explicit ProgramFrame(ProgramFrameHost host);

    // Binds the page (nullptr unbinds) and fills the view from it.
    void addcontent(kav::model::TPlayD3DBillList* program);
    kav::model::TPlayD3DBillList* Program() const { return program_; }
    const ProgramFrameView& View() const { return view_; }

    // --- play length; values are brought into their ranges
    void SetPlayMode(int32_t mode);
    void SetPlayTime(int32_t seconds);
    void SetPlayTimes(int32_t times);
    // The area whose passes end the page in play mode "fixed area" (-1: none).
    void SetPlayArea(int32_t index);
    void SetAreaTimes(int32_t times);

    // --- when the page may play; a range whose end lies before its start is refused (false)
    bool SetDatePeriod(bool on, const QDate& start, const QDate& end);
    bool SetTimePeriod(bool on, const QTime& start, const QTime& end);
    void SetWeekPeriod(bool on);
    // dayOfWeek 1 (Monday) .. 7 (Sunday).
    void SetWeekday(int dayOfWeek, bool on);

    // --- background
    void SetBackground(bool on);
    void SetBackMode(int32_t mode);
    void SetSingleColour(int32_t bgr);
    void SetGradientStyle(int32_t style);
    void SetGradientColour(int which, int32_t bgr);
    void SetStaticTexture(int32_t number);
    void SetAnimatedTexture(int32_t number);
    void SetPicture(const std::string& file);
    void SetPictureFit(int32_t fit);

    // --- background music
    void AddMusic(const std::vector<std::string>& files);
    void RemoveMusic(int32_t index);
    // Moves entry `index` one place up (-1) or down (+1); returns its new index.
    int32_t MoveMusic(int32_t index, int delta);
    void SetMusicVolume(int32_t percent);

  private:
    void Edit(const std::function<void(kav::model::TPlayD3DBillList&)>& change, bool background);
    void Refill();

    ProgramFrameHost host_;
    kav::model::TPlayD3DBillList* program_ = nullptr;
    ProgramFrameView view_;
};

}  // namespace kav::editors::programframe

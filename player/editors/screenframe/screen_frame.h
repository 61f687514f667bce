#pragma once
// The screen frame's logic: the selected LED screen's entry of the screen table (its name, its place
// and size on the desktop, its rotation) edited as a draft and applied together. The host stores the
// applied entry and moves and resizes the screen's play window.
#include <cstdint>
#include <functional>
#include <string>

namespace kav::editors::screenframe {

struct ScreenEntry {
    std::string name;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 256;
    int32_t height = 256;
    int32_t rotate = 0;  // rotation code 0..3
    friend bool operator==(const ScreenEntry&, const ScreenEntry&) = default;
};

enum class ScreenEntryFault {
    None,
    EmptyName,
    NameTooLong,
    TooSmall,
    TooLarge,
    TooManyPixels,
    Rotation,
};

// The message shown for a fault (untranslated; empty for None).
std::string ScreenEntryFaultText(ScreenEntryFault fault);

inline constexpr int32_t kMinScreenSize = 16;
inline constexpr int32_t kMaxScreenName = 32;
inline constexpr int32_t kMaxPlace = 65535;

struct ScreenFrameHost {
    // The largest play window the display adapter takes (width, height).
    std::function<std::pair<int32_t, int32_t>()> maxSize;
    // Stores the entry of screen `index` and applies it to the play window.
    std::function<void(int32_t index, const ScreenEntry& entry)> apply;
    // The most pixels a play window may have in all (0: no bound).
    int64_t maxPixels = 0;
};

struct ScreenFrameView {
    bool bound = false;
    int32_t index = -1;
    ScreenEntry draft;
    bool modified = false;  // the draft differs from the screen's entry
    ScreenEntryFault fault = ScreenEntryFault::None;
};

class ScreenFrame {
  public:
    explicit ScreenFrame(ScreenFrameHost host);

    // Binds screen `index` with its current entry (index -1 unbinds).
    void Bind(int32_t index, const ScreenEntry& entry);
    const ScreenFrameView& View() const { return view_; }

    void SetName(const std::string& name);
    void SetLeft(int32_t left);
    void SetTop(int32_t top);
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    void SetRotate(int32_t code);

    // Checks the draft; on no fault hands it to the host. Returns the fault found.
    ScreenEntryFault Apply();
    // Back to the screen's entry.
    void Revert();

  private:
    ScreenEntryFault Check(const ScreenEntry& entry) const;
    void Changed();

    ScreenFrameHost host_;
    ScreenEntry applied_;
    ScreenFrameView view_;
};

}  // namespace kav::editors::screenframe

#pragma once
// The right-click menu of the layout canvas: its items with their tags, which of them show for the
// selected image and the model's protocol, and the console operations its commands reach.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kav::vp {

// Tags of the menu items that do something.
enum class TCanvasMenuTag : int32_t {
    BringToFront = 0,
    SendToBack = 1,
    SelectedImage = 2,
    TestPatternClose = 3,  // 4..11: "Pattern 1" .. "Pattern 8"
    Pattern1 = 4,
    Pattern8 = 11,
    CloseImage = 12,
    FullScreen = 13,
};
inline constexpr int32_t kNoMenuTag = -1;

// Top-level positions of the menu.
enum class TCanvasMenuIndex : size_t {
    ImageLayer = 0,
    Separator1 = 1,
    SelectedImage = 2,
    TestPattern = 3,
    Separator2 = 4,
    FullScreen = 5,
    Separator3 = 6,
    CloseImage = 7,
};
inline constexpr size_t kCanvasMenuTopCount = 8;
inline constexpr size_t kPattern7Index = 7;  // in the test-pattern submenu (0 is "Close")
inline constexpr size_t kPattern8Index = 8;

struct TCanvasMenuItem {
    std::string caption;  // translated; "-" for a separator
    int32_t tag = kNoMenuTag;
    bool visible = true;
    std::vector<TCanvasMenuItem> children;

    bool IsSeparator() const { return caption == "-"; }
};

// The menu with its captions passed through the translation lookup.
std::vector<TCanvasMenuItem> BuildCanvasMenu();

enum class TMenuVisibility : uint8_t { Hide, Show, Keep };

struct TCanvasMenuVisibility {
    std::array<TMenuVisibility, kCanvasMenuTopCount> top{};
    TMenuVisibility pattern7 = TMenuVisibility::Keep;
    TMenuVisibility pattern8 = TMenuVisibility::Keep;
};

// What shows when the menu opens: `selected` whether an area is selected, `id` its id, `winCount`
// the image windows of the connected model.
TCanvasMenuVisibility CanvasMenuVisibility(bool selected, uint16_t protocol, int32_t id, int32_t winCount);
void ApplyMenuVisibility(std::vector<TCanvasMenuItem>& menu, const TCanvasMenuVisibility& visibility);

// The console operations the menu reaches (each takes the image number 0..3), and the number of
// image windows of the connected model. Implemented by the console.
class TCanvasImageCommands {
  public:
    virtual ~TCanvasImageCommands() = default;
    virtual void Send_SelectedWindow(uint16_t image) = 0;
    virtual void SendSet_Testpattern(uint16_t image, uint16_t pattern) = 0;  // 0 closes the pattern
    virtual void Window_Close(uint16_t image) = 0;
    virtual void Window_Fullscreen(uint16_t image) = 0;
    virtual int32_t Range_WinCount() const = 0;
};

}  // namespace kav::vp

#pragma once
// The state half of the console's "Crop" page: which input is cropped (the selected image's source on
// generations 1 and 2, a chosen source on generation 3, image 1's on generation 0), whether its crop
// is open, and the crop rectangle with the limits of its four edits (the input's measured size; on
// generation 0 without a signal, the LED screen its output resolution allows). The rectangle is
// edited while the device crops the input. An edit left is held within the
// limits (whichever edit the user touched last keeps the rectangle inside the source) and stored into
// the working copy of the device shown; the status list writes at once and "Send" writes the
// rectangle. No widgets: the page shows view() after each call; tests drive it headless.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/videoproc/ui/canvas/image_windows.h"
#include "config/videoproc/ui/dispatch/qiv_page_environment.h"

namespace kav::vp {

// The four edits of the page, in the order of TQIVCropView::edits.
enum class TQIVCropEdit : std::uint8_t { Width = 0, Height = 1, X = 2, Y = 3 };

// The items of the status list (index 1 = open).
inline constexpr std::array<const char*, 2> kQIVCropStatusItems = {"Close", "Open"};

// The crop switch's parameter by generation.
inline constexpr TQIVParamColumns kQIVCropSwitchAddress{23, 47, 127};

struct TQIVCropView {
    bool enabled = false;  // the page (a device shown, free, crop allowed)
    std::uint16_t protocol = 0;
    int imageCount = 0;                  // image buttons 1..imageCount (generations 1 and 2)
    int pressedImage = -1;               // 0-3, -1 none
    std::array<bool, 4> imageEnabled{};  // image 1 always, images 2-4 while the device shows them open
    std::vector<std::string> sources;    // the source list (generation 3): the sources that can be cropped
    int sourceIndex = -1;
    std::string sourceName;           // the input being cropped
    bool cropAvailable = false;       // the input can be cropped: the status list is usable
    int status = 0;                   // item of the status list
    bool rectangleEnabled = false;    // the edits and "Send": the device crops the input
    std::array<int, 4> edits{};       // W, H, X, Y
    std::array<int, 4> editMaxima{};  // W, H, X, Y
    std::array<int, 4> editMinima{};

    bool operator==(const TQIVCropView&) const = default;
};

class TQIVCropPresenter {
  public:
    explicit TQIVCropPresenter(TQIVPageEnvironment env);

    // The page from the profile, the working copy and the device's record. Sends nothing. True when
    // the view changed.
    bool Load();

    // An image button: makes the image (its source is the one cropped) the device's selected image.
    // False when nothing was queued (protocol 0, an image the model lacks or the device shows closed).
    bool ChooseImage(int image);
    // The source list (generation 3).
    void ChooseSource(int index);
    // An edit left with `value`: the four edits are held within the limits and stored.
    void EditLeft(TQIVCropEdit edit, int value);
    // The status list: the crop switch of the input is written at once (on generations 1-3 the word
    // with the input's bit, the bit named in the request). False when nothing was queued.
    bool ChooseStatus(int index);
    // "Send": the rectangle of the input for the device shown. False when nothing was queued.
    bool Send();

    const TQIVCropView& view() const { return view_; }
    std::uint16_t selectedSource() const { return state_.m_Select_Source; }

  private:
    // User-interface thread.
    TQIVPageEnvironment env_;
    TCropPageState state_;
    TQIVCropView view_;
};

// The crop switch word with the input's bit (generations 1-3) or the whole switch (generation 0) set
// to `open`.
std::uint16_t QIVCropSwitchWith(std::uint16_t word, std::uint16_t protocol, std::uint16_t source, bool open);

}  // namespace kav::vp

#pragma once
// The state half of the console's image pages: the "Image layout" page (size and position of each
// image, its "Send", "New image" and "Send all"), the signal-source and rotation buttons of each
// image, and the commands of the layout canvas's menu. Edits go into the current device's working
// copy, always within the LED screen (the edit ranges); requests go to the worker through the
// dispatcher. No widgets: the pages show view() after each call; tests drive it headless.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/model/qiv/qiv.h"
#include "config/videoproc/protocol/state/qiv_state.h"
#include "config/videoproc/ui/canvas/canvas_menu.h"
#include "config/videoproc/ui/dispatch/qiv_dispatch.h"
#include "config/videoproc/ui/splicing/splicing_layout.h"

namespace kav::vp {

struct TQIVImageLayoutEnvironment {
    TQIVDispatcher& dispatcher;
    cfg::Tqiv& qiv;
    TQIVSharedState& shared;         // the connected model's profile and the current device index
    std::function<bool()> applyAll;  // the link page's "apply to all"; may be empty (off)
};

// The edits of one image: X, Y, W, H.
enum class TQIVImageEdit : std::uint8_t { X = 0, Y = 1, W = 2, H = 3 };
inline constexpr std::size_t kQIVImageEditCount = 4;

// The rotation buttons "N", "H", "V", "HV" (the low bits of the image's type word).
inline constexpr std::array<const char*, 4> kQIVRotationCaptions = {"N", "H", "V", "HV"};

// What the pages and the menu may do, decided by the console's feature enabling.
struct TQIVImagePageEnabling {
    bool layout = false;            // the layout page and the canvas commands
    std::array<bool, 4> sources{};  // source and rotation buttons of images 1-4
    bool operator==(const TQIVImagePageEnabling&) const = default;
};

struct TQIVImageRowView {
    bool shown = false;    // the model has this image
    bool open = false;     // the image is open in the working copy
    bool enabled = false;  // its edits and "Send"
    std::array<int, kQIVImageEditCount> values{};
    std::array<int, kQIVImageEditCount> maxima{};
    std::vector<std::string> sources;  // captions of the enabled sources' buttons
    std::optional<int> pressedSource;  // button index
    bool sourcesEnabled = false;
    std::optional<int> pressedRotation;  // 0 N .. 3 HV
    bool rotationEnabled = false;        // protocols 1-3 only
    bool operator==(const TQIVImageRowView&) const = default;
};

struct TQIVImageLayoutView {
    std::array<TQIVImageRowView, 4> images{};
    int selected = 0;  // image 0..3 the canvas selected
    bool newImageEnabled = false;
    bool sendAllEnabled = false;
    bool operator==(const TQIVImageLayoutView&) const = default;
};

class TQIVImageLayoutPresenter : public TCanvasImageCommands {
  public:
    explicit TQIVImageLayoutPresenter(TQIVImageLayoutEnvironment env);

    // The console's refresh: ranges and values from the profile and the working copy, buttons from
    // the enabling. Sends nothing.
    void Load(const TQIVImagePageEnabling& enabling);

    // The canvas selected image 0..3.
    void Select(int image);
    // An edit changed: the value is stored and the image kept inside the LED screen.
    void EditChanged(int image, TQIVImageEdit edit, int value);
    // The canvas moved or sized image `id` (0..3) to this rectangle (LED-screen pixels): stored
    // within the edit ranges. Returns the stored rectangle (x, y, w, h) when it differs from the
    // dragged one, so the canvas can show where the image really is; none when nothing was stored.
    std::optional<std::array<int, 4>> CanvasMoved(int id, int x, int y, int w, int h);
    // Keeps every image rectangle of the working copy inside the LED screen; true when one changed.
    bool FitWorkingCopy();

    // The page's buttons; true when a request was queued.
    bool SendImage(int image);  // "Send" of image 0..3: its size and position
    bool SendAll();
    bool NewImage();
    bool SourceClicked(int image, int button);
    bool RotationClicked(int image, int rotation);

    // The canvas menu.
    void Send_SelectedWindow(std::uint16_t image) override;
    void SendSet_Testpattern(std::uint16_t image, std::uint16_t pattern) override;
    void Window_Close(std::uint16_t image) override;
    void Window_Fullscreen(std::uint16_t image) override;
    void Window_New() override { NewImage(); }
    void Send_AllWindows() override { SendAll(); }
    std::int32_t Range_WinCount() const override;
    bool Offers(TCanvasMenuTag command, std::uint16_t image) const override;

    const TQIVImageLayoutView& view() const { return view_; }
    // Counts the changes of the working copy's images made here: the window redraws the canvas
    // areas when it moves.
    std::uint32_t revision() const { return revision_; }
    // The image to open by "New image": the first closed one the splicing type allows; none when
    // every allowed image is open.
    std::optional<int> NextImageToOpen() const;

  private:
    cfg::TQIV_para* WorkingCopy() const;
    const cfg::TQIV_para* DeviceRecord() const;
    bool Connected() const;
    bool QueueWindow(std::uint16_t selector, const std::string& text);
    bool QueueTypeWord(int image, std::uint16_t value, std::uint16_t sign, const std::string& text);
    void UpdateLimits(const cfg::TQIV_para& working, const tag_QIVRange& profile);
    void Changed() { ++revision_; }

    // User-interface thread.
    TQIVImageLayoutEnvironment env_;
    TQIVImagePageEnabling enabling_;
    TQIVImageLayoutView view_;
    std::uint32_t ledWMax_ = 0;  // the LED size the image edits are bound to
    std::uint32_t ledHMax_ = 0;
    std::optional<TImageEditMaxima> maxima_;
    std::uint32_t revision_ = 0;
};

}  // namespace kav::vp

#pragma once
// The state half of the console's image pages: the "Window layout" page (size and position of each
// image with its "Send", status, output, static frame and hot spare; the general hot spare and the
// graphic overlay of protocol 0; "New image" and "Send" of all images), the signal-source and
// rotation buttons of each image, and the commands of the layout canvas's menu. Edits go into the
// current device's working copy, always within the LED screen; requests go to the worker through the
// dispatcher. No widgets: the pages show view() after each call; tests drive it headless.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/link/videoproc/protocol/state/qiv_state.h"
#include "config/model/qiv/qiv.h"
#include "config/videoproc/ui/canvas/canvas_menu.h"
#include "config/videoproc/ui/dispatch/qiv_dispatch.h"
#include "config/videoproc/ui/splicing/splicing_layout.h"
#include "platform/win/prompt.h"

namespace kav::vp {

struct TQIVImageLayoutEnvironment {
    TQIVDispatcher& dispatcher;
    cfg::Tqiv& qiv;
    TQIVSharedState& shared;            // the connected model's profile and the current device index
    std::function<bool()> applyAll;     // the link page's "apply to all"; may be empty (off)
    win::Prompter* prompter = nullptr;  // the "Prompt" boxes; null: none is shown
};

// The edits of one image: X, Y, W, H.
enum class TQIVImageEdit : std::uint8_t { X = 0, Y = 1, W = 2, H = 3 };
inline constexpr std::size_t kQIVImageEditCount = 4;

// The rotation buttons (the low bits of the image's type word): captions and hints.
inline constexpr std::array<const char*, 4> kQIVRotationCaptions = {"Normal", "H Mirror", "V Mirror",
                                                                    "H+V Mirror"};
inline constexpr std::array<const char*, 4> kQIVRotationHints = {
    "Normal display", "Mirror Horizontally", "Mirror Vertically", "Horizontal and vertical image"};
// The suffixes of the rotation buttons' names.
inline constexpr std::array<const char*, 4> kQIVRotationNames = {"N", "H", "V", "HV"};

// The items of the page's lists; the item index is the value the handlers use.
inline constexpr std::array<const char*, 2> kQIVImageStatusItems = {"Close", "Open"};
inline constexpr std::array<const char*, 2> kQIVImageOutputItems = {"Display signal", "Black screen"};
inline constexpr std::array<const char*, 3> kQIVGeneralHotSpareItems = {"None", "DVI & HDMI", "CV1 & CV2"};
inline constexpr std::array<const char*, 3> kQIVGraphicBackColorItems = {"Blue", "White", "Black"};

// What the pages and the menu may do, decided by the console's feature enabling.
struct TQIVImagePageEnabling {
    bool layout = false;            // the layout page and the canvas commands
    std::array<bool, 4> sources{};  // source and rotation buttons of images 1-4
    bool operator==(const TQIVImagePageEnabling&) const = default;
};

struct TQIVImageRowView {
    bool shown = false;          // the model has this image
    bool open = false;           // the image is open in the working copy
    bool enabled = false;        // its edits and "Send"
    bool statusEnabled = false;  // its status list (images 2-4)
    int status = 0;              // item of kQIVImageStatusItems
    int output = 0;              // item of kQIVImageOutputItems
    bool outputEnabled = false;  // protocols 1-3, open
    int staticFrame = 0;         // item of kQIVImageStatusItems
    bool staticEnabled = false;
    std::vector<std::string> hotSpares;  // "None", then the image's hot-spare sources
    int hotSpare = 0;
    bool hotSpareEnabled = false;
    std::array<int, kQIVImageEditCount> values{};
    std::array<int, kQIVImageEditCount> minima{};
    std::array<int, kQIVImageEditCount> maxima{};
    std::vector<std::string> sources;  // captions of the enabled sources' buttons
    std::optional<int> pressedSource;  // button index
    bool sourcesEnabled = false;
    std::optional<int> pressedRotation;  // 0 Normal .. 3 H+V Mirror
    bool rotationEnabled = false;        // protocols 1-3 only
    bool operator==(const TQIVImageRowView&) const = default;
};

struct TQIVImageLayoutView {
    std::array<TQIVImageRowView, 4> images{};
    int selected = 0;         // image 0..3 the canvas selected
    bool protocol0 = false;   // the general hot spare and the graphic overlay show instead of the
                              // per-image output, rotation, static frame and hot spare
    int generalHotSpare = 0;  // item of kQIVGeneralHotSpareItems
    int graphicSwitch = 0;    // item of kQIVImageStatusItems
    int graphicBackColor = 0;
    bool graphicSwitchEnabled = false;
    bool graphicBackColorEnabled = false;
    bool pageEnabled = false;   // the canvas, "New image", "Send" and the general hot spare
    bool newImageShown = true;  // "New image": a model of two images or more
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
    // An edit left (or Enter pressed in it): the edit's clamp keeps the image inside the LED screen
    // and stores the pair it checks, and the view shows both. Sends nothing.
    void EditChanged(int image, TQIVImageEdit edit, int value);
    // The canvas moved or sized image `id` (0..3) to this rectangle (LED-screen pixels): stored
    // within the edit ranges. Returns the stored rectangle (x, y, w, h) when it differs from the
    // dragged one, so the canvas can show where the image really is; none when nothing was stored.
    std::optional<std::array<int, 4>> CanvasMoved(int id, int x, int y, int w, int h);
    // Keeps every image rectangle of the working copy inside the LED screen and within the model's
    // image sizes; true when one changed.
    bool FitWorkingCopy();
    // The same for a record the console shows (the bounds are the working copy's LED screen).
    bool FitRecord(cfg::TQIV_para& rec);

    // The page's buttons and lists; true when a request was queued.
    bool SendImage(int image);  // "Send" of image 0..3: its size and position
    bool SendAll();             // "Send" of the tool bar: every image
    bool NewImage();            // opens the first closed image
    bool SourceClicked(int image, int button);
    bool RotationClicked(int image, int rotation);
    bool ChooseStatus(int image, int item);  // images 1..3 (2-4 to the user)
    bool ChooseOutput(int image, int item);
    bool ChooseStatic(int image, int item);
    bool ChooseHotSpare(int image, int item);
    bool ChooseGeneralHotSpare(int item);
    bool ChooseGraphicSwitch(int item);
    bool ChooseGraphicBackColor(int item);

    // The canvas menu.
    void Send_SelectedWindow(std::uint16_t image) override;
    void SendSet_Testpattern(std::uint16_t image, std::uint16_t pattern) override;
    void Window_Close(std::uint16_t image) override;
    void Window_Fullscreen(std::uint16_t image) override;
    std::int32_t Range_WinCount() const override;
    bool Offers(TCanvasMenuTag command, std::uint16_t image) const override;

    const TQIVImageLayoutView& view() const { return view_; }
    // Counts the changes of the working copy's images made here: the window redraws the canvas
    // areas when it moves.
    std::uint32_t revision() const { return revision_; }
    // The image "New image" opens: the first image the device record shows closed; none when every
    // image of the model is open (or the protocol has no image to open).
    std::optional<int> NextImageToOpen() const;

  private:
    cfg::TQIV_para* WorkingCopy() const;
    const cfg::TQIV_para* DeviceRecord() const;
    bool Connected() const;
    std::uint16_t Protocol() const;
    bool ApplyAll() const { return env_.applyAll && env_.applyAll(); }
    bool OpenOnDevice(int image) const;
    void Box(const std::string& text) const;
    bool QueueWindow(int image, const std::string& text);
    bool QueueOne(std::uint8_t address, std::uint16_t value, std::uint16_t sign, const std::string& text);
    bool WriteOpen(int image, bool open);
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

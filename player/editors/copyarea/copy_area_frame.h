#pragma once
// TframCopyarea's logic: the one copy element of a "copy" area: what it copies (a rectangle of the
// desktop or another area of the same program), the source rectangle, the fit, timing and the
// background colour. Every accepted change is written into the live element; most are reported to the
// main window through the host. The form (copy_area_frame_form.h) only shows what View() says.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kav::model {
class TElementContainer;
class TMCopyarea;
class TPlayD3DBillList;
}  // namespace kav::model

namespace kav::editors::copyarea {

// What a copy area shows.
enum class CopyStyle : int32_t { Desktop = 0, ProgramArea = 1 };

// The four source boxes, in their order on the form.
enum class SourceBox : int { Left = 0, Top = 1, Width = 2, Height = 3 };

inline constexpr int32_t kMinSourceSize = 16;
inline constexpr int32_t kMaxSourceSize = 65536;
// The rectangle a copy area falls back to when what it copied is gone.
inline constexpr std::array<int32_t, 4> kFallbackSource{0, 0, 256, 256};

// The screen-region picker: reads `rect` (x, y, width, height) as the starting region and overwrites
// it with the one the operator picked. `owner` is the asking frame's window.
using ScreenRegionPicker =
    std::function<void(int32_t languageId, std::uintptr_t owner, std::array<int32_t, 4>& rect)>;

struct CopyAreaFrameHost {
    // The area-properties message to the main window; this frame always sends both flags clear.
    std::function<void()> updateareaproper;
    // Empty when the picker library did not load: "Select manual" then does nothing.
    ScreenRegionPicker pickRegion;
    std::function<int32_t()> languageId;
    std::function<std::uintptr_t()> ownerWindow;
};

struct CopyAreaFrameView {
    // --- UI thread only (a copy held by the frame)
    bool bound = false;
    bool programKindOffered = false;  // the kind list has "Current program area"
    int kind = 0;
    std::vector<std::string> areaNames;
    std::vector<std::string> areaIds;  // hidden, same order
    int areaIndex = -1;
    std::array<std::string, 4> source{"0", "0", "256", "256"};
    bool sourceEnabled = true;  // the source boxes, "Select manual", speed and hold
    int effect = 0;
    int speed = 0;
    int hold = 10;
    bool background = false;
    int32_t bkColor = 0;
    bool cut = false;
    std::array<int32_t, 4> cutRect{0, 0, 256, 256};
    bool cutEnabled = false;
    std::array<int32_t, 4> cutMin{0, 0, 16, 16};
    std::array<int32_t, 4> cutMax{0, 0, 256, 256};
};

class CopyAreaFrame {
  public:
    explicit CopyAreaFrame(CopyAreaFrameHost host);

    // Fills the source lists from `program` (the selected area's program page; nullptr for none).
    void addzonelist(const kav::model::TPlayD3DBillList* program);
    // Binds the area's element (adding one to an empty area) and fills the view.
    void addcontent(kav::model::TElementContainer* area);
    const CopyAreaFrameView& View() const { return view_; }
    kav::model::TMCopyarea* Element() const { return FMCopyarea; }

    void cmbCopyStyleChange(int index);
    void cmbAeraListChange(int index);
    // Enter in a source box: returns the text the box shows afterwards.
    std::string SourceEnter(SourceBox box, const std::string& text);
    // Leaving a source box stores nothing; returns the text brought into the box's range.
    std::string SourceExit(SourceBox box, const std::string& text) const;
    // "Select manual".
    void BtnselcopyClick();
    void cbEffectionChange(int index);
    void cbspeedChange(int index);
    void SpEdtDelayChange(int value);
    void chk_copybksetupClick(bool checked);
    void ColorPickerBtn_singleChange(int32_t bgr);
    void Chk_cropClick(bool checked);
    // The cut boxes' ranges for a source of w x h, enabled by `sta`.
    void setcutminmax(int32_t w, int32_t h, bool sta);

  private:
    void Report();
    void ShowSource();
    void ShowKind();

    // --- UI thread only
    CopyAreaFrameHost host_;
    const kav::model::TPlayD3DBillList* FProjectList = nullptr;  // borrowed
    kav::model::TElementContainer* area_ = nullptr;              // borrowed
    kav::model::TMCopyarea* FMCopyarea = nullptr;                // the bound element, owned by the area
    CopyAreaFrameView view_;
};

}  // namespace kav::editors::copyarea

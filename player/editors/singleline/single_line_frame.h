#pragma once
// TframSingleLine's logic: the subtitle items of a "singletext" area, their effect (continuous move
// left or right, or direct show), speed, hold time, vertical alignment and background, the area's
// head-to-tail flag, and the road from the single-line editor to each item's page pack. Every
// accepted change is written into the live element and reported to the main window through the host;
// the form (single_line_frame_form.h) only shows what View() says. The vertical kind's frame
// (player/editors/singlelinevti) builds on this class and changes the effect rules.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "player/editors/framebase/play_item_frame.h"
#include "player/model/singleline/single_line_element.h"

namespace kav::model {
class TElementContainer;
class TMSingleLine;
}  // namespace kav::model

namespace kav::editors::singleline {

enum class SingleLineEditMode : int32_t { New = 0, Open = 1, Import = 2 };

// The horizontal kind's effects (the item's Direction).
enum class SingleLineEffect : int32_t { MoveLeft = 0, MoveRight = 1, DirectShow = 2 };

// What the frame asks of the single-line editor for one edit.
struct SingleLineEditRequest {
    std::filesystem::path fileName;  // the item's ".orvs"
    std::filesystem::path importFile;
    std::string caption;
    SingleLineEditMode editmode = SingleLineEditMode::New;
    int32_t showwidth = 0;
    int32_t showheight = 0;
    // The vertical editor's settings: the item's alignment and effect.
    int32_t align = 1;
    int32_t stunt = 0;
};

struct SingleLineFrameHost : kav::editors::framebase::PlayItemFrameHost<SingleLineEditRequest> {
    // "Setting the end-to-end connection ..." answered with OK.
    std::function<bool()> confirmHeadtail;
};

// Everything the form shows, recomputed after every call. `stunt` is the effect list's index (the
// item's Direction); `continuousSpeed` picks the second speed list (vertical continuous effects).
struct SingleLineFrameView : kav::editors::framebase::PlayItemView {
    bool itemControlsEnabled = false;
    bool speedEnabled = true;
    bool positionEnabled = true;
    // Head-to-tail on and an item after the first selected: its effect and background are the first's.
    bool playSettingsLocked = false;
    bool nameEnabled = false;
    bool headtail = false;
};

inline constexpr int32_t kDirectShowHold = 10;  // five seconds
inline constexpr int32_t kMovingHold = 1;

class SingleLineFrame
    : public kav::editors::framebase::PlayItemFrame<kav::model::TMSingleLine, SingleLineFrameView,
                                                    SingleLineFrameHost> {
  public:
    explicit SingleLineFrame(SingleLineFrameHost host);
    virtual ~SingleLineFrame() = default;
    SingleLineFrame(SingleLineFrame&&) = default;
    SingleLineFrame& operator=(SingleLineFrame&&) = default;

    // The effect list ("Display stunts").
    virtual std::vector<std::string> EffectNames() const;

    // Binds the area and fills the list; selects the area's remembered item or the first.
    void addcontent(kav::model::TElementContainer* area);

    // List and tool bar.
    void SelectItem(int index);
    void sbtnNewClick();
    // The hidden Add button and a dropped file: a new item imported from `file` (".rtf" or ".txt").
    void sbtnAddClick(const std::filesystem::path& file);
    void sbtnEditClick();
    void sbtnDelClick();
    void sbtnUpClick();
    void sbtnDownClick();
    void SbtnSamestClick();
    // The "Head-to-tail" check box.
    virtual void CBallconnectClick(bool checked);

    // Play settings of the selected item. DirectionChange is the effect list.
    void DirectionChange(int index);
    void SpeedChange(int index);
    void DelayChange(int halfSeconds);
    void PositionChange(int index);
    void NameChange(const std::string& name);

    // The ".orvs" document of an item.
    static std::filesystem::path DocumentPath(const kav::model::TMSingleLine& line);
    // Rebuilds the item's ".txspic" pack from its document and stores its page count.
    static void chang_streamlist(kav::model::TMSingleLine& line);

  protected:
    // The element type string of new items.
    virtual std::string_view ItemType() const { return kav::model::kSingleLineAreaType; }
    // Shows the effect's speed and hold controls for `effect`; `hold` is the hold time shown.
    virtual void ShowEffect(int effect, int hold);
    // Holds the hold time `effect` gives on a change of effect.
    virtual int EffectHold(int effect) const;
    // After a changed effect of the selected item (page pack already rebuilt).
    virtual void AfterEffectChange(kav::model::TMSingleLine& line);
    // Whether the selected item's play settings follow the first item's.
    virtual bool LockedByHeadtail() const;
    // Copies the play settings that "All Bellow with the Same Mode" hands down.
    virtual void CopySameMode(const kav::model::TMSingleLine& from, kav::model::TMSingleLine& to) const;
    std::string Tr(const std::string& text) const;
    void RefreshButtons();

  private:
    void FillFromItem(kav::model::TMSingleLine& line);
    kav::model::TMSingleLine* NewItem(bool copyBackground);
    void OpenEditor(kav::model::TMSingleLine& line, SingleLineEditMode mode,
                    const std::filesystem::path& importFile = {});
};

}  // namespace kav::editors::singleline

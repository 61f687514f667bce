#pragma once
// What the frames listing an area's play items (text items, tables) share: the host they report
// through, the view fields they show, and the steps that work the same on every item kind (list
// buttons, transition and direction lists, reordering, copying play settings down the list, and the
// background controls). Each kind's frame keeps its own editor request and its item type.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "player/model/core/element_background.h"
#include "player/model/core/element_container.h"

namespace kav::editors::framebase {

using Translate = std::function<std::string(const std::string&)>;
using ChoosePicture = std::function<std::optional<std::string>()>;
using ConfirmSame = std::function<bool()>;

// `Request` is what the frame asks of its kind's editor for one edit.
template <class Request>
struct PlayItemFrameHost {
    // The area-properties message to the main window (changebk, changefile).
    std::function<void(bool, bool)> updateareaproper;
    // Shows the kind's editor modally; returns when it has closed (and written its file).
    std::function<void(const Request&)> openEditor;
    // The main window's current project file; empty until the project has been saved or opened.
    std::function<std::string()> projectFileName;
    // "Set current attributes to similar files?" answered with OK.
    ConfirmSame confirmSameSettings;
    // The picture dialog: a file, or nothing when cancelled.
    ChoosePicture choosePicture;
    // Translation of the frame's texts (item base name, "Random", transition and direction names).
    Translate translate;
};

// The fields every play-item frame shows; recomputed after every call.
struct PlayItemView {
    std::vector<std::string> names;
    int selected = -1;
    bool editEnabled = false;
    bool upEnabled = false;
    bool downEnabled = false;
    bool deleteEnabled = false;
    bool sameEnabled = false;
    std::string name;
    int stunt = 0;
    bool continuousSpeed = false;  // transitions 24 and above: the "1"-"6" speed list
    int speed = 2;                 // list index
    int interval = 10;
    bool holdEnabled = true;
    int position = 1;
    std::vector<std::string> directions;
    bool directionEnabled = false;
    int direction = -1;
    bool background = false;
    int bkShowMode = 0;
    int bkPicShowMode = 0;
    int32_t bkColor = 0;
    int bkAlpha = 100;
    std::string bkPicName;
    std::array<int32_t, 7> gradient{};
};

// `text` translated, or as it stands without a translation.
std::string Translated(const Translate& translate, const std::string& text);
// The transition list: "Random" and the transitions' names.
std::vector<std::string> TransitionNames(const Translate& translate);

// The selected entry of `area` when it is an `Item`, else nullptr.
template <class Item>
Item* SelectedItem(const kav::model::TElementContainer* area, const PlayItemView& view) {
    if (!area || view.selected < 0 || view.selected >= static_cast<int>(area->ElementList.size()))
        return nullptr;
    return dynamic_cast<Item*>(area->ElementList[static_cast<size_t>(view.selected)].element.get());
}
// Lists the names of `area`'s items into the view, each as its kind `Item` names it (a kind may keep a
// name of its own in place of the element's); returns their count.
template <class Item = kav::model::TElement>
int ListItemNames(const kav::model::TElementContainer* area, PlayItemView& view) {
    if (!area) return 0;
    for (const auto& entry : area->ElementList) {
        const auto* item = dynamic_cast<const Item*>(entry.element.get());
        view.names.push_back(item ? item->FileName() : entry.element->FileName());
    }
    return static_cast<int>(area->ElementList.size());
}
// The item the area remembers as selected, or the first when that is out of range.
int RememberedItem(const kav::model::TElementContainer& area, int count);
// Takes the selected item out of the area and the list.
void EraseSelected(kav::model::TElementContainer& area, PlayItemView& view);

// The list buttons for `count` items; returns whether a valid item is selected.
bool RefreshListButtons(PlayItemView& view, int count);
// Transitions from this index on are the static show and the continuous moves.
inline constexpr int kFirstContinuousSpeedStunt = 24;
// Above this index the pack is laid out for continuous movement.
inline constexpr int kLastPageStunt = 24;
// Highest speed index of the continuous list ("1" to "6").
inline constexpr int kMaxContinuousSpeed = 5;

// The item kinds keep their own speed, so the steps reading an item are templates over its type.

// The name, play settings and background of `item` into the view.
template <class Item>
void FillPlayItem(const Item& item, PlayItemView& view) {
    view.name = item.FileName();
    view.speed = item.Speed();
    view.interval = item.Interval();
    view.position = item.Position();
    const kav::model::ElementBackground& background = item.Background();
    view.background = background.FBkground;
    view.bkShowMode = background.FBkShowMode;
    view.bkColor = background.FBkColor;
    view.bkPicShowMode = background.FBkPicShowMode;
    view.bkAlpha = background.FBkAlpha;
    view.bkPicName = background.FBkPicName;
    view.gradient = background.Colours();
}

// The speed list, hold and direction controls for transition `index`.
void ShowTransition(PlayItemView& view, int index, const Translate& translate);

// Transition `index` on `item` with its speed list and directions; `keepDirection` keeps the item's
// direction. Returns whether the item's page pack must be rebuilt (moving into or out of the
// continuous transitions).
template <class Item>
bool ApplyTransition(Item& item, PlayItemView& view, int index, bool keepDirection,
                     const Translate& translate) {
    const bool rebuild = index != item.Stunt() && (index > kLastPageStunt || item.Stunt() > kLastPageStunt);
    item.SetStunt(index);
    view.stunt = index;
    ShowTransition(view, index, translate);
    if (index >= kFirstContinuousSpeedStunt && item.Speed() > kMaxContinuousSpeed)
        item.SetSpeed(kMaxContinuousSpeed);
    if (!keepDirection) item.SetDirection(index == 0 ? -1 : 0);
    view.speed = item.Speed();
    view.direction = item.Direction();
    return rebuild;
}

// Moves the selected item one place (`step` -1 up, +1 down) in the area and the view.
void MoveSelected(kav::model::TElementContainer& area, PlayItemView& view, int step);

// Gives every item after the selected one that is an `Item` the transition, speed, hold and direction
// of `from`.
template <class Item>
void CopyPlaySettingsDown(kav::model::TElementContainer& area, const Item& from, const PlayItemView& view) {
    for (size_t i = static_cast<size_t>(view.selected) + 1; i < area.ElementList.size(); ++i) {
        auto* other = dynamic_cast<Item*>(area.ElementList[i].element.get());
        if (!other) continue;
        other->SetStunt(from.Stunt());
        other->SetSpeed(from.Speed());
        other->SetInterval(from.Interval());
        other->SetDirection(from.Direction());
    }
}

// The background kind `index`: a picture background without a usable file asks for one, and falls
// back to the plain colour when none is chosen.
void ChooseBackgroundKind(kav::model::ElementBackground& background, PlayItemView& view, int index,
                          const ChoosePicture& choosePicture);
// The picture button; returns whether a picture was chosen.
bool ChooseBackgroundPicture(kav::model::ElementBackground& background, PlayItemView& view,
                             const ChoosePicture& choosePicture);
// Gradient colour `which` (0-6); returns whether it was in range.
bool SetGradientColour(kav::model::ElementBackground& background, PlayItemView& view, int which, int32_t bgr);

// The state every play-item frame keeps and the background controls of its selected item, which work
// the same on every kind: `Item` is the kind's element, `ViewT` what its form shows and `Host` what it
// reports through (a PlayItemFrameHost or a kind's own host with choosePicture and updateareaproper).
template <class Item, class ViewT, class Host>
class PlayItemFrame {
  public:
    // `backgroundChangesFile`: a redrawn background tells the main window the item's file changed.
    PlayItemFrame(Host host, bool backgroundChangesFile)
        : host_(std::move(host)), backgroundChangesFile_(backgroundChangesFile) {}

    const ViewT& View() const { return view_; }
    Item* Selected() const { return SelectedItem<Item>(area_, view_); }
    kav::model::TElementContainer* Area() const { return area_; }

    // Skips the area-properties message of the next selection once (set by the main window).
    bool bimage_change = false;

    // Background of the selected item.
    void BackgroundCheck(bool on) {
        Item* item = Selected();
        if (!item) return;
        item->Background().FBkground = on;
        view_.background = on;
        view_.bkAlpha = item->Background().FBkAlpha;
        BkShowModeChange(item->Background().FBkShowMode);
    }
    void BkShowModeChange(int index) {
        Item* item = Selected();
        if (!item || index < 0) return;
        ChooseBackgroundKind(item->Background(), view_, index, host_.choosePicture);
        backgroundpic();
    }
    void BkColorChange(int32_t bgr) {
        Item* item = Selected();
        if (!item || bOnCreate) return;
        item->Background().FBkColor = bgr;
        view_.bkColor = bgr;
        backgroundpic();
    }
    void BkPicShowModeChange(int index) {
        Item* item = Selected();
        if (!item || bOnCreate) return;
        item->Background().FBkPicShowMode = index;
        view_.bkPicShowMode = index;
        backgroundpic();
    }
    void BkPicButton() {
        Item* item = Selected();
        if (item && ChooseBackgroundPicture(item->Background(), view_, host_.choosePicture)) backgroundpic();
    }
    // WM_GAUGE_VALUE style 1: the edit shows the value; with a selection it becomes the item's.
    void BkAlphaChange(int alpha) {
        view_.bkAlpha = std::clamp(alpha, 0, 100);
        Item* item = Selected();
        if (!item) return;
        item->Background().FBkAlpha = view_.bkAlpha;
        backgroundpic();
    }
    void GradientColourChange(int which, int32_t bgr) {
        Item* item = Selected();
        if (item && SetGradientColour(item->Background(), view_, which, bgr)) backgroundpic();
    }
    // The background changed (or the texture picker wrote into it): the main window redraws.
    void backgroundpic() {
        if (Selected() && host_.updateareaproper) host_.updateareaproper(false, backgroundChangesFile_);
    }

  protected:
    // Whether the main window's project has never been saved or opened (its items' files are ours).
    bool ProjectUnsaved() const { return !host_.projectFileName || host_.projectFileName().empty(); }

    // Moves the selected item one place (`step` -1 up, +1 down); returns whether it moved.
    bool MoveSelectedItem(int step) {
        const int target = view_.selected + step;
        if (!Selected() || target < 0 || target >= static_cast<int>(view_.names.size())) return false;
        MoveSelected(*area_, view_, step);
        return true;
    }

    // Takes the selected item out of the area and the list; returns the item to select next, or -1
    // when none is left: the selection is then cleared, `refresh` shows it and the main window hears.
    template <class Refresh>
    int TakeSelectedItem(Refresh refresh) {
        const int index = view_.selected;
        EraseSelected(*area_, view_);
        if (!area_->ElementList.empty()) return std::max(0, index - 1);
        view_.selected = -1;
        area_->SetSelElementName("");
        area_->SetSelectindex(-1);
        refresh();
        if (host_.updateareaproper) host_.updateareaproper(false, false);
        return -1;
    }

    // --- UI thread only
    Host host_;
    kav::model::TElementContainer* area_ = nullptr;
    ViewT view_;
    // Set while the view is filled from an item: the controls' echoes change nothing.
    bool bOnCreate = false;

  private:
    // --- set once at construction
    bool backgroundChangesFile_ = false;
};

}  // namespace kav::editors::framebase

#pragma once
// TframDatabase's logic: the database table elements of a "database" area, added through the
// connection dialog and the table editor (and taken out again when the connection test fails),
// their table edited, reordered and deleted, and each element's name, page transition, speed, hold
// time, vertical alignment and background. Every accepted change is written into the live element
// and, where it shows on the canvas, reported to the main window; the form (database_frame_form.h)
// only shows View().
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "player/editors/database/table/table_editor.h"
#include "player/editors/framebase/play_item_frame.h"

namespace kav::model {
class TElementContainer;
class TMDatabase;
}  // namespace kav::model

namespace kav::editors::database {

// What the frame asks of the table editor for one use.
struct TableEditRequest {
    kav::model::TMDatabase* element = nullptr;
    TableEditMode mode = TableEditMode::New;
    std::filesystem::path fileName;  // the element's ".odbf"
    int32_t elementIndex = 0;        // the area's index minus one
};

struct DatabaseFrameHost {
    // The area-properties message to the main window (changebk, changefile).
    std::function<void(bool, bool)> updateareaproper;
    // Shows the connection dialog for the element modally; it sets the element's FFirstConnect.
    std::function<void(kav::model::TMDatabase&)> openConnection;
    // Shows the table editor modally.
    std::function<void(const TableEditRequest&)> openTableEditor;
    kav::editors::framebase::ChoosePicture choosePicture;
    kav::editors::framebase::Translate translate;
};

struct DatabaseFrameView : kav::editors::framebase::PlayItemView {
    bool itemControlsEnabled = false;
    bool positionEnabled = true;
};

class DatabaseFrame {
  public:
    // Transitions from this index on scroll continuously: no hold time, no alignment, 8 speeds.
    static constexpr int kFirstScrollingEffect = 25;
    // Hold time set when the transition changes.
    static constexpr int kPageHold = 10;
    static constexpr int kScrollHold = 1;

    explicit DatabaseFrame(DatabaseFrameHost host);

    // "Random" and the transitions except the last four (the continuous moves).
    std::vector<std::string> addstuntlist() const;

    // Binds the area, lists its elements and selects the first.
    void addcontent(kav::model::TElementContainer* area);
    const DatabaseFrameView& View() const { return view_; }
    kav::model::TMDatabase* Selected() const;
    // The element's table file.
    static std::filesystem::path TableFilePath(const kav::model::TMDatabase& element);

    // List and tool bar (sbtnAdd, sbtnEditTable and a double click, sbtnUp, sbtnDown, sbtnDel).
    void SelectItem(int index);
    void sbtnNewClick();
    void sbtnEditClick();
    void sbtnUpClick();
    void sbtnDownClick();
    void sbtnDelClick();
    // The shared list controls have a copy-down button; this frame has none.
    void SbtnSamestClick() {}

    // Play settings of the selected element.
    void cbStuntChange(int index);
    void SpeedChange(int index);
    void DelayChange(int halfSeconds);
    void PositionChange(int index);
    void NameChange(const std::string& name);
    // This frame has no direction list.
    void DirectionChange(int) {}

    // Background of the selected element.
    void BackgroundCheck(bool on);
    void BkShowModeChange(int index);
    void BkColorChange(int32_t bgr);
    void BkPicShowModeChange(int index);
    void BkPicButton();
    // WM_GAUGE_VALUE style 1.
    void BkAlphaChange(int alpha);
    void GradientColourChange(int which, int32_t bgr);
    // The texture picker wrote into the element's background.
    void backgroundpic();

  private:
    void compeditenable();
    void ShowMode(int index);
    void Notify(bool changebk, bool changefile) const;
    std::string Tr(const std::string& text) const;

    // --- UI thread only
    DatabaseFrameHost host_;
    kav::model::TElementContainer* area_ = nullptr;  // borrowed
    DatabaseFrameView view_;
    int addclick = 0;
    bool loading_ = false;  // the controls are being filled from an element
};

}  // namespace kav::editors::database

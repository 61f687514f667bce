#pragma once
// TframCell's logic: the tables of a "cell" area, their play settings (transition, speed, hold
// time, vertical alignment) and backgrounds, and the road from the table editor to each table's
// page pack. Every accepted change is written into the live element and reported to the main
// window through the host; the form (cell_frame_form.h) only shows what View() says.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "player/editors/framebase/play_item_frame.h"

namespace kav::model {
class TElementContainer;
class TMCell;
}  // namespace kav::model

namespace kav::editors::celltable {

// What the frame asks of the table editor: its fields for one edit.
struct GridEditRequest {
    std::string fileName;
    std::string caption;
    int32_t editmode = 0;
    int32_t showwidth = 0;
    int32_t showheight = 0;
    int32_t borderWidth = 0;
    int32_t elementIndex = 0;
};

using CellFrameHost = kav::editors::framebase::PlayItemFrameHost<GridEditRequest>;

// Everything the form shows, recomputed after every call.
struct CellFrameView : kav::editors::framebase::PlayItemView {
    bool tableControlsEnabled = false;
};

class CellFrame {
  public:
    explicit CellFrame(CellFrameHost host);

    // The transition list: "Random" and the transitions' names.
    std::vector<std::string> StuntNames() const;

    // Binds the area and fills the list; selects the area's remembered table or the first.
    void addcontent(kav::model::TElementContainer* area);
    const CellFrameView& View() const { return view_; }
    kav::model::TMCell* Selected() const;

    // Skips the area-properties message of the next selection once (set by the main window).
    bool bimage_change = false;

    // List and tool bar.
    void SelectTable(int index);
    void sbtnNewClick();
    void sbtnEditClick();
    void sbtnDelClick();
    void sbtnUpClick();
    void sbtnDownClick();
    void SbtnSamestClick();

    // Play settings of the selected table.
    void cmbStuntChange(int index);
    void SpeedChange(int index);
    void DelayChange(int halfSeconds);
    void PositionChange(int index);
    void NameChange(const std::string& name);
    void DirectionChange(int index);

    // Background of the selected table.
    void BackgroundCheck(bool on);
    void BkShowModeChange(int index);
    void BkColorChange(int32_t bgr);
    void BkPicShowModeChange(int index);
    void BkPicButton();
    void BkAlphaChange(int alpha);
    void GradientColourChange(int which, int32_t bgr);
    // The selected table's background changed (a texture or gradient style was chosen): the area
    // shows it again.
    void backgroundpic();

    // The ".orvg" document and ".txcpic" pack of a table.
    static std::filesystem::path DocumentPath(const kav::model::TMCell& cell);
    // Rebuilds the pack from the document with the element's geometry; its page count is kept.
    static void RebuildPagePack(kav::model::TMCell& cell);

  private:
    void Refresh();
    void FillFromTable();
    void ApplyStunt(int index, bool keepDirection);
    void OpenEditor(kav::model::TMCell& cell, int32_t mode);
    std::string Tr(const std::string& text) const;

    // --- UI thread only
    CellFrameHost host_;
    kav::model::TElementContainer* area_ = nullptr;
    CellFrameView view_;
    int AddClickCount = 0;
    bool bOnCreate = false;
    bool bchange = false;
};

}  // namespace kav::editors::celltable

#pragma once
// TframText's logic: the text items of a "text" area, their play settings (transition, speed, hold
// time, vertical alignment) and backgrounds, and the road from the page editor to each item's page
// pack. Every accepted change is written into the live element and reported to the main window
// through the host; the form (text_frame_form.h) only shows what View() says.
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
class TMText;
}  // namespace kav::model

namespace kav::editors::textframe {

enum class TextEditMode : int32_t { New = 0, Open = 1, Import = 2 };

// What the frame asks of the page editor for one edit.
struct TextEditRequest {
    std::filesystem::path fileName;  // the item's ".orvf"
    std::filesystem::path importFile;
    std::string caption;
    TextEditMode editmode = TextEditMode::New;
    int32_t showwidth = 0;
    int32_t showheight = 0;
    int32_t borderWidth = 0;
    int32_t elementIndex = 0;
};

using TextFrameHost = kav::editors::framebase::PlayItemFrameHost<TextEditRequest>;

// Everything the form shows, recomputed after every call.
struct TextFrameView : kav::editors::framebase::PlayItemView {
    TextFrameView() { speed = 7; }  // list index ("8")
    bool itemControlsEnabled = false;
};

class TextFrame
    : public kav::editors::framebase::PlayItemFrame<kav::model::TMText, TextFrameView, TextFrameHost> {
  public:
    explicit TextFrame(TextFrameHost host);

    // The transition list: "Random" and the transitions' names.
    std::vector<std::string> StuntNames() const;

    // Binds the area and fills the list; selects the area's remembered item or the first.
    void addcontent(kav::model::TElementContainer* area);

    // List and tool bar.
    void SelectItem(int index);
    void sbtnNewClick();
    // The hidden Add button: a new item filled from `file`, selected without a pack rebuild.
    void sbtnAddClick(const std::filesystem::path& file);
    void sbtnEditClick();
    void sbtnDelClick();
    void sbtnUpClick();
    void sbtnDownClick();
    void SbtnSamestClick();

    // Play settings of the selected item.
    void cbStuntChange(int index);
    void SpeedChange(int index);
    void DelayChange(int halfSeconds);
    void PositionChange(int index);
    void NameChange(const std::string& name);
    void DirectionChange(int index);

    // The ".orvf" document and ".txfpic" pack of an item.
    static std::filesystem::path DocumentPath(const kav::model::TMText& text);
    // Rebuilds the pack from the document with the element's geometry and stores its page count.
    static void RebuildPagePack(kav::model::TMText& text);

  private:
    void Refresh();
    void FillFromItem();
    void ApplyStunt(int index, bool keepDirection);
    kav::model::TMText* NewItem();
    void OpenEditor(kav::model::TMText& text, TextEditMode mode,
                    const std::filesystem::path& importFile = {});
    std::string Tr(const std::string& text) const;

    // --- UI thread only
    int AddClickCount = 0;
    bool bchange = false;
};

}  // namespace kav::editors::textframe

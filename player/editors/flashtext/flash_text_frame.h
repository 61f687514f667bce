#pragma once
// TframFlashText's logic: the flash-text items of a "flashtext" area, each with its list file
// (".ofxt") written by the flash-text editor and a cache picture (".fxtpic") for the edit canvas, its
// effect, speed, hold and name, and its background. Every accepted change is written into the live
// element and reported to the main window through the host; the form (flash_text_frame_form.h) only
// shows what View() says.
#include <QSize>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "player/editors/flashtext/flash_text_editor.h"
#include "player/editors/framebase/play_item_frame.h"

namespace kav::model {
class TElementContainer;
class TMFlashText;
}  // namespace kav::model

namespace kav::editors::flashtext {

// What the frame asks of the editor for one edit; the editor hands back effect, speed and hold.
struct FlashEditRequest {
    std::filesystem::path fileName;  // the item's ".ofxt"
    std::filesystem::path picName;   // the item's ".fxtpic"
    std::string caption;
    FlashEditMode editmode = FlashEditMode::New;
    int32_t showwidth = 0;
    int32_t showheight = 0;
    int32_t stunt = 0;
    int32_t speed = 0;
    int32_t staytime = 1;
};

struct FlashTextFrameHost {
    // The area-properties message to the main window (changebk, changefile).
    std::function<void(bool, bool)> updateareaproper;
    // Shows the editor modally; on return the request holds the editor's effect, speed and hold.
    std::function<void(FlashEditRequest&)> openEditor;
    // The main window's current project file; empty until the project has been saved or opened.
    std::function<std::string()> projectFileName;
    // "Set current attributes to similar files?" answered with OK.
    std::function<bool()> confirmSameSettings;
    kav::editors::framebase::ChoosePicture choosePicture;
    kav::editors::framebase::Translate translate;
};

struct FlashTextFrameView : kav::editors::framebase::PlayItemView {
    FlashTextFrameView() {
        speed = 0;
        interval = 1;
    }
    bool itemControlsEnabled = false;
};

class FlashTextFrame : public kav::editors::framebase::PlayItemFrame<kav::model::TMFlashText,
                                                                     FlashTextFrameView, FlashTextFrameHost> {
  public:
    explicit FlashTextFrame(FlashTextFrameHost host);

    // The effect list: the 73 effects' translated names.
    std::vector<std::string> StuntNames() const;

    void addcontent(kav::model::TElementContainer* area);

    void SelectItem(int index);
    void sbtnNewClick();
    void sbtnEditClick();
    void sbtnDelClick();
    void sbtnUpClick();
    void sbtnDownClick();
    void SbtnSamestClick();

    void cbStuntChange(int index);
    void SpeedChange(int index);
    void DelayChange(int halfSeconds);
    void NameChange(const std::string& name);

    // Makes sure item `i`'s cache picture exists at its inner size (`force`: render it anew).
    void showselectindexbmp(int i, bool force = false);
    // Deletes the item's cache picture; the error code is kept when it cannot be deleted.
    std::error_code deletetmpfile(const kav::model::TMFlashText& item);

    static std::filesystem::path ListPath(const kav::model::TMFlashText& item);
    // The editor's show size: the inner size, turned for rotation codes 2 and 3.
    static QSize EditorShowSize(const kav::model::TMFlashText& item);

  private:
    void RefreshButtons();
    void OpenEditor(kav::model::TMFlashText& item, FlashEditMode mode);
    std::string Tr(const std::string& text) const;
};

}  // namespace kav::editors::flashtext

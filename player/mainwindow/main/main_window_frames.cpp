// The kinds' property frames on their pages of the frame stack, made on first use, and the base
// frame's area messages (geometry, rotation, border) redrawing the area like a property change.
#include <QStackedWidget>
#include <QTabWidget>
#include <cstring>

#include "platform/win/gettext.h"
#include "platform/win/ini_file.h"
#include "player/editors/framebase/frame_messages.h"
#include "player/editors/screenframe/screen_frame_form.h"
#include "player/foundation/messages/main_window_messages.h"
#include "player/foundation/settings/settings_file.h"
#include "player/foundation/shared/rotation_codes.h"
#include "player/mainwindow/main/main_window.h"
#include "player/mainwindow/main/window_text.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "player/render/canvas/canvas_records.h"
#include "player/render/canvas/screen_canvas.h"
#include "player/render/canvas/video_preview.h"

namespace kav::mainwindow {

using kav::win::_;

// Called from ShowAreaFrame when the first frame is made, since these messages concern the frames.
// The three area messages share one handler and end in the same WMAreaPropertyChanged as a change
// reported by a kind's own frame.
void TMain::BindFrameMessages() {
    using namespace kav::editors::framebase;
    // wParam is the area's 1-based index; a committed size (lParam 1) rebuilds the area's pages.
    auto redraw = [this](kav::win::WParam index, kav::win::LParam lParam) {
        TAreaChangeMsg msg;
        // An index of 3 with lParam 1 becomes area 2 with changeFile 1. Any other lParam redraws
        // without rebuilding the pages.
        msg.area = static_cast<int32_t>(index) - 1;
        msg.changeFile = lParam == 1 ? 1 : 0;
        if (screens_.Slot(currentScreen_)) canvas_->WMAreaPropertyChanged(msg);
        return kav::win::LResult{0};
    };
    messages_.Bind(WM_AREA_GEOMETRY, redraw);
    messages_.Bind(WM_AREA_ROTATE, redraw);
    messages_.Bind(WM_AREA_BORDER, redraw);
    // The live video preview's position goes to the frames (the media frame shows it).
    messages_.Bind(kav::foundation::kMsgPreviewPosition, [this](kav::win::WParam, kav::win::LParam lParam) {
        if (lParam == 0) return kav::win::LResult{0};
        // The record is packed; it is copied out rather than read in place.
        kav::render::canvas::TPreviewPositionMsg report;
        std::memcpy(&report, reinterpret_cast<const void*>(lParam), sizeof report);
        // Only the edited screen's preview moves the frame.
        const kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(currentScreen_);
        // Reports from another screen's renderer are recognised by their tag and dropped;
        // otherwise a preview elsewhere would move the position shown for the selected area.
        if (!renderer || report.tag != renderer->ftagid()) return kav::win::LResult{0};
        // An entry can exist in the map before its frame has been made, so empty ones are passed
        // over.
        for (auto& [kind, page] : areaFrames_)
            if (page) page->PreviewProgress(report.position, report.duration);
        return kav::win::LResult{0};
    });
}

// The callbacks look up the current screen and settings each time they run, so one frame can serve
// all screens. The prompter pointers and pickScreenRegion are instead taken once, when the frame
// is made; the frame does not own the prompter, which must outlive it.
AreaFrameHost TMain::MakeAreaFrameHost() {
    AreaFrameHost host;
    host.prompter = prompter_.get();
    host.base.prompter = prompter_.get();
    host.base.playSize = [this] {
        kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(currentScreen_);
        // Without a renderer the result is a default QSize, which Qt treats as invalid (-1 by -1),
        // so a frame can tell it from a real size.
        return renderer ? QSize(renderer->FWidth(), renderer->FHeight()) : QSize();
    };
    host.base.ownerWindow = [this] { return Handle(); };
    host.base.renameNode = [this](const std::string& name) {
        ScreenSlot* slot = screens_.Slot(currentScreen_);
        TreeNode* node = slot ? slot->tree->Selected() : nullptr;
        if (!node) return;
        // The name is written to the model node first, because Mirror then copies the model into
        // the visible tree.
        node->text = name;
        treeViews_.Mirror(currentScreen_);
        // The edit canvas shows an area with no picture of its own by its name: drawn anew, as after
        // any other change of the area, so that the canvas does not keep the old name.
        if (node->Level() == 2) {
            TAreaChangeMsg msg;
            // An area node's data is its 1-based number, while the message takes a 0-based index:
            // data 1 means area 0. A new name does not alter the pages, so changeFile stays 0.
            msg.area = node->data - 1;
            msg.changeFile = 0;
            canvas_->WMAreaPropertyChanged(msg);
        }
    };
    host.projectFileName = [this] { return project_->CurrentProjectPath().string(); };
    host.rendererWindow = [this] {
        kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(currentScreen_);
        return renderer ? renderer->FWinHandle() : kav::win::WindowHandle{0};
    };
    host.languageId = [this] { return settings_.LanguageId; };
    // Sends the change to the main window as a message, which BindEditMessages has bound to
    // WMAreaPropertyChanged. The area is the one selected in the renderer, already in the form the
    // message takes, so nothing is subtracted here.
    host.reportChange = [this](bool changeBackground, bool changeFile) {
        kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(currentScreen_);
        if (!renderer) return;
        TAreaChangeMsg msg;
        msg.area = renderer->Selection().fselareaid;
        msg.changeFile = changeFile ? 1 : 0;
        msg.changeBackground = changeBackground ? 1 : 0;
        kav::win::SendMessage(Handle(), kMsgAreaPropertyChanged, 0, reinterpret_cast<kav::win::LParam>(&msg));
    };
    host.renderer = [this] { return playWindows_.gscreenrender(currentScreen_); };
    host.pickScreenRegion = services_.helpers.pickScreenRegion;
    host.screenCanvas = [this] { return playWindows_.screenCanvas(currentScreen_); };
    host.maxTexture = [this] {
        return std::make_pair(settings_.displayCaps.maxTextureWidth, settings_.displayCaps.maxTextureHeight);
    };
    return host;
}

// Makes the kind's frame on first use, fills it, and only then brings its page forward, so the
// previous area's values are not shown first. A kind with no page or no maker leaves the stack as
// it is.
void TMain::ShowAreaFrame(const AreaFrameTarget& target) {
    const AreaFrameEntry frame = AreaFrameOf(target.area.ElementType());
    if (frame.page < 0 || !frame.make) return;
    auto& page = areaFrames_[frame.page];
    if (!page) {
        // The [] above has already inserted an empty entry, so a size of 1 means this is the first
        // frame of all. That is how the messages get bound together with the first frame and not
        // again for each further kind.
        if (areaFrames_.size() == 1) BindFrameMessages();
        page = frame.make(MakeAreaFrameHost(), RzPC_FrameAll_->widget(frame.page));
    }
    page->Show(target);
    ShowPropertyPage(frame.page);
}

// Fills the screen frame from the settings. An index outside the list binds -1 with an empty
// entry, so the frame does not keep a former screen's values.
void TMain::ShowScreenFrame(int32_t index) {
    if (!screenFrame_) return;
    if (index < 0 || static_cast<size_t>(index) >= settings_.screens.size()) {
        screenFrame_->Bind(-1, {});
        return;
    }
    const kav::foundation::screenlist& s = settings_.screens[static_cast<size_t>(index)];
    screenFrame_->Bind(index, {s.iname, s.ileft, s.itop, s.iwidth, s.iheight, s.irotate});
}

// Takes over an edited screen entry in order: settings in memory, settings file, renderer, then
// tab and tree captions. An index outside the list changes nothing.
void TMain::ApplyScreenEntry(int32_t index, const kav::editors::screenframe::ScreenEntry& entry) {
    if (index < 0 || static_cast<size_t>(index) >= settings_.screens.size()) return;
    kav::foundation::screenlist& s = settings_.screens[static_cast<size_t>(index)];
    // Both comparisons must come before the assignments below, after which old and new values
    // would be equal and neither change would be noticed.
    const bool resized = entry.width != s.iwidth || entry.height != s.iheight;
    const bool rotated = entry.rotate != s.irotate;
    s.iname = entry.name;
    s.ileft = entry.left;
    s.itop = entry.top;
    s.iwidth = entry.width;
    s.iheight = entry.height;
    s.irotate = entry.rotate;
    if (SettingsWritable()) {
        try {
            kav::foundation::SaveWindowRects(settings_, services_.startup.settingsIni);
            kav::win::IniFile ini(services_.startup.settingsIni);
            // The section number is the 0-based index, so the first screen is WndRect0, although
            // the log line at the end calls it Screen 1.
            const std::string section = "WndRect" + std::to_string(index);
            ini.WriteString(section, "Name", entry.name);
            ini.WriteInteger(section, "Rotate_angle", entry.rotate);
            ini.UpdateFile();
        } catch (const std::exception& e) {
            // A failed save is reported but not undone: the new values stay in settings_ and are
            // still applied to the renderer below.
            prompter_->Error(_("The settings could not be saved: ") + e.what());
        }
    }
    if (kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(index)) {
        renderer->set_foperation(true);
        if (resized) {
            // Programs keep their own width and height, so each one must follow the screen's new
            // size; a mere move skips this.
            for (auto& program : renderer->fPlayBillList()) {
                program->SetWidth(entry.width);
                program->SetHeight(entry.height);
            }
        }
        if (rotated) {
            // The settings hold a rotation code while the renderer wants degrees, and the angle
            // must be set before setscreenrotate is called.
            renderer->set_frotate(kav::foundation::RotationCodeDegrees(entry.rotate));
            renderer->setscreenrotate();
        }
        // Called for a plain move too, as it also carries the position; the last argument says
        // whether the size changed.
        renderer->rsetrendersize(entry.left, entry.top, entry.width, entry.height, resized);
        renderer->set_foperation(false);
    }
    RzPC_LedScreen_->setTabText(index, Q(entry.name));
    // During play the root's text is left alone; the new name is in the settings all the same.
    if (!playControl_->state().playing) treeViews_.SetRootText(index, entry.name);
    Log("Screen " + std::to_string(index + 1) + " set to " + std::to_string(entry.width) + "x" +
        std::to_string(entry.height) + " at " + std::to_string(entry.left) + "," + std::to_string(entry.top));
}

}  // namespace kav::mainwindow

// The kinds' property frames on their pages of the frame stack, made on first use, and the base
// frame's area messages (geometry, rotation, border) redrawing the area like a property change.
#include <QStackedWidget>
#include <cstring>

#include "player/editors/framebase/frame_messages.h"
#include "player/foundation/messages/main_window_messages.h"
#include "player/mainwindow/editing/area_kinds.h"
#include "player/mainwindow/main/main_window.h"
#include "player/model/core/element_container.h"
#include "player/render/canvas/canvas_records.h"
#include "player/render/canvas/screen_canvas.h"
#include "player/render/canvas/video_preview.h"

namespace kav::mainwindow {

void TMain::BindFrameMessages() {
    using namespace kav::editors::framebase;
    // wParam is the area's 1-based index; a committed size (lParam 1) rebuilds the area's pages.
    auto redraw = [this](kav::win::WParam index, kav::win::LParam lParam) {
        TAreaChangeMsg msg;
        msg.area = static_cast<int32_t>(index) - 1;
        msg.changeFile = lParam == 1 ? 1 : 0;
        if (Slot(currentScreen_)) canvas_->WMAreaPropertyChanged(msg);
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
        if (!renderer || report.tag != renderer->ftagid()) return kav::win::LResult{0};
        for (auto& [kind, page] : areaFrames_)
            if (page) page->PreviewProgress(report.position, report.duration);
        return kav::win::LResult{0};
    });
}

AreaFrameHost TMain::MakeAreaFrameHost() {
    AreaFrameHost host;
    host.prompter = prompter_.get();
    host.base.playSize = [this] {
        kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(currentScreen_);
        return renderer ? QSize(renderer->FWidth(), renderer->FHeight()) : QSize();
    };
    host.base.ownerWindow = [this] { return Handle(); };
    host.base.renameNode = [this](const std::string& name) {
        ScreenSlot* slot = Slot(currentScreen_);
        if (!slot || !slot->tree->Selected()) return;
        slot->tree->Selected()->text = name;
        MirrorTree(currentScreen_);
    };
    host.projectFileName = [this] { return project_->CurrentProjectPath().string(); };
    host.rendererWindow = [this] {
        kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(currentScreen_);
        return renderer ? renderer->FWinHandle() : kav::win::WindowHandle{0};
    };
    host.languageId = [this] { return settings_.LanguageId; };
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
    host.pickScreenRegion = services_.pickScreenRegion;
    host.screenCanvas = [this] { return playWindows_.screenCanvas(currentScreen_); };
    host.maxTexture = [this] {
        return std::make_pair(settings_.displayCaps.maxTextureWidth, settings_.displayCaps.maxTextureHeight);
    };
    return host;
}

void TMain::ShowAreaFrame(const AreaFrameTarget& target) {
    const std::optional<AreaKind> kind = AreaKindOf(target.kindCode);
    const AreaFramePageFactory make = AreaFramePageFactoryOf(target.kindCode);
    if (!kind || kind->framePage < 0 || !make) return;
    auto& page = areaFrames_[kind->framePage];
    if (!page) {
        if (areaFrames_.size() == 1) BindFrameMessages();
        page = make(MakeAreaFrameHost(), RzPC_FrameAll_->widget(kind->framePage));
    }
    page->Show(target);
    ShowPropertyPage(kind->framePage);
}

}  // namespace kav::mainwindow

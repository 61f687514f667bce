// The multi-line text property frame on its page of the frame pages, with the base frame's area
// messages (geometry, rotation, border) redrawing the area like a property change.
#include <QStackedWidget>
#include <QVBoxLayout>

#include "player/editors/framebase/frame_messages.h"
#include "player/editors/textframe/text_frame_form.h"
#include "player/mainwindow/main/main_window.h"
#include "player/model/core/element_container.h"

namespace kav::mainwindow {

namespace {
// Used both to fetch the frame's parent page and to show it, so it must match the page's index in
// RzPC_FrameAll_.
constexpr int kTextFramePage = 4;
}  // namespace

// Runs once, just before the text frame is first made. One handler serves all three messages,
// since each asks for the same redraw.
void TMain::BindFrameMessages() {
    using namespace kav::editors::framebase;
    // wParam is the area's 1-based index; a committed size (lParam 1) rebuilds the area's pages.
    auto redraw = [this](kav::win::WParam index, kav::win::LParam lParam) {
        // Index 3 with lParam 1 gives area 2 and changeFile 1; any other lParam gives changeFile
        // 0. Without a slot for the current screen the message is dropped, and still answers 0.
        TAreaChangeMsg msg;
        msg.area = static_cast<int32_t>(index) - 1;
        msg.changeFile = lParam == 1 ? 1 : 0;
        if (Slot(currentScreen_)) canvas_->WMAreaPropertyChanged(msg);
        return kav::win::LResult{0};
    };
    messages_.Bind(WM_AREA_GEOMETRY, redraw);
    messages_.Bind(WM_AREA_ROTATE, redraw);
    messages_.Bind(WM_AREA_BORDER, redraw);
}

// The first call builds the frame and its wiring; later calls reuse them and only load another
// area.
void TMain::ShowTextFrame(kav::model::TElementContainer& area) {
    if (!textFrame_) {
        BindFrameMessages();
        kav::editors::textframe::TextFrameWiring wiring;
        // The callbacks look up the current screen at each call. The frame outlives a change of
        // screen, so a value captured here would go stale.
        wiring.base.playSize = [this] {
            kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(currentScreen_);
            return renderer ? QSize(renderer->FWidth(), renderer->FHeight()) : QSize();
        };
        wiring.base.ownerWindow = [this] { return Handle(); };
        // Changes the selected node's text before mirroring the tree; with no slot or no selected
        // node it does nothing.
        wiring.base.renameNode = [this](const std::string& name) {
            ScreenSlot* slot = Slot(currentScreen_);
            if (!slot || !slot->tree->Selected()) return;
            slot->tree->Selected()->text = name;
            MirrorTree(currentScreen_);
        };
        wiring.projectFileName = [this] { return project_->CurrentProjectPath().string(); };
        wiring.rendererWindow = [this] {
            kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(currentScreen_);
            return renderer ? renderer->FWinHandle() : kav::win::WindowHandle{0};
        };
        wiring.languageId = [this] { return settings_.LanguageId; };
        QWidget* page = RzPC_FrameAll_->widget(kTextFramePage);
        textFrame_ = new kav::editors::textframe::TframText(*prompter_, std::move(wiring), page);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout makes the page the frame's parent, so Qt deletes the frame with the page.
        layout->addWidget(textFrame_);
    }
    // Cleared on every call, before the content is loaded, so that a value left from the previous
    // area does not carry over.
    textFrame_->frame().bimage_change = false;
    textFrame_->addcontent(&area, area.ParentPlay(), area.ChildIndex(), area.iIndex());
    ShowPropertyPage(kTextFramePage);
}

}  // namespace kav::mainwindow

// The cell-table property frame on its page of the frame pages.
#include <QStackedWidget>
#include <QVBoxLayout>

#include "player/editors/celltable/frame/cell_frame_form.h"
#include "player/mainwindow/main/main_window.h"
#include "player/model/core/element_container.h"

namespace kav::mainwindow {

namespace {
// Shows the properties of one cell-table area on page 9 of RzPC_FrameAll_. The editor form is
// built on the first call and reused afterwards, each call loading the given area into it. Edits
// travel back as a window message that names the area selected on the current screen.
constexpr int kCellFramePage = 9;
}  // namespace

void TMain::ShowCellFrame(kav::model::TElementContainer& area) {
    if (!cellFrame_) {
        QWidget* page = RzPC_FrameAll_->widget(kCellFramePage);
        // The renderer is looked up at each report, because the form stays in use when
        // currentScreen_ changes.
        auto report = [this](bool changebk, bool changefile) {
            kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(currentScreen_);
            if (!renderer) return;
            TAreaChangeMsg msg;
            msg.area = renderer->Selection().fselareaid;
            msg.changeFile = changefile ? 1 : 0;
            msg.changeBackground = changebk ? 1 : 0;
            kav::win::SendMessage(Handle(), kMsgAreaPropertyChanged, 0,
                                  reinterpret_cast<kav::win::LParam>(&msg));
        };
        cellFrame_ = new kav::editors::celltable::TframCell(
            *prompter_, std::move(report), [this] { return project_->CurrentProjectPath().string(); }, page);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(cellFrame_);
    }
    // Cleared before the load, so a mark left by the previous area does not carry over.
    cellFrame_->frame().bimage_change = false;
    cellFrame_->addcontent(&area);
    ShowPropertyPage(kCellFramePage);
}

}  // namespace kav::mainwindow

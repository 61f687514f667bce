// The screen tabs of the main window: one tab per screen holding a tree view that mirrors the
// screen's program tree, the current screen, and what a tree selection shows.
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>

#include "platform/win/gettext.h"
#include "platform/win/messages.h"
#include "player/editors/programframe/program_frame_form.h"
#include "player/foundation/messages/main_window_messages.h"
#include "player/mainwindow/main/main_window.h"
#include "player/mainwindow/main/window_text.h"
#include "player/mainwindow/play/play_control.h"
#include "player/mainwindow/project/project_file.h"
#include "player/model/core/play_page.h"

namespace kav::mainwindow {

using kav::win::_;

// Keeps each screen's renderer, program tree and Qt tab in step. Each screen has a slot that is
// set up after its play window; a change in the tree is mirrored to the tab's view, and a click in
// the view comes back as a tree selection. Both a click and a newly created program end in
// RunScreenSelection, which writes the renderer's edit selection, sets the canvas and fills the
// property frame. Nodes carry numbers that start at 1, while the lists and fselareaid start at 0.
// The current screen is a shared index that can be set with or without these effects.
ProgramTree& TMain::Tree(int32_t screen) {
    return *screens_.Slot(screen)->tree;
}

// The play windows are made first, because the loop counts them and AddScreenSlot dereferences the
// renderer of each index. The settings must hold an entry for each play window.
void TMain::addallform_d3d() {
    playWindows_.addallform_d3d(Handle());
    for (int32_t i = 0; i < playWindows_.Count(); ++i) {
        playWindows_.gscreenrender(i)->set_fshowbackground(true);
        AddScreenSlot(i, settings_.screens[static_cast<size_t>(i)].iname);
    }
    if (RzPC_LedScreen_->count() > 0) RzPC_LedScreen_->setCurrentIndex(0);
}

void TMain::AddScreenSlot(int32_t index, const std::string& caption) {
    ScreenSlot slot;
    slot.tree = std::make_unique<ProgramTree>();
    kav::render::TPlayD3DRender& renderer = *playWindows_.gscreenrender(index);
    // The project screen works on the tree held by the slot's unique_ptr. Moving the slot into
    // screens_ moves the pointer and not the tree, so the tree's address stays the same.
    slot.project = std::make_unique<RendererProjectScreen>(
        renderer, *slot.tree,
        [this, index] {
            // The name is looked up at each call, so a later change in the settings is seen. An
            // index past the settings' list gives an empty name.
            return static_cast<size_t>(index) < settings_.screens.size()
                       ? settings_.screens[static_cast<size_t>(index)].iname
                       : std::string();
        },
        [this, index] {
            if (auto* canvas = playWindows_.screenCanvas(index)) canvas->clearpreview_play();
        });
    slot.play = std::make_unique<RendererPlayScreen>(renderer, settings_);
    slot.selectMenu = std::make_unique<QMenu>();
    slot.selectMenu->setObjectName(QString("SelectPlayMenu%1").arg(index));
    screens_.Insert(index, std::move(slot));
    AddTabSheet(index, caption);
    InstallAreaRequests(index);
    ProgramTree* tree = screens_.Slot(index)->tree.get();
    // The screen number is looked up from the tree at each change instead of being captured,
    // because erasing or inserting another screen can shift the numbers.
    tree->onChanged = [this, tree] { treeViews_.Mirror(screens_.IndexOfTree(tree)); };
}

void TMain::AddTabSheet(int32_t index, const std::string& caption) {
    QTreeWidget* view = treeViews_.AddView(index, *RzPC_LedScreen_, caption);
    treeCommands_.BindView(view);
    // As with the tree's own callback, the view is turned into a screen number when the signal
    // arrives. A view that is not found gives a negative number and is ignored.
    connect(view, &QTreeWidget::itemSelectionChanged, this, [this, view] {
        if (const int32_t screen = treeViews_.IndexOfView(view); screen >= 0) OnTreeItemSelected(screen);
    });
}

// Does nothing for an index without a slot. The view goes first, while the tree it mirrors still
// exists; erasing the slot then ends the tree and the play menu.
void TMain::DelTabSheet(int32_t index) {
    if (!screens_.Slot(index)) return;
    treeViews_.RemoveView(index, *RzPC_LedScreen_);
    screens_.Erase(index);
}

// Gives a screen's tree its root and one empty program, and selects that program. While
// bCreateNew_ is set, OnTreeItemSelected ignores the view's signals, so the selection is run once,
// explicitly, at the end.
void TMain::addformproject_d3d(int32_t index) {
    ScreenSlot& slot = *screens_.Slot(index);
    kav::render::TPlayD3DRender& renderer = *playWindows_.gscreenrender(index);
    ProgramTree& tree = *slot.tree;
    bCreateNew_ = true;
    tree.BeginUpdate();
    TreeNode* root = tree.AddRoot(renderer.fwindowtitile(), kScreenImage, kScreenImage, kScreenState);
    TreeNode* node = &AddEmptyProgramPage(*slot.project, *root, renderer.fPlayBillList(), clock_);
    // The number and the last list entry are read after the page has been added; back() needs a
    // list that is not empty.
    const int32_t number = renderer.fPlayCount();
    kav::render::EditSelection& selection = renderer.Selection();
    // Resetting the whole selection drops the area and program left from earlier before the new
    // values go in.
    selection = {};
    selection.fCurProjectId = number;
    selection.fselPlay = renderer.fPlayBillList().back().get();
    selection.fnowselectlevel = 1;
    tree.Select(node);
    tree.FullExpand();
    tree.EndUpdate();
    RunScreenSelection(index, *node);
    bCreateNew_ = false;
}

void TMain::OnTreeItemSelected(int32_t screen) {
    if (treeViews_.Mirroring() || bCreateNew_) return;
    ScreenSlot* slot = screens_.Slot(screen);
    const QList<QTreeWidgetItem*> items = treeViews_.View(screen)->selectedItems();
    TreeNode* node = items.isEmpty() ? nullptr : ScreenTreeViews::NodeOfItem(items.front());
    // A click that leaves nothing selected, or lands on the node the tree already holds, ends
    // here, so the same selection is not run twice.
    if (!node || node == slot->tree->Selected()) return;
    slot->tree->Select(node);
    RunScreenSelection(screen, *node);
}

// Level 0 is the screen, level 1 a program and level 2 an area. For the area with data 3 under the
// program with data 2, fCurProjectId becomes 2, fselPlay points to programs[1] and fselareaid
// becomes 2.
void TMain::RunScreenSelection(int screen, TreeNode& node) {
    kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(screen);
    if (!renderer) return;
    kav::render::EditSelection& selection = renderer->Selection();
    const int level = node.Level();
    const auto canvas = playWindows_.canvas(screen);
    toolbtn_areaenable(screen, true);
    // A live preview (a video, a clock, an animation) belongs to the area selected before: it ends
    // unless that same area stays selected, rather than drawing on into an area no longer shown.
    const TreeNode* programOfNode = level == 2 ? node.Parent() : level == 1 ? &node : nullptr;
    // Compared before the selection is overwritten below. With program 2 and fselareaid 0 stored,
    // the node with data 1 under program 2 is the same area; its sibling with data 2 gives 1 and
    // ends the preview.
    const bool sameArea = level == 2 && selection.fnowselectlevel == 2 && programOfNode &&
                          selection.fCurProjectId == programOfNode->data &&
                          selection.fselareaid == node.data - 1;
    if (!sameArea)
        if (auto* screenCanvas = playWindows_.screenCanvas(screen)) screenCanvas->clearpreview_play();
    // The canvas is told -1 for both area and program, but fselPlay and fCurProjectId keep their
    // values, so ShowSelectedProgram can still find the program afterwards.
    if (level == 0) {
        selection.fnowselectlevel = 0;
        selection.fselareaid = -1;
        if (canvas) {
            canvas->set_selectlevel(0);
            canvas->set_selectarea(-1);
            canvas->SelectProgram(-1);
        }
        ShowScreenFrame(screen);
        ShowPropertyPage(1);
        return;
    }
    const TreeNode& programNode = level == 1 ? node : *node.Parent();
    auto& programs = renderer->fPlayBillList();
    const int32_t index = programNode.data - 1;
    selection.fCurProjectId = programNode.data;
    // A program number outside the list, such as 0, which gives index -1, leads to a null program
    // and to -1 for the canvas.
    selection.fselPlay = index >= 0 && index < static_cast<int32_t>(programs.size())
                             ? programs[static_cast<size_t>(index)].get()
                             : nullptr;
    if (canvas) {
        canvas->set_selectlevel(level);
        canvas->set_selectarea(level == 2 ? node.data - 1 : -1);
        canvas->SelectProgram(selection.fselPlay ? index : -1);
    }
    if (level == 1) {
        selection.fnowselectlevel = 1;
        selection.fselareaid = -1;
        programFrame_->addcontent(selection.fselPlay);
        ShowPropertyPage(2);
    } else {
        selection.fnowselectlevel = 2;
        selection.fselareaid = node.data - 1;
        selection.fCurSelTarget = node.data - 1;
        if (auto* screenCanvas = playWindows_.screenCanvas(screen)) {
            screenCanvas->mouse().set_Framebtnshow(true);
            screenCanvas->updateselectrect(node.data - 1);
        }
        // Area numbers run from 1 to the list's size. Outside that range, or without a program,
        // the property page is left as it is.
        if (selection.fselPlay && node.data >= 1 &&
            node.data <= static_cast<int32_t>(selection.fselPlay->fPlayAreaList.size())) {
            kav::model::TElementContainer& area =
                *selection.fselPlay->fPlayAreaList[static_cast<size_t>(node.data - 1)];
            ShowAreaFrame({.area = area,
                           .program = selection.fselPlay,
                           .parentPlay = programNode.text,
                           .index = node.data,
                           .childIndex = node.Index()});
        }
    }
}

// The selection stores a pointer, so the program's position is found by comparing addresses. If it
// is no longer in the list, the canvas stays unchanged.
void TMain::ShowSelectedProgram(int screen) {
    kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(screen);
    const auto canvas = playWindows_.canvas(screen);
    if (!renderer || !canvas || !renderer->Selection().fselPlay) return;
    const auto& programs = renderer->fPlayBillList();
    for (size_t i = 0; i < programs.size(); ++i)
        if (programs[i].get() == renderer->Selection().fselPlay)
            canvas->SelectProgram(static_cast<int32_t>(i));
}

int32_t TMain::CurrentScreen() const {
    return currentScreen_;
}

// Sets the number alone, without touching frames, buttons or windows; SelectScreen adds those. An
// index out of range is ignored.
void TMain::SetCurrentScreen(int index) {
    if (index >= 0 && index < screens_.Count()) currentScreen_ = index;
}

void TMain::SelectScreen(int32_t index) {
    if (index < 0 || index >= screens_.Count()) return;
    kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(index);
    const bool changed = index != currentScreen_;
    currentScreen_ = index;
    // A project being opened fills the trees and selects their nodes itself.
    if (!renderer || (project_ && project_->bOnOpen)) {
        ShowScreenFrame(index);
        return;
    }
    if (changed) {
        // Posted, not sent, so the play window is raised after the current event has been handled.
        kav::win::PostMessage(Handle(), kav::foundation::kMsgRaisePlayWindow,
                              static_cast<kav::win::WParam>(index));
        // The property frames and the area buttons follow the node selected in the new screen's tree,
        // as if it had just been chosen: they showed the other screen's selection before.
        if (renderer->fplaymode() == 0) {
            ScreenSlot* slot = screens_.Slot(index);
            if (TreeNode* node = slot->tree->Selected()) {
                RunScreenSelection(index, *node);
            } else {
                ShowScreenFrame(index);
                toolbtn_areaenable(index, false);
            }
        }
        // The play buttons show the new screen's play state.
        if (playControl_) playControl_->RefreshPlayState(index);
    } else {
        ShowScreenFrame(index);
    }
}

void TMain::SelectScreenTab(int32_t tab) {
    if (tab < 0 || tab >= screens_.Count()) return;
    // Read before the tab changes, because setCurrentIndex can emit currentChanged, which runs
    // SelectScreen and updates currentScreen_. The explicit call below covers a tab that was
    // already in front, where Qt emits nothing.
    const bool alreadyCurrent = currentScreen_ == tab;
    RzPC_LedScreen_->setCurrentIndex(tab);
    SelectScreen(tab);
    // A change of screen raised the tab's play window; it comes to the top also when the current
    // screen was set to it before the tab itself was chosen (as the screens are set back one by one
    // after play).
    if (alreadyCurrent)
        kav::win::PostMessage(Handle(), kav::foundation::kMsgRaisePlayWindow,
                              static_cast<kav::win::WParam>(tab));
}

// Rebuilds each screen's menu from its renderer's play list. An action remembers its item by
// position, so the menu has to be built again after the list changes.
void TMain::createselect_popumenu() {
    for (int32_t i = 0; i < screens_.Count(); ++i) {
        ScreenSlot& slot = *screens_.Slot(i);
        slot.selectMenu->clear();
        kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(i);
        const auto items = renderer->PlayListMenu();
        for (size_t k = 0; k < items.size(); ++k) {
            QAction* action = slot.selectMenu->addAction(Q(items[k].caption));
            action->setCheckable(true);
            action->setChecked(items[k].checked);
            action->setData(items[k].Tag);
            connect(action, &QAction::triggered, this, [renderer, k] { renderer->playlistmenuclick(k); });
        }
    }
}

// The slot owns the menu, so the pointer is good until DelTabSheet erases that screen. An unknown
// screen gives null.
QMenu* TMain::SelectPlayMenu(int32_t screen) const {
    const ScreenSlot* slot = screens_.Slot(screen);
    return slot ? slot->selectMenu.get() : nullptr;
}

}  // namespace kav::mainwindow

// The editing commands of the main window: the second tool bar (new program, add-area buttons,
// delete, order, copy and paste), the Edit menu's items, the area creation requests the renderers
// answer, and the enabling of those commands by the selected tree level. The commands themselves are
// the TreeEditor's; this file only binds them.
#include <QBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/flow_layout.h"
#include "player/editors/mediaframe/file_threads.h"
#include "player/mainwindow/busy/busy_indicator.h"
#include "player/mainwindow/busy/busy_messages.h"
#include "player/mainwindow/editing/area_kinds.h"
#include "player/mainwindow/editing/area_request.h"
#include "player/mainwindow/kinds/element_kinds.h"
#include "player/mainwindow/main/main_window.h"
#include "player/mainwindow/main/main_window_controls.h"
#include "player/mainwindow/main/window_text.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "player/render/canvas/screen_canvas.h"
#include "player/render/messages/render_messages.h"
#include "player/render/messages/renderer_commands.h"

namespace kav::mainwindow {

using kav::win::_;
using kav::win::N_;

// Each button starts disabled and is filed in buttons_ under its object name. toolbtn_areaenable
// later switches the editing buttons by those same names, so a name changed here must change there
// too.
QWidget* TMain::BuildEditToolBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName("ToolBar2");
    // Wraps onto a second row where the language's captions are wider than the window.
    auto* layout = new kav::dialogs::FlowLayout(bar);
    layout->setContentsMargins(2, 2, 2, 2);
    // Each caption keeps its catalog key, so that a language switch gives it its text again.
    auto add = [&](const char* name, const char* key, std::function<void()> click) {
        auto* button = new QToolButton(bar);
        button->setObjectName(name);
        button->setText(Q(_(key)));
        // The untranslated key is stored, not the translated caption, since a translated text
        // could not be looked up again for another language.
        button->setProperty(kCatalogKey, key);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setEnabled(false);
        connect(button, &QToolButton::clicked, this, std::move(click));
        layout->addWidget(button);
        buttons_[name] = button;
    };
    add("Ttb_Add", N_("New Program"), [this] { treeCommands_.Ttb_AddClick(); });
    add("Ttb_program", N_("Program Page"), [this] { treeCommands_.AddProject(); });
    for (const kav::kinds::AddAreaItem& area : ProgramAddAreaButtons()) {
        // The type code is worked out before the handler is made and captured by value, because
        // the loop's area reference ends with each pass while the handler runs on later clicks.
        const int32_t kind = ElementTypeCode(area.areaType);
        add(std::string(area.toolButton).c_str(), AreaDisplayKey(kind),
            [this, kind] { treeCommands_.AddZone(kind); });
    }
    add("Ttb_delete", N_("Delete"), [this] { treeCommands_.Ttb_deleteClick(); });
    // The last argument of MoveProgram gives the direction: 0 here for Up, 1 below for Down.
    // RunEdit wraps the call so that the trees and button states are refreshed afterwards.
    add("Ttb_up", N_("Up"), [this] {
        treeCommands_.RunEdit([](TreeEditor& editor, EditScreen& s) { editor.MoveProgram(s, 0); });
    });
    add("Ttb_down", N_("Down"), [this] {
        treeCommands_.RunEdit([](TreeEditor& editor, EditScreen& s) { editor.MoveProgram(s, 1); });
    });
    add("Ttb_top", N_("Top layer"),
        [this] { treeCommands_.RunEdit([](TreeEditor& editor, EditScreen& s) { editor.AreaToTop(s); }); });
    add("Ttb_bottom", N_("Bottom layer"),
        [this] { treeCommands_.RunEdit([](TreeEditor& editor, EditScreen& s) { editor.AreaToBottom(s); }); });
    add("Ttb_copy", N_("Copy"),
        [this] { treeCommands_.RunEdit([](TreeEditor& editor, EditScreen& s) { editor.Copy(s); }); });
    add("Ttb_paste", N_("Paste"), [this] { treeCommands_.Ttb_pasteClick(); });
    add("Ttb_search", N_("Find"), [this] { treeCommands_.Ttb_searchClick(); });
    // Find does not depend on the selected node and toolbtn_areaenable never touches it, so it has
    // to be enabled here or it would stay grey.
    buttons_["Ttb_search"]->setEnabled(true);
    return bar;
}

// The handlers are the same commands as on the tool bar, so both routes go through the same
// checks. The helper returns the action so that a caller can attach further data to it.
void TMain::BuildEditMenu(QMenu* edit) {
    auto item = [&](const char* name, const char* key, std::function<void()> click) {
        QAction* action = edit->addAction(Q(_(key)));
        action->setObjectName(name);
        action->setProperty(kCatalogKey, key);
        connect(action, &QAction::triggered, this, std::move(click));
        menuItems_[name] = action;
        return action;
    };
    item("Deletetheselectedobjects1", N_("Delete"), [this] { treeCommands_.Ttb_deleteClick(); });
    item("Copy1", N_("Copy"),
         [this] { treeCommands_.RunEdit([](TreeEditor& editor, EditScreen& s) { editor.Copy(s); }); });
    item("Paste1", N_("Paste"), [this] { treeCommands_.Ttb_pasteClick(); });
    // This is the fourth item added here. MainWindowPlayView::menu_editchange keeps the item at
    // position 3 enabled on a root node, so in a menu that starts empty, an item inserted above
    // this one would move that exception to a different command.
    item("ProgramPage1", N_("Add Program Page"), [this] { treeCommands_.AddProject(); });
    for (const kav::kinds::AddAreaItem& area : ProgramAddAreaItems()) {
        // An area kind without a menu name gets no menu item; the tool bar takes its kinds from a
        // separate list.
        if (area.menuName.empty()) continue;
        const int32_t kind = ElementTypeCode(area.areaType);
        const std::string name(area.menuName);
        const std::string caption(area.menuCaption);
        item(name.c_str(), caption.c_str(), [this, kind] { treeCommands_.AddZone(kind); })->setData(kind);
    }
}

// One closure serves the three requests and tells them apart by message number. It keeps a plain
// pointer to the renderer, which is the same object that receives the commands at the end. A
// screen without a renderer is left alone.
void TMain::InstallAreaRequests(int32_t screen) {
    kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(screen);
    if (!renderer) return;
    // The screen's edit canvas makes the area: at its next free slot for a new area, at the copied
    // rectangle for a pasted one.
    auto create = [this, renderer, screen](uint32_t message, kav::win::WParam wParam) {
        // wParam carries the address of the sender's TPasteAreaMsg, the form in which EditScreenOf
        // sends it. The record is read during this call and its pointer is not kept.
        const auto* request = reinterpret_cast<const TPasteAreaMsg*>(wParam);
        kav::render::EditSelection& selection = renderer->Selection();
        const auto canvas = playWindows_.canvas(screen);
        // Nothing is made without a request, a canvas and a selected program, or while the
        // renderer's play mode is anything but 0.
        if (!request || !canvas || !selection.fselPlay || renderer->fplaymode() != 0) return;
        kav::model::TPlayD3DBillList& program = *selection.fselPlay;
        // The flag is true for both paste messages and false for kMsgAddArea; it is what separates
        // a copied rectangle from a free slot.
        const kav::render::canvas::NewArea area =
            NewAreaOf(*request, message != kav::render::kMsgAddArea, static_cast<int32_t>(Handle()));
        bool made = false;
        // This paste is given its target program explicitly, so the canvas need not be showing it.
        // The other two requests name no program and depend on the switch below.
        if (message == kav::render::kMsgPasteProgramArea) {
            made = canvas->pasteprogramarea(program, area);
        } else {
            // The canvas adds to the program it shows: the selected one.
            if (canvas->ProgramId() != program.FPlayUniqustr) ShowSelectedProgram(screen);
            made = canvas->addpreviewarea(area);
        }
        // Only after a success is the last entry of fPlayAreaList the new area. Going on after a
        // failure would give the texts to an older area, or call back() on an empty list.
        if (!made) return;
        const kav::model::TElementContainer& added = *program.fPlayAreaList.back();
        // An area may come without elements, and front() must not be called on an empty list. When
        // there are some, the first one receives the texts.
        if (!added.ElementList.empty())
            added.KindTraits().GiveNewElementTexts(*added.ElementList.front().element);
    };
    kav::render::RendererCommands commands;
    commands.addpreviewarea = [create](kav::win::WParam w) { create(kav::render::kMsgAddArea, w); };
    commands.pastepreviewarea = [create](kav::win::WParam w) { create(kav::render::kMsgPasteArea, w); };
    commands.pasteprogramarea = [create](kav::win::WParam w) {
        create(kav::render::kMsgPasteProgramArea, w);
    };
    renderer->SetCommands(std::move(commands));
}

// Bundles what one edit needs: the project, the selection, a way to send area requests to the
// renderer's window, and the renderer's tag. Both the screen's slot and its renderer must exist,
// because they are dereferenced directly; RunEdit tests the slot before it calls this.
EditScreen TMain::EditScreenOf(int32_t screen) {
    kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(screen);
    return EditScreen{*screens_.Slot(screen)->project, renderer->Selection(),
                      [renderer](uint32_t message, const TPasteAreaMsg& request) {
                          kav::win::SendMessage(renderer->FWinHandle(), message,
                                                reinterpret_cast<kav::win::WParam>(&request), 1);
                      },
                      renderer->ftagid()};
}

// The common path for edits: refuse while playing or without a screen, stop previews, run the
// command, then refresh. A refused command is dropped silently, with no message to the user.
// Commands that change the tree should come through here so that AfterEdit is not forgotten.
void TMain::RunEdit(const std::function<void(EditScreen&)>& command) {
    if (playControl_->state().playing || !screens_.Slot(currentScreen_)) return;
    // Edits stop the live previews of the canvas first.
    if (auto* canvas = playWindows_.screenCanvas(currentScreen_)) canvas->clearpreview_play();
    EditScreen s = EditScreenOf(currentScreen_);
    command(s);
    AfterEdit();
}

// Brings the display in line with the edited tree: first the visible tree, then the canvas and
// frames through the selection, and last the buttons. The order lets the button states reflect the
// selection as it stands after the other two steps.
void TMain::AfterEdit() {
    ScreenSlot* slot = screens_.Slot(currentScreen_);
    if (!slot) return;
    treeViews_.Mirror(currentScreen_);
    if (TreeNode* node = slot->tree->Selected()) RunScreenSelection(currentScreen_, *node);
    // An edit can leave nothing selected. The selection is therefore asked for again, and a null
    // one turns the area buttons off.
    toolbtn_areaenable(currentScreen_, slot->tree->Selected() != nullptr);
}

// Sets up the callbacks for CanvasMessages, creates it, then binds the window messages to it.
// Callbacks for the current screen read currentScreen_ when they run, so changing tabs needs no
// new binding.
void TMain::BindEditMessages() {
    CanvasHooks hooks;
    // A screen's canvas names itself by its renderer's message window.
    hooks.currentWindow = [this] {
        kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(currentScreen_);
        return renderer ? renderer->FWinHandle() : kav::win::WindowHandle{0};
    };
    hooks.switchToWindow = [this](kav::win::WindowHandle window) {
        // Screens are matched by their renderer's window handle. A handle that belongs to none of
        // them changes nothing.
        for (int32_t i = 0; i < screens_.Count(); ++i)
            if (playWindows_.gscreenrender(i)->FWinHandle() == window) SelectScreenTab(i);
    };
    // Selecting the node in the model does not redraw by itself: Mirror carries it to the visible
    // tree, and RunScreenSelection then acts on it as for a selection made in the tree.
    hooks.selectNode = [this](TreeNode& node) {
        ScreenSlot* slot = screens_.Slot(currentScreen_);
        if (!slot) return;
        slot->tree->Select(&node);
        treeViews_.Mirror(currentScreen_);
        RunScreenSelection(currentScreen_, node);
    };
    // The canvas refreshes the moved area and places the selection frame on it.
    hooks.updateareaimage_position = [this](int32_t index) {
        if (auto* canvas = playWindows_.screenCanvas(currentScreen_)) canvas->updateareaimage_position(index);
    };
    hooks.updateareaimage_content = [this](int32_t index) {
        if (auto* canvas = playWindows_.screenCanvas(currentScreen_)) canvas->updateareaimage_content(index);
    };
    // The page cache of the area's selected element after a resize or a change of its file settings,
    // under the busy indicator; one place for every area kind's frame.
    hooks.rebuildPageCache = [this](int32_t index) {
        kav::model::TPlayD3DBillList* program = EditScreenOf(currentScreen_).selection.fselPlay;
        // The index is 0-based. With three areas, 0 to 2 pass and 3 is dropped, as is a call with
        // no program selected.
        if (!program || index < 0 || index >= static_cast<int32_t>(program->fPlayAreaList.size())) return;
        kav::model::TElementContainer& area = *program->fPlayAreaList[static_cast<size_t>(index)];
        ShowBusyWait(this, Handle(), kBusyNoContinuation, 0);
        // A rebuild function supplied in services_ takes the place of the default
        // RunChangefileThread; the two are never both run.
        if (services_.rebuildPageCache) {
            services_.rebuildPageCache(area);
        } else {
            kav::editors::mediaframe::RunChangefileThread(area);
        }
        HideBusyWait();
    };
    hooks.videoPreviewRuns = [this] {
        auto* canvas = playWindows_.screenCanvas(currentScreen_);
        return canvas && canvas->video().g_ffplayxrun();
    };
    // CanvasMessages receives a function rather than a finished EditScreen, so it can ask for the
    // screen that is current when a message arrives.
    canvas_ =
        std::make_unique<CanvasMessages>([this] { return EditScreenOf(currentScreen_); }, std::move(hooks));
    // Record is deduced from the handler's parameter, and lParam is cast to that type. The
    // compiler cannot check the sender, so each message must be sent with the address of exactly
    // the record its handler below takes. A null record or a missing screen is ignored.
    auto bind = [this]<typename Record>(uint32_t message, void (CanvasMessages::*handler)(const Record&)) {
        messages_.Bind(message, [this, handler](kav::win::WParam, kav::win::LParam lParam) {
            const auto* record = reinterpret_cast<const Record*>(lParam);
            if (record && screens_.Slot(currentScreen_)) (canvas_.get()->*handler)(*record);
            return kav::win::LResult{0};
        });
    };
    bind(kMsgAreaSelect, &CanvasMessages::WMCanvasSelect);
    bind(kMsgAreaRect, &CanvasMessages::WMCanvasFrameChanged);
    bind(kMsgAreaPropertyChanged, &CanvasMessages::WMAreaPropertyChanged);
    bind(kMsgAreaEffectChanged, &CanvasMessages::WMAreaEffectChanged);
    // The canvas menu's layer commands (wParam 0 front, 1 back) and a click into a playing screen.
    messages_.Bind(kav::render::canvas::kMsgAreaLayer, [this](kav::win::WParam w, kav::win::LParam) {
        // Going through RunEdit gives the canvas menu the same play check and refresh as the tool
        // bar buttons. Any wParam other than 0 counts as back.
        treeCommands_.RunEdit([w](TreeEditor& editor, EditScreen& s) {
            if (w == 0) {
                editor.AreaToTop(s);
            } else {
                editor.AreaToBottom(s);
            }
        });
        return kav::win::LResult{0};
    });
    messages_.Bind(kav::render::canvas::kMsgShowScreenPage, [this](kav::win::WParam w, kav::win::LParam) {
        // Here wParam is the window handle of the clicked screen, not its index, hence the search
        // through the screens.
        for (int32_t i = 0; i < screens_.Count(); ++i)
            if (playWindows_.gscreenrender(i)->FWinHandle() == w) SelectScreenTab(i);
        return kav::win::LResult{0};
    });
}

// Levels are 0 for the screen's root, 1 for a program and 2 for an area; -1 stands for no
// selection and fails every level test below. Paste also needs a copied item, whose style is then
// not -1. Since AfterEdit calls this, Paste can become available right after a Copy.
void TMain::toolbtn_areaenable(int32_t screen, bool selectedNode) {
    ScreenSlot* slot = screens_.Slot(screen);
    const TreeNode* node = slot && selectedNode ? slot->tree->Selected() : nullptr;
    const int level = node ? node->Level() : -1;
    auto set = [this](const char* name, bool on) {
        if (QToolButton* button = Button(name)) button->setEnabled(on);
    };
    // For the second of three programs, Index is 1 and Count is 3: 1 > 0 and 1 + 1 < 3, so Up and
    // Down are both on. For areas the pairing turns round: Top layer needs a later sibling and
    // Bottom layer an earlier one. The first of two areas therefore gets only Top layer.
    const bool hasPrevious = node && node->Index() > 0;
    const bool hasNext = node && node->Parent() && node->Index() + 1 < node->Parent()->Count();
    const bool editable = level >= 1;
    set("Ttb_Add", level >= 0);
    set("Ttb_program", level >= 0);
    for (const kav::kinds::AddAreaItem& area : ProgramAddAreaButtons())
        set(std::string(area.toolButton).c_str(), editable);
    set("Ttb_delete", editable);
    set("Ttb_up", level == 1 && hasPrevious);
    set("Ttb_down", level == 1 && hasNext);
    set("Ttb_top", level == 2 && hasNext);
    set("Ttb_bottom", level == 2 && hasPrevious);
    set("Ttb_copy", editable);
    set("Ttb_paste", editable && treeCommands_.editor().copymsg().style != -1);
}

}  // namespace kav::mainwindow

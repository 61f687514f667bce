/*
 * Carries out the commands around the program tree: the popup menu, the search panel and the add,
 * delete and paste edits. Menu choices arrive in RunZoneCommand, which passes them to play control
 * or to an edit, and edits go through RunEdit so that the runner supplies the screen being edited.
 * Searches end in ShowSearchStep, which moves the selection in the tree first and then in its
 * view. The menu and the search panel have to be built before their handlers run, because those
 * use the stored widgets without checking them.
 */
#include "player/mainwindow/main/tree_commands.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

#include <optional>

#include "platform/win/gettext.h"
#include "player/mainwindow/editing/area_kinds.h"
#include "player/mainwindow/main/window_text.h"
#include "player/mainwindow/play/play_control.h"
#include "player/model/core/play_page.h"

namespace kav::mainwindow {

using kav::win::_;

// Adds one action per menu item, separators included, so zoneActions_ has the same order as the
// item list and PopupMenu_zonePopup can match states by index. Leaving separators out would shift
// every state behind them.
void TreeCommands::BuildMenu() {
    PopupMenu_zone_ = new QMenu(&parts_.window);
    PopupMenu_zone_->setObjectName("PopupMenu_zone");
    for (const ZoneMenuItem& item : ZoneMenuItems()) {
        QAction* action = item.caption.empty()
                              ? PopupMenu_zone_->addSeparator()
                              : PopupMenu_zone_->addAction(Q(_(std::string(item.caption).c_str())));
        // The length is passed along because the name is given as data and size, without relying
        // on a terminating zero.
        action->setObjectName(QString::fromUtf8(item.name.data(), static_cast<qsizetype>(item.name.size())));
        if (!item.areaType.empty()) action->setData(ElementTypeCode(item.areaType));
        // The item is captured by reference, so the list behind ZoneMenuItems() must live as long
        // as the menu.
        QObject::connect(action, &QAction::triggered, &parts_.window,
                         [this, &item] { RunZoneCommand(item); });
        zoneActions_.push_back(action);
    }
    QObject::connect(PopupMenu_zone_, &QMenu::aboutToShow, &parts_.window, [this] { PopupMenu_zonePopup(); });
    QObject::connect(PopupMenu_zone_, &QMenu::aboutToHide, &parts_.window, [this] { addclickbool_ = false; });
}

// Runs just before the menu appears: it gathers the current selection and screen into a context,
// lets the free function of the same name decide, and applies the answer to the actions. Without a
// slot or renderer the context keeps its defaults for the values they would supply.
void TreeCommands::PopupMenu_zonePopup() {
    ScreenSlot* slot = CurrentSlot();
    ZonePopupContext context;
    context.fromAddButton = addclickbool_;
    context.selected = slot ? slot->tree->Selected() : nullptr;
    if (kav::render::TPlayD3DRender* renderer =
            parts_.playWindows.gscreenrender(parts_.selection.current())) {
        const auto& programs = renderer->fPlayBillList();
        context.screenHasPrograms = !programs.empty();
        if (context.selected && context.selected->Level() == 1) {
            // Program numbers count from 1: data 3 means index 2. The range check below rejects
            // data 0, which gives -1, and a number beyond the renderer's list.
            const int32_t index = context.selected->data - 1;
            context.selectedProgramUrgent =
                index >= 0 && index < static_cast<int32_t>(programs.size()) &&
                programs[static_cast<size_t>(index)]->FPlayKind == kav::model::kUrgentProgram;
        }
    }
    // The full qualification is needed, since the plain name would find this member function
    // instead of the free one.
    const ZoneMenuState state = kav::mainwindow::PopupMenu_zonePopup(context);
    for (size_t i = 0; i < zoneActions_.size(); ++i) {
        zoneActions_[i]->setVisible(state[i].visible);
        zoneActions_[i]->setEnabled(state[i].enabled);
    }
}

void TreeCommands::RunZoneCommand(const ZoneMenuItem& item) {
    switch (item.command) {
        case ZoneCommand::Delete:
            Ttb_deleteClick();
            break;
        case ZoneCommand::PlayCurrentScreen:
            if (PlayControl* play = parts_.playControl()) play->TBtn_PLAYClick();
            break;
        case ZoneCommand::AddProgram:
            AddProject();
            break;
        case ZoneCommand::SetUrgent:
        case ZoneCommand::CancelUrgent:
            // An urgent program can be set or cancelled only while nothing plays; during play the
            // choice is ignored. Afterwards the view is mirrored again to show the change.
            if (PlayControl* play = parts_.playControl(); play && !play->state().playing) {
                if (item.command == ZoneCommand::SetUrgent) {
                    play->SetUrgentProgram();
                } else {
                    play->CancelUrgentProgram();
                }
                parts_.trees.Mirror(parts_.selection.current());
            }
            break;
        case ZoneCommand::AddArea:
            AddZone(ElementTypeCode(item.areaType));
            break;
        case ZoneCommand::None:
            break;
    }
}

void TreeCommands::PopupZoneMenuAt(QPoint globalPos, bool fromAddButton) {
    // The flag must be set before popup(), which emits aboutToShow and so reads it while choosing
    // the items to show. popup() doesn't wait for a choice.
    addclickbool_ = fromAddButton;
    PopupMenu_zone_->popup(globalPos);
}

void TreeCommands::Ttb_AddClick() {
    const auto found = parts_.buttons.find("Ttb_Add");
    if (found == parts_.buttons.end() || !found->second) return;
    QToolButton* button = found->second;
    // Just below the button.
    PopupZoneMenuAt(button->mapToGlobal(QPoint(0, button->height())), true);
}

void TreeCommands::BindView(QTreeWidget* view) {
    // Qt emits customContextMenuRequested only under this policy. The position it reports for a
    // tree view is relative to the viewport, hence the mapping through viewport() in the handler.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        view, &QTreeWidget::customContextMenuRequested, &parts_.window,
        [this, view](const QPoint& at) { PopupZoneMenuAt(view->viewport()->mapToGlobal(at), false); });
}

QWidget* TreeCommands::BuildSearchPanel(QWidget* parent) {
    Panel_search_ = new QWidget(parent);
    Panel_search_->setObjectName("Panel_search");
    // The search text on its own row, the two buttons below it.
    auto* rows = new QVBoxLayout(Panel_search_);
    rows->setContentsMargins(2, 2, 2, 2);
    Edit1_ = new QLineEdit(Panel_search_);
    Edit1_->setObjectName("Edit1");
    rows->addWidget(Edit1_);
    auto* layout = new QHBoxLayout;
    rows->addLayout(layout);
    // The click handler is copied into the connection because it outlives this local helper. Each
    // button is also entered in parts_.buttons under its object name, where RefreshSearchButtons
    // looks it up.
    auto add = [&](const char* name, const std::string& caption, void (TreeCommands::*click)()) {
        auto* button = new QToolButton(Panel_search_);
        button->setObjectName(name);
        button->setText(Q(caption));
        QObject::connect(button, &QToolButton::clicked, &parts_.window, [this, click] { (this->*click)(); });
        layout->addWidget(button);
        parts_.buttons[name] = button;
    };
    add("ToolButton_Snext", _("Search Next"), &TreeCommands::ToolButton_SnextClick);
    add("ToolButton_Spre", _("Search Previous"), &TreeCommands::ToolButton_SpreClick);
    layout->addStretch(1);
    QObject::connect(Edit1_, &QLineEdit::textChanged, &parts_.window, [this] {
        search_.TextChanged();
        RefreshSearchButtons();
    });
    // Return calls the handler directly, so it works regardless of whether the Search Next button
    // is enabled.
    QObject::connect(Edit1_, &QLineEdit::returnPressed, &parts_.window, [this] { ToolButton_SnextClick(); });
    Panel_search_->setVisible(false);
    return Panel_search_;
}

void TreeCommands::Ttb_searchClick() {
    // isHidden() looks at the panel's own state. isVisible() would also be false when just a
    // parent is hidden, and the toggle would then go the wrong way.
    const bool show = Panel_search_->isHidden();
    Panel_search_->setVisible(show);
    if (!show) return;
    {
        // Clearing would otherwise emit textChanged and run the search's TextChanged before Open()
        // below. The block ends with this scope, so later typing is noticed again.
        const QSignalBlocker quiet(Edit1_);
        Edit1_->clear();
    }
    search_.Open();
    RefreshSearchButtons();
    Edit1_->setFocus();
}

void TreeCommands::RefreshSearchButtons() {
    // Both buttons must already be registered by BuildSearchPanel: a missing name would yield a
    // null pointer here.
    parts_.buttons["ToolButton_Snext"]->setEnabled(search_.NextEnabled());
    parts_.buttons["ToolButton_Spre"]->setEnabled(search_.PreviousEnabled());
}

void TreeCommands::ShowSearchStep(const SearchStep& step) {
    RefreshSearchButtons();
    switch (step.outcome) {
        case SearchOutcome::NotFound:
            parts_.prompter.Inform(_("Not found!"));
            break;
        case SearchOutcome::Complete:
            parts_.prompter.Inform(_("Search Complete!"));
            break;
        case SearchOutcome::Selected:
            // The tree's selection changes first, because Mirror then brings the view in line with
            // the tree. Showing the node and moving the focus come last.
            if (ScreenSlot* slot = CurrentSlot(); slot && step.node) {
                const int32_t screen = parts_.selection.current();
                slot->tree->Select(step.node);
                parts_.trees.Mirror(screen);
                parts_.selection.show(screen, *step.node);
                if (QTreeWidget* view = parts_.trees.View(screen)) view->setFocus();
            }
            break;
        case SearchOutcome::None:
            break;
    }
}

void TreeCommands::ToolButton_SnextClick() {
    ScreenSlot* slot = CurrentSlot();
    if (!slot || Playing()) return;
    ShowSearchStep(search_.Next(*slot->tree, Edit1_->text().toStdString()));
}

void TreeCommands::ToolButton_SpreClick() {
    ScreenSlot* slot = CurrentSlot();
    if (!slot || Playing()) return;
    ShowSearchStep(search_.Previous(*slot->tree, Edit1_->text().toStdString()));
}

ScreenSlot* TreeCommands::CurrentSlot() {
    return parts_.screens.Slot(parts_.selection.current());
}

bool TreeCommands::Playing() const {
    const PlayControl* play = parts_.playControl();
    return play && play->state().playing;
}

// --- the Edit commands

void TreeCommands::RunEdit(const std::function<void(TreeEditor&, EditScreen&)>& command) {
    // The command is captured by reference, so the runner has to call it before run() returns.
    // Ttb_pasteClick depends on the same thing when it reads the outcome right afterwards.
    runner_.run([this, &command](EditScreen& s) { command(editor_, s); });
}

void TreeCommands::AddProject() {
    RunEdit([](TreeEditor& editor, EditScreen& s) { editor.AddProject(s); });
}

void TreeCommands::AddZone(int32_t kind) {
    RunEdit([kind](TreeEditor& editor, EditScreen& s) { editor.AddZone(s, kind); });
}

void TreeCommands::Ttb_deleteClick() {
    if (Playing()) return;
    ScreenSlot* slot = CurrentSlot();
    TreeNode* node = slot ? slot->tree->Selected() : nullptr;
    // The root, at level 0, can't be deleted; programs at level 1 and the nodes below them can.
    if (!node || node->Level() == 0) return;
    // The button is off while the question is open, so a second click can't start another delete.
    // Refusing turns it back on.
    parts_.buttons["Ttb_delete"]->setEnabled(false);
    if (parts_.prompter.Ask({_("Continue to delete this item?"), _("Prompt"),
                             kav::win::PromptButtons::OkCancel, kav::win::PromptIcon::Information}) !=
        kav::win::PromptResult::Ok) {
        parts_.buttons["Ttb_delete"]->setEnabled(true);
        return;
    }
    RunEdit([](TreeEditor& editor, EditScreen& s) { editor.DeleteSelected(s); });
}

void TreeCommands::Ttb_pasteClick() {
    if (Playing()) return;
    // A negative screen number means there is nothing to paste from.
    const int32_t from = editor_.copymsg().screenid;
    if (from < 0) return;
    std::optional<EditScreen> source;
    // The source screen may no longer have a slot; Paste then gets a null pointer. The optional
    // keeps the source alive until the edit has run.
    if (parts_.screens.Slot(from)) source.emplace(runner_.screenOf(from));
    PasteOutcome outcome;
    RunEdit(
        [&](TreeEditor& editor, EditScreen& s) { outcome = editor.Paste(s, source ? &*source : nullptr); });
    if (!outcome.message.empty()) parts_.prompter.Warn(outcome.message);
}

}  // namespace kav::mainwindow

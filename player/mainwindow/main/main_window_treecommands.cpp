// The program tree's own commands in the main window: its pop-up menu (from a right-click in the tree
// and from the "New Program" tool button) and its search panel. The menu's states and the search are
// the tree presenters'; this file shows them and runs the chosen commands.
#include <QBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

#include "platform/win/gettext.h"
#include "player/mainwindow/main/main_window.h"
#include "player/model/core/play_page.h"

namespace kav::mainwindow {

using kav::win::_;

namespace {

// Offers the tree's commands through one pop-up menu and steps through the tree with a search. The
// menu is built once from a table, and its items are shown, hidden or disabled anew each time it
// opens, from the current screen's selection and from a flag telling which way it was opened. A
// chosen item is dispatched to the window or the play control. A search step comes back as an
// outcome, which becomes either a message or a selection run like a click in the tree.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// An empty caption in the table makes a separator. Separators go into zoneActions_ too, so an
// action's position equals its row in the table.
void TMain::BuildZoneMenu() {
    PopupMenu_zone_ = new QMenu(this);
    PopupMenu_zone_->setObjectName("PopupMenu_zone");
    for (const ZoneMenuItem& item : ZoneMenuItems()) {
        QAction* action = item.caption.empty()
                              ? PopupMenu_zone_->addSeparator()
                              : PopupMenu_zone_->addAction(Q(_(std::string(item.caption).c_str())));
        action->setObjectName(QString::fromUtf8(item.name.data(), static_cast<qsizetype>(item.name.size())));
        if (item.kind >= 0) action->setData(item.kind);
        // The lambda keeps a reference to the table row, so the table must live as long as the
        // menu.
        connect(action, &QAction::triggered, this, [this, &item] { RunZoneCommand(item); });
        zoneActions_.push_back(action);
    }
    connect(PopupMenu_zone_, &QMenu::aboutToShow, this, [this] { PopupMenu_zonePopup(); });
    connect(PopupMenu_zone_, &QMenu::aboutToHide, this, [this] { addclickbool_ = false; });
}

// Runs just before the menu appears. Without a slot or a renderer the context keeps its defaults,
// with no node selected.
void TMain::PopupMenu_zonePopup() {
    ScreenSlot* slot = Slot(currentScreen_);
    ZonePopupContext context;
    context.fromAddButton = addclickbool_;
    context.selected = slot ? slot->tree->Selected() : nullptr;
    if (kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(currentScreen_)) {
        const auto& programs = renderer->fPlayBillList();
        context.screenHasPrograms = !programs.empty();
        if (context.selected && context.selected->Level() == 1) {
            // The node's data starts at 1, so data 1 means programs[0]. A number outside the list
            // leaves the urgent flag at its default.
            const int32_t index = context.selected->data - 1;
            context.selectedProgramUrgent =
                index >= 0 && index < static_cast<int32_t>(programs.size()) &&
                programs[static_cast<size_t>(index)]->FPlayKind == kav::model::kUrgentProgram;
        }
    }
    // The qualified name is needed: inside the class, the plain name would find this method and
    // not the free function that works out the states.
    const ZoneMenuState state = kav::mainwindow::PopupMenu_zonePopup(context);
    for (size_t i = 0; i < zoneActions_.size(); ++i) {
        zoneActions_[i]->setVisible(state[i].visible);
        zoneActions_[i]->setEnabled(state[i].enabled);
    }
}

void TMain::RunZoneCommand(const ZoneMenuItem& item) {
    switch (item.command) {
        case ZoneCommand::Delete:
            Ttb_deleteClick();
            break;
        case ZoneCommand::PlayCurrentScreen:
            playControl_->TBtn_PLAYClick();
            break;
        case ZoneCommand::AddProgram:
            AddProject();
            break;
        // Both urgent commands share the check that nothing is playing and the mirroring
        // afterwards, which brings the tree's new state into the view.
        case ZoneCommand::SetUrgent:
        case ZoneCommand::CancelUrgent:
            if (playControl_->state().playing) break;
            if (item.command == ZoneCommand::SetUrgent) {
                playControl_->SetUrgentProgram();
            } else {
                playControl_->CancelUrgentProgram();
            }
            MirrorTree(currentScreen_);
            break;
        case ZoneCommand::AddArea:
            AddZone(item.kind);
            break;
        case ZoneCommand::None:
            break;
    }
}

// The flag must be set before popup(), which emits aboutToShow during the call. It cannot be reset
// here, as popup() returns while the menu is still open; aboutToHide does that.
void TMain::PopupZoneMenuAt(QPoint globalPos, bool fromAddButton) {
    addclickbool_ = fromAddButton;
    PopupMenu_zone_->popup(globalPos);
}

void TMain::Ttb_AddClick() {
    QToolButton* button = Button("Ttb_Add");
    if (!button) return;
    // Just below the button.
    PopupZoneMenuAt(button->mapToGlobal(QPoint(0, button->height())), true);
}

void TMain::BindTreeMenu(QTreeWidget* view) {
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view, Qt gives the position in the viewport's coordinates, so the viewport
    // maps it and not the view.
    connect(view, &QTreeWidget::customContextMenuRequested, this,
            [this, view](const QPoint& at) { PopupZoneMenuAt(view->viewport()->mapToGlobal(at), false); });
}

// The panel starts hidden, and Ttb_searchClick toggles it. Both buttons are registered in
// buttons_, where RefreshSearchButtons looks them up by name.
QWidget* TMain::BuildSearchPanel(QWidget* parent) {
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
    auto add = [&](const char* name, const std::string& caption, void (TMain::*click)()) {
        auto* button = new QToolButton(Panel_search_);
        button->setObjectName(name);
        button->setText(Q(caption));
        // The method pointer is captured by value, because the connection outlives this call; the
        // helper itself captures by reference, as it is used only here.
        connect(button, &QToolButton::clicked, this, [this, click] { (this->*click)(); });
        layout->addWidget(button);
        buttons_[name] = button;
    };
    add("ToolButton_Snext", _("Search Next"), &TMain::ToolButton_SnextClick);
    add("ToolButton_Spre", _("Search Previous"), &TMain::ToolButton_SpreClick);
    layout->addStretch(1);
    // New text tells the search to adapt before the buttons ask it which directions are possible.
    connect(Edit1_, &QLineEdit::textChanged, this, [this] {
        search_.TextChanged();
        RefreshSearchButtons();
    });
    connect(Edit1_, &QLineEdit::returnPressed, this, [this] { ToolButton_SnextClick(); });
    Panel_search_->setVisible(false);
    return Panel_search_;
}

void TMain::Ttb_searchClick() {
    // isHidden() tells whether the panel itself was hidden; isVisible() would also be false while
    // a parent is hidden.
    const bool show = Panel_search_->isHidden();
    Panel_search_->setVisible(show);
    if (!show) return;
    {
        // Clearing the field would otherwise emit textChanged and run the search's text handling;
        // Open() sets up the search right after.
        const QSignalBlocker quiet(Edit1_);
        Edit1_->clear();
    }
    search_.Open();
    RefreshSearchButtons();
    Edit1_->setFocus();
}

void TMain::RefreshSearchButtons() {
    Button("ToolButton_Snext")->setEnabled(search_.NextEnabled());
    Button("ToolButton_Spre")->setEnabled(search_.PreviousEnabled());
}

void TMain::ShowSearchStep(const SearchStep& step) {
    RefreshSearchButtons();
    switch (step.outcome) {
        case SearchOutcome::NotFound:
            prompter_->Inform(_("Not found!"));
            break;
        case SearchOutcome::Complete:
            prompter_->Inform(_("Search Complete!"));
            break;
        case SearchOutcome::Selected:
            if (ScreenSlot* slot = Slot(currentScreen_); slot && step.node) {
                // The tree's selection is set before mirroring, so OnTreeItemSelected does not act
                // on the view's own change. The selection therefore has to be run explicitly.
                slot->tree->Select(step.node);
                MirrorTree(currentScreen_);
                RunScreenSelection(currentScreen_, *step.node);
                slot->view->setFocus();
            }
            break;
        case SearchOutcome::None:
            break;
    }
}

// Also reached by Return in the search field. It does nothing while playing or when the current
// screen has no slot.
void TMain::ToolButton_SnextClick() {
    ScreenSlot* slot = Slot(currentScreen_);
    if (!slot || playControl_->state().playing) return;
    ShowSearchStep(search_.Next(*slot->tree, Edit1_->text().toStdString()));
}

void TMain::ToolButton_SpreClick() {
    ScreenSlot* slot = Slot(currentScreen_);
    if (!slot || playControl_->state().playing) return;
    ShowSearchStep(search_.Previous(*slot->tree, Edit1_->text().toStdString()));
}

}  // namespace kav::mainwindow

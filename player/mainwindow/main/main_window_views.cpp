// The main window as play control and the project commands see it: its tool buttons, menu items,
// trees, pages, dialogs and window state behind the PlayControlView and ProjectUi interfaces.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <system_error>

#include "platform/win/gettext.h"
#include "platform/win/guid.h"
#include "player/dialogs/lostproject/lost_project_dialog.h"
#include "player/dialogs/pjexport/pjexport_dialog.h"
#include "player/mainwindow/main/main_window.h"
#include "player/mainwindow/project/project_text.h"
#include "player/model/core/app_context.h"

namespace kav::mainwindow {

using kav::win::_;

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Gives the key under which Button() looks the widget up, so every button call below goes through
// this mapping. A value that matches no case falls out of the switch and yields an empty string.
const char* ButtonName(PlayButton button) {
    switch (button) {
        case PlayButton::TBtn_PLAY:
            return "TBtn_PLAY";
        case PlayButton::TBtn_PLAYALL:
            return "TBtn_PLAYALL";
        case PlayButton::TBtn_PLAYSelect:
            return "TBtn_PLAYSelect";
        case PlayButton::TBtn_PAUSE:
            return "TBtn_PAUSE";
        case PlayButton::TBtn_STOP:
            return "TBtn_STOP";
        case PlayButton::TBtn_SAVE:
            return "TBtn_SAVE";
        case PlayButton::TBtn_NEW:
            return "TBtn_NEW";
        case PlayButton::TBtn_OPEN:
            return "TBtn_OPEN";
        case PlayButton::TBtn_Edit:
            return "TBtn_Edit";
        case PlayButton::TBtn_Hidewindow:
            return "TBtn_Hidewindow";
    }
    return "";
}

// Copies what play control needs out of a tree node, so the result holds no pointer into the tree.
// programData names the program the node belongs to: a level 2 node with data 7 under a program
// with data 3 gives programData 3, the program itself gives its own 3, and the root gives 0.
PlayTreeNode ToPlayNode(const TreeNode& node) {
    PlayTreeNode out;
    out.level = node.Level();
    out.data = node.data;
    out.programData =
        out.level == 2 && node.Parent() ? node.Parent()->data : (out.level == 1 ? node.data : 0);
    out.hasChildren = node.Count() > 0;
    out.text = node.text;
    return out;
}

// "description|pattern" -> "description (pattern)".
QString DialogFilter(const std::string& filter) {
    // Only the first bar splits the text: "Video|*.avi *.mp4" becomes "Video (*.avi *.mp4)", the
    // form Qt's file dialogs read. Text without a bar goes through unchanged.
    const auto bar = filter.find('|');
    if (bar == std::string::npos) return Q(filter);
    return Q(filter.substr(0, bar) + " (" + filter.substr(bar + 1) + ")");
}

}  // namespace

// --- PlayScreenList

int32_t TMain::Count() const {
    return static_cast<int32_t>(screens_.size());
}

// The pointer belongs to the slot and must not be kept once that screen is removed; an index
// without a slot gives nullptr.
PlayScreen* TMain::Screen(int32_t index) {
    ScreenSlot* slot = Slot(index);
    return slot ? slot->play.get() : nullptr;
}

// --- PlayControlView: buttons and menu items

void TMain::SetButtonEnabled(PlayButton button, bool enabled) {
    Button(ButtonName(button))->setEnabled(enabled);
}

bool TMain::ButtonEnabled(PlayButton button) const {
    return Button(ButtonName(button))->isEnabled();
}

void TMain::SetButtonVisible(PlayButton button, bool visible) {
    Button(ButtonName(button))->setVisible(visible);
}

void TMain::SetButtonCaption(PlayButton button, const std::string& caption) {
    Button(ButtonName(button))->setText(Q(caption));
}

std::string TMain::ButtonCaption(PlayButton button) const {
    return Button(ButtonName(button))->text().toStdString();
}

void TMain::SetButtonImage(PlayButton button, int32_t image) {
    // The image number is only recorded as a dynamic property of the widget; no icon is set here.
    Button(ButtonName(button))->setProperty("ImageIndex", image);
}

ButtonGeometry TMain::ButtonRect(PlayButton button) const {
    const QToolButton* b = Button(ButtonName(button));
    // The corner is mapped up to the main window, not to the direct parent or the desktop.
    // PopupSelectPlayMenu expects the same coordinates, so a menu can be placed from this
    // rectangle.
    const QPoint topLeft = b->mapTo(this, QPoint(0, 0));
    return {topLeft.x(), topLeft.y(), b->width(), b->height()};
}

void TMain::SetMenuItemEnabled(PlayMenuItem item, bool enabled) {
    // Any value other than S2 ends at "N2G1", so a further PlayMenuItem needs its own case here.
    MenuItem(item == PlayMenuItem::S2 ? "S2" : "N2G1")->setEnabled(enabled);
}

void TMain::RefreshMainMenuImages() {
    menuBar()->update();
}

// --- PlayControlView: screens and trees

std::string TMain::ScreenName(int32_t screen) const {
    // The name comes from the settings list, not from the slot; a negative number or one past the
    // end gives an empty string.
    return screen >= 0 && static_cast<size_t>(screen) < settings_.screens.size()
               ? settings_.screens[static_cast<size_t>(screen)].iname
               : std::string();
}

std::string TMain::RootText(int32_t screen) const {
    const ScreenSlot* slot = Slot(screen);
    return slot && slot->tree->Root() ? slot->tree->Root()->text : std::string();
}

void TMain::SetRootText(int32_t screen, const std::string& text) {
    ScreenSlot* slot = Slot(screen);
    // A screen without a slot and a tree without a root are both left alone, as there is no node
    // to carry the text.
    if (!slot || !slot->tree->Root()) return;
    slot->tree->Root()->text = text;
    MirrorTree(screen);
}

void TMain::SelectRoot(int32_t screen) {
    if (ScreenSlot* slot = Slot(screen)) slot->tree->Select(slot->tree->Root());
}

void TMain::SelectFirstNode(int32_t screen) {
    if (ScreenSlot* slot = Slot(screen)) slot->tree->Select(slot->tree->NodeAt(0));
}

// Returns a snapshot: later changes to the tree don't show in it. An unknown screen and a tree
// with nothing selected both give nullopt, so the caller can't tell the two apart.
std::optional<PlayTreeNode> TMain::SelectedNode(int32_t screen) const {
    const ScreenSlot* slot = Slot(screen);
    if (!slot || !slot->tree->Selected()) return std::nullopt;
    return ToPlayNode(*slot->tree->Selected());
}

// Lists just the direct children of the root, in tree order. Deeper nodes are not visited, though
// hasChildren tells whether a program has some.
std::vector<PlayTreeNode> TMain::ProgramNodes(int32_t screen) const {
    std::vector<PlayTreeNode> nodes;
    const ScreenSlot* slot = Slot(screen);
    if (!slot || !slot->tree->Root()) return nodes;
    for (const auto& child : slot->tree->Root()->children())
        nodes.push_back(ToPlayNode(*child));
    return nodes;
}

void TMain::SetProgramNodeText(int32_t screen, int32_t programData, const std::string& text) {
    ScreenSlot* slot = Slot(screen);
    if (!slot) return;
    // The program is found by its data value, not by its position; an id that is not in the tree
    // changes nothing and skips the mirroring.
    if (TreeNode* node = slot->tree->FindProgramNodeById(programData)) {
        node->text = text;
        MirrorTree(screen);
    }
}

void TMain::SetProgramNodeImage(int32_t screen, int32_t programData, int32_t image) {
    ScreenSlot* slot = Slot(screen);
    if (!slot) return;
    if (TreeNode* node = slot->tree->FindProgramNodeById(programData)) {
        node->ImageIndex = image;
        // Both indexes get the same image, so the node's picture stays the same whether or not it
        // is selected.
        node->SelectedIndex = image;
        MirrorTree(screen);
    }
}

void TMain::SetTreeEnabled(int32_t screen, bool enabled) {
    ScreenSlot* slot = Slot(screen);
    if (!slot) return;
    // The selection is dropped before the view is disabled, and enabling the tree again does not
    // bring it back. ReselectScreenRoot is the call that builds a selection anew.
    if (!enabled) slot->tree->Select(nullptr);
    slot->view->setEnabled(enabled);
}

void TMain::ReselectScreenRoot(int32_t screen) {
    ScreenSlot* slot = Slot(screen);
    if (!slot || !slot->tree->Root()) return;
    kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(screen);
    // Taken before any selection below runs, so it is the program shown on entry and not one this
    // method has just selected. Without a renderer it is -1.
    const int32_t shown = renderer ? renderer->Selection().fCurProjectId : -1;
    SetCurrentScreen(screen);
    slot->tree->Select(slot->tree->Root());
    // Select() marks the node in the tree and RunScreenSelection() acts on it; the two are called
    // as a pair here and again for the program below.
    RunScreenSelection(screen, *slot->tree->Root());
    // Back from play the edit canvas shows a program again, not the bare screen: the one it showed
    // before, else the first.
    TreeNode* program = nullptr;
    // With programs 3, 5 and 8 and 5 shown before, the second is picked; if 9 was shown, none
    // matches and the first child, 3, is taken. The loop runs to the end, so of two equal ids the
    // later one wins. A root without children stays selected itself.
    for (const auto& child : slot->tree->Root()->children())
        if (child->data == shown) program = child.get();
    if (!program && slot->tree->Root()->Count() > 0) program = slot->tree->Root()->Child(0);
    if (!program) return;
    slot->tree->Select(program);
    RunScreenSelection(screen, *program);
}

void TMain::menu_editchange(int32_t screen, bool playing) {
    if (!Slot(screen)) return;
    const std::optional<PlayTreeNode> node = SelectedNode(screen);
    const QList<QAction*> items = MenuItem("E2")->menu()->actions();
    // The items are told apart by position. While playing, or with no node selected, all are
    // disabled; on the root (level 0) only the item at index 3 is enabled; on deeper nodes all
    // are. Inserting an action before that one shifts the index and must be matched here.
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i]->setEnabled(!playing && node && (node->level != 0 || i == 3));
}

void TMain::menu_Filechange(bool play) {
    // The items are looked up by name, and a name that finds none is skipped.
    for (const char* name : {"N1", "O2", "Import1", "N57", "EXport1"})
        if (QAction* item = MenuItem(name)) item->setEnabled(!play);
}

void TMain::menu_Setupchange(bool play) {
    for (const char* name : {"ScreenSet", "Videoprocessor1", "S2", "ForgoundBackgroudPlay1", "U1"})
        if (QAction* item = MenuItem(name)) item->setEnabled(!play);
}

void TMain::menu_Toolschange(bool play) {
    for (QAction* item : MenuItem("T1")->menu()->actions())
        item->setEnabled(!play);
}

void TMain::m1Click() {
    if (playControl_->state().playing) return;
    // The companion programs live in the "package" folder of the program folder, else beside the
    // player's own program file. A program that cannot be started is not reported.
    const std::filesystem::path packaged = services_.startup.programFolder / "package" / "plazor";
    std::error_code ec;
    // The error_code overload doesn't throw: a path that cannot be examined counts as no regular
    // file, and the choice falls to the folder of the player's own program.
    const std::filesystem::path program = std::filesystem::is_regular_file(packaged, ec)
                                              ? packaged
                                              : services_.startup.programPath.parent_path() / "plazor";
    // Started detached, the program runs on even after the player exits. Its one argument is the
    // language id as decimal text.
    QProcess::startDetached(QString::fromStdString(program.string()),
                            {QString::number(settings_.LanguageId)});
}

// Brings a menu's items up to date when the menu is selected. While all screens play nothing is
// touched, not even the remembered item. A name without a branch below is still remembered, but no
// item changes state.
void TMain::OnMenuSelect(const std::string& name) {
    const PlayState& state = playControl_->state();
    if (state.allScreens) return;
    QAction* item = MenuItem(name);
    if (!item) return;
    fMyCurrentSelectedMenuItem_ = item;
    if (name == "E2") {
        menu_editchange(CurrentScreen(), false);
    } else if (name == "F1") {
        menu_Filechange(state.playing);
    } else if (name == "O1") {
        menu_Setupchange(state.playing);
    } else if (name == "T1") {
        menu_Toolschange(state.playing);
    }
}

void TMain::PopupSelectPlayMenu(int32_t screen, int32_t x, int32_t y) {
    // Runs before the lookup, so SelectPlayMenu() is asked only after the menus have been set up.
    // popup() returns at once and does not wait for a choice.
    createselect_popumenu();
    if (QMenu* menu = SelectPlayMenu(screen)) menu->popup(mapToGlobal(QPoint(x, y)));
}

// --- PlayControlView: pages and window

void TMain::ShowFramePage(int32_t page) {
    ShowPropertyPage(page);
}

void TMain::MinimizeMainWindow() {
    showMinimized();
}

void TMain::RestoreMainWindow() {
    // showNormal() would also undo a maximized or full-screen state, hence the test.
    if (isMinimized()) showNormal();
}

void TMain::SetPanelMiddleEnabled(bool enabled) {
    Panel_middle_->setEnabled(enabled);
}

// Qt keeps override cursors on a stack, so each call with true needs its own call with false:
// after two with true and one with false the wait cursor is still showing.
void TMain::SetHourglassCursor(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// --- ProjectUi

std::optional<std::filesystem::path> TMain::OpenFileDialog(const FileDialogRequest& request) {
    // Folder and file name are passed as one path, which makes Qt open the folder with that file
    // preselected. A cancelled dialog returns an empty string, reported as nullopt.
    const QString file =
        QFileDialog::getOpenFileName(this, QString(), Q((request.initialFolder / request.fileName).string()),
                                     DialogFilter(request.filter));
    if (file.isEmpty()) return std::nullopt;
    return std::filesystem::path(file.toStdString());
}

std::optional<std::filesystem::path> TMain::SaveFileDialog(const FileDialogRequest& request) {
    // Qt asks before overwriting by default, so the option is given only to turn that question
    // off.
    const QString file = QFileDialog::getSaveFileName(
        this, QString(), Q((request.initialFolder / request.fileName).string()), DialogFilter(request.filter),
        nullptr, request.overwritePrompt ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
    if (file.isEmpty()) return std::nullopt;
    return std::filesystem::path(file.toStdString());
}

int TMain::ShowLostFiles(const std::filesystem::path& projet,
                         std::span<const std::vector<std::string>> showmslist) {
    // A handler set in the services takes the dialog's place entirely, and its result is returned
    // as it is.
    if (services_.showLostFiles) return services_.showLostFiles(projet, showmslist);
    return kav::dialogs::ShowLostProjectFiles(this, projet, showmslist);
}

PackageDialogOutcome TMain::RunPackageDialog(int opmode, const std::filesystem::path& bakfilename,
                                             timportfile_status& status) {
    // The dialog is recognised by its object name among the window's children, so a second request
    // while one is open ends here with status untouched.
    if (findChild<QDialog*>("frmpjexport") != nullptr) return PackageDialogOutcome::AlreadyOpen;
    const std::filesystem::path projectRoot = kav::model::CurrentAppContext().ProjectFolderPath();
    kav::dialogs::PackageSource source;
    // Only opmode 0 fills the source from the open project; in other modes the dialog receives an
    // empty one.
    if (opmode == 0) {
        // Project text that does not parse becomes an empty object. That object has no "Proid", so
        // sideFolder stays empty as well.
        source.document =
            ParseProjectText(project_->BuildProjectStream()).value_or(kav::model::Json::object());
        source.baseFolder = project_->CurrentProjectPath().parent_path();
        const auto id = source.document.find("Proid");
        // The id becomes a folder name under projectRoot, so it is used only if it is a string and
        // reads as a GUID. The order matters: the iterator and the type are tested before get()
        // reads the value.
        if (id != source.document.end() && id->is_string() && kav::win::IsGuidText(id->get<std::string>()))
            source.sideFolder = projectRoot / id->get<std::string>();
    }
    kav::dialogs::RunPackageDialog(this, *prompter_, opmode, bakfilename, std::move(source), projectRoot,
                                   status);
    return PackageDialogOutcome::Finished;
}

void TMain::SetCaption(const std::string& caption) {
    setWindowTitle(Q(caption));
}

void TMain::ShowPropertyPage(int page) {
    // A missing stack or a page number outside it leaves the current page showing.
    if (RzPC_FrameAll_ && page >= 0 && page < RzPC_FrameAll_->count()) RzPC_FrameAll_->setCurrentIndex(page);
}

void TMain::RefreshRecentMenu(const std::array<std::string, 6>& entries) {
    // Stops at the shorter of the two lists. An empty entry hides its item but keeps its position:
    // if entry 2 is empty, entry 3 still goes to item 3.
    for (size_t i = 0; i < recentItems_.size() && i < entries.size(); ++i) {
        recentItems_[i]->setText(Q(entries[i]));
        recentItems_[i]->setVisible(!entries[i].empty());
    }
}

}  // namespace kav::mainwindow

#pragma once
// The main window as play control sees it: the play tool bar's buttons and menu items, the screens'
// trees (through their views), the property pages, the editor and the window state. Used on the GUI
// thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/prompt.h"
#include "player/foundation/settings/settings_store.h"
#include "player/mainwindow/main/play_tool_bar.h"
#include "player/mainwindow/main/screen_selection.h"
#include "player/mainwindow/main/screen_set.h"
#include "player/mainwindow/main/screen_tree_views.h"
#include "player/mainwindow/play/play_control_view.h"
#include "player/mainwindow/playwindows/play_windows.h"

class QMainWindow;
class QMenu;

namespace kav::mainwindow {

// What the play-control view speaks for, handed to it by the window that composes it.
struct PlayViewParts {
    // The window: its menu bar, its place on the desktop and its minimised state.
    QMainWindow& window;
    ScreenSet& screens;
    ScreenTreeViews& trees;
    PlayWindows& playWindows;
    // Filled by the window as it makes its widgets, before play control runs.
    const PlayToolBar& toolBar;
    const kav::foundation::KavrinovaSettings& settings;
    kav::win::Prompter& prompter;
    ScreenSelection selection;
    // The window's own commands.
    std::function<void(bool hidden)> setEditorHidden;
    std::function<void(bool above)> keepAbovePlayWindows;
    std::function<void(int32_t screen, bool selectedNode)> enableAreaButtons;
    // The screen's select-play menu, rebuilt from the renderers' play lists; null for none.
    std::function<QMenu*(int32_t screen)> selectPlayMenu;
    // The window is closing.
    std::function<bool()> closing;
};

class MainWindowPlayView final : public PlayControlView {
  public:
    explicit MainWindowPlayView(PlayViewParts parts) : parts_(std::move(parts)) {}

    void SetButtonEnabled(PlayButton button, bool enabled) override;
    bool ButtonEnabled(PlayButton button) const override;
    void SetButtonVisible(PlayButton button, bool visible) override;
    void SetButtonCaption(PlayButton button, const std::string& caption) override;
    std::string ButtonCaption(PlayButton button) const override;
    void SetButtonImage(PlayButton button, int32_t image) override;
    ButtonGeometry ButtonRect(PlayButton button) const override;
    void SetMenuItemEnabled(PlayMenuItem item, bool enabled) override;
    void RefreshMainMenuImages() override;

    int32_t CurrentScreen() const override;
    std::string ScreenName(int32_t screen) const override;
    std::string RootText(int32_t screen) const override { return parts_.trees.RootText(screen); }
    void SetRootText(int32_t screen, const std::string& text) override {
        parts_.trees.SetRootText(screen, text);
    }
    void SelectRoot(int32_t screen) override { parts_.trees.SelectRoot(screen); }
    void SelectFirstNode(int32_t screen) override { parts_.trees.SelectFirstNode(screen); }
    std::optional<PlayTreeNode> SelectedNode(int32_t screen) const override {
        return parts_.trees.SelectedNode(screen);
    }
    std::vector<PlayTreeNode> ProgramNodes(int32_t screen) const override {
        return parts_.trees.ProgramNodes(screen);
    }
    void SetProgramNodeText(int32_t screen, int32_t programData, const std::string& text) override {
        parts_.trees.SetProgramNodeText(screen, programData, text);
    }
    void SetProgramNodeImage(int32_t screen, int32_t programData, int32_t image) override {
        parts_.trees.SetProgramNodeImage(screen, programData, image);
    }
    void SetTreeEnabled(int32_t screen, bool enabled) override {
        parts_.trees.SetTreeEnabled(screen, enabled);
    }
    void ReselectScreenRoot(int32_t screen) override;
    // Edit menu items for the screen's tree: none without a selected node or while playing, only
    // "Add Program Page" (item 3) for the screen node, all for a program or area node.
    void menu_editchange(int32_t screen, bool playing) override;
    void toolbtn_areaenable(int32_t screen, bool selectedNode) override;
    void PopupSelectPlayMenu(int32_t screen, int32_t x, int32_t y) override;

    void ShowFramePage(int32_t page) override;
    void SelectScreenTab(int32_t tab) override;
    void SetEditorHidden(bool hidden) override;
    void KeepAbovePlayWindows(bool above) override;
    void MinimizeMainWindow() override;
    void RestoreMainWindow() override;
    void SetPanelMiddleEnabled(bool enabled) override;
    void SetHourglassCursor(bool busy) override;
    bool Closing() const override;
    kav::win::Prompter& Prompter() override;

  private:
    PlayViewParts parts_;
};

}  // namespace kav::mainwindow

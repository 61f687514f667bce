#pragma once
// The main window as play control sees it: the play tool bar's buttons and menu items, the screens'
// trees (through their views), the property pages, the editor and the window state. Used on the GUI
// thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "player/foundation/settings/settings_store.h"
#include "player/mainwindow/main/play_tool_bar.h"
#include "player/mainwindow/main/screen_tree_views.h"
#include "player/mainwindow/play/play_control_view.h"

namespace kav::mainwindow {

class TMain;

class MainWindowPlayView final : public PlayControlView {
  public:
    // `toolBar` is filled by the window as it makes its widgets, before play control runs.
    MainWindowPlayView(TMain& window, ScreenTreeViews& trees, const PlayToolBar& toolBar,
                       const kav::foundation::KavrinovaSettings& settings)
        : window_(window), trees_(trees), toolBar_(toolBar), settings_(settings) {}

    // The buttons and menu items this view speaks for.
    const PlayToolBar& ToolBar() const { return toolBar_; }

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
    std::string RootText(int32_t screen) const override { return trees_.RootText(screen); }
    void SetRootText(int32_t screen, const std::string& text) override { trees_.SetRootText(screen, text); }
    void SelectRoot(int32_t screen) override { trees_.SelectRoot(screen); }
    void SelectFirstNode(int32_t screen) override { trees_.SelectFirstNode(screen); }
    std::optional<PlayTreeNode> SelectedNode(int32_t screen) const override {
        return trees_.SelectedNode(screen);
    }
    std::vector<PlayTreeNode> ProgramNodes(int32_t screen) const override {
        return trees_.ProgramNodes(screen);
    }
    void SetProgramNodeText(int32_t screen, int32_t programData, const std::string& text) override {
        trees_.SetProgramNodeText(screen, programData, text);
    }
    void SetProgramNodeImage(int32_t screen, int32_t programData, int32_t image) override {
        trees_.SetProgramNodeImage(screen, programData, image);
    }
    void SetTreeEnabled(int32_t screen, bool enabled) override { trees_.SetTreeEnabled(screen, enabled); }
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
    TMain& window_;
    ScreenTreeViews& trees_;
    const PlayToolBar& toolBar_;
    const kav::foundation::KavrinovaSettings& settings_;
};

}  // namespace kav::mainwindow

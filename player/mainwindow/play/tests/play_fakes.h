/*
 * Stands in for the renderers and the main window so that play-control code can run with no real
 * window or drawing. FakeScreen changes a few plain fields on each play call and reports the call
 * through Note; FakeScreenList owns the screens and hands them out by index. FakeView keeps
 * button, menu and tree state in public members that a test fills and reads directly, and adds
 * window-level steps to the event list. That list and the stop flags are held by reference, so
 * both must outlive the fakes. A test also has to put a FakeTree into the view for a screen before
 * tree calls name it.
 */
#pragma once
// Fakes of the renderers and the main window for play-control tests. Every renderer call, watchdog
// text and log line goes into one event list, so tests can check the order across screens.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win/prompt.h"
#include "player/controllers/contract/play_stop_flags.h"
#include "player/mainwindow/play/play_control_view.h"
#include "player/mainwindow/play/play_screen.h"
#include "player/model/core/element_factory.h"
#include "player/model/core/play_page.h"

namespace kav::mainwindow::testing {

using Events = std::vector<std::string>;

class FakeScreen final : public PlayScreen {
  public:
    // Stores references to the event list and the flags, not copies, so a flag set after
    // construction is seen by playstop.
    FakeScreen(int32_t id, Events& events, const kav::controllers::PlayStopFlags& flags)
        : id_(id), events_(events), flags_(flags) {}

    int32_t ftagid() const override { return id_; }
    int32_t fplaymode() const override { return mode_; }
    void set_fplaymode(int32_t mode) override {
        mode_ = mode;
        Note("fplaymode=" + std::to_string(mode));
    }
    int32_t fplaymode_style() const override { return style_; }
    bool bpauseplay() const override { return paused_; }
    // The value is stored before the note is written, so the event already carries the new one:
    // set_foperation(1) on screen 0 logs "screen0 foperation=1 op=1".
    void set_foperation(uint8_t value) override {
        operation_ = value;
        Note("foperation=" + std::to_string(value));
    }
    void playinit() override { Note("playinit"); }
    void playstart() override {
        Note("playstart");
        mode_ = kPlayModePlaying;
        style_ = kPlayStyleNormal;
    }
    void playstart_memu() override {
        Note("playstart_memu");
        mode_ = kPlayModePlaying;
        style_ = kPlayStyleNormal;
    }
    // The program number goes into the log and is not looked up in programs_, so a number without
    // a program starts play as well.
    void playstart_memu_select(int32_t proid) override {
        Note("playstart_memu_select " + std::to_string(proid));
        mode_ = kPlayModePlaying;
        style_ = kPlayStyleSelect;
    }
    // A toggle: the first call pauses and the second resumes. Both log the same text, so
    // bpauseplay() is what tells them apart.
    void playpause() override {
        paused_ = !paused_;
        Note("playpause");
    }
    // Flips the same paused_ as playpause, so mixing the two calls undoes the pause.
    void playselectpause() override {
        paused_ = !paused_;
        Note("playselectpause");
    }
    // Logs whether this screen's stop flag was set at the moment of the call, which lets a test
    // prove that the flag came before the stop. The style keeps its last value; mode and pause are
    // reset.
    void playstop() override {
        Note(std::string("playstop flag=") + (flags_.IsSet(id_) ? "1" : "0"));
        mode_ = kPlayModeEdit;
        paused_ = false;
    }
    void playstop_memu() override {
        Note("playstop_memu");
        mode_ = kPlayModeEdit;
        paused_ = false;
    }
    // Reads programs_ directly, so it still answers when failPrograms is set.
    bool hasspotpro() const override {
        for (const auto& p : programs_)
            if (p->FPlayKind == kav::model::kUrgentProgram) return true;
        return false;
    }
    // One program with an area is enough to return false. A screen without programs returns true.
    bool hasnullpro() const override {
        for (const auto& p : programs_)
            if (!p->fPlayAreaList.empty()) return false;
        return true;
    }
    std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>>& fPlayBillList() override {
        if (failPrograms) throw std::runtime_error("programs gone");
        return programs_;
    }
    // Makes fPlayBillList throw, to test how a caller copes with one failing screen. The other
    // calls keep working.
    bool failPrograms = false;

    // Adds a program; with `withArea` it gets one empty area so that it counts as playable.
    kav::model::TPlayD3DBillList& AddProgram(const std::string& name, int32_t kind, bool withArea,
                                             kav::model::ElementFactory& factory) {
        programs_.push_back(std::make_unique<kav::model::TPlayD3DBillList>(name, kind));
        if (withArea)
            programs_.back()->fPlayAreaList.push_back(std::make_unique<kav::model::TElementContainer>(
                "picture", 0, 0, name, name, "area", 0, 0, 16, 16, factory));
        // The reference survives later AddProgram calls: the vector holds pointers, so its growth
        // moves the pointers and not the programs.
        return *programs_.back();
    }

    int32_t operation() const { return operation_; }

  private:
    // Adds the screen number and the current operation value to the text, so a test sees what
    // operation_ was during a call, as in "screen1 playinit op=0".
    void Note(const std::string& what) {
        events_.push_back("screen" + std::to_string(id_) + " " + what + " op=" + std::to_string(operation_));
    }

    int32_t id_;
    Events& events_;
    const kav::controllers::PlayStopFlags& flags_;
    int32_t mode_ = kPlayModeEdit;
    int32_t style_ = kPlayStyleNormal;
    bool paused_ = false;
    int32_t operation_ = 0;
    std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>> programs_;
};

class FakeScreenList final : public PlayScreenList {
  public:
    int32_t Count() const override { return static_cast<int32_t>(screens_.size()); }
    // Returns null for an index outside the list, while at() below throws std::out_of_range.
    PlayScreen* Screen(int32_t index) override {
        return index >= 0 && index < Count() ? screens_[static_cast<size_t>(index)].get() : nullptr;
    }
    // Takes ownership. The index is the order of adding and is not checked against the screen's
    // own id, so a test must add ids 0, 1, 2 in that order to keep the two equal.
    FakeScreen& Add(std::unique_ptr<FakeScreen> screen) {
        screens_.push_back(std::move(screen));
        return *screens_.back();
    }
    FakeScreen& at(int32_t index) { return *screens_.at(static_cast<size_t>(index)); }

  private:
    std::vector<std::unique_ptr<FakeScreen>> screens_;
};

// One screen's tree: the root, then program nodes, each with area nodes.
struct FakeTree {
    std::string rootText;
    std::vector<PlayTreeNode> programs;  // level 1, data 1..n
    std::map<int32_t, int32_t> images;   // program number -> image
    // The selection: none, the root (level 0), a program node, or an area node of a program.
    std::optional<PlayTreeNode> selected;
    bool enabled = true;
};

// Tree calls find their screen with at(), so a screen without an entry in trees throws instead of
// getting an empty tree.
class FakeView final : public PlayControlView {
  public:
    explicit FakeView(Events& events) : events_(events) {}

    struct Button {
        bool enabled = true;
        bool visible = true;
        std::string caption;
        int32_t image = -1;
    };

    void SetButtonEnabled(PlayButton b, bool enabled) override { buttons[b].enabled = enabled; }
    bool ButtonEnabled(PlayButton b) const override { return ButtonOf(b).enabled; }
    void SetButtonVisible(PlayButton b, bool visible) override { buttons[b].visible = visible; }
    void SetButtonCaption(PlayButton b, const std::string& caption) override { buttons[b].caption = caption; }
    std::string ButtonCaption(PlayButton b) const override { return ButtonOf(b).caption; }
    void SetButtonImage(PlayButton b, int32_t image) override { buttons[b].image = image; }
    // The same rectangle for every button, so a popup position worked out from it is a fixed
    // number in the tests.
    ButtonGeometry ButtonRect(PlayButton) const override { return {100, 4, 40, 30}; }
    void SetMenuItemEnabled(PlayMenuItem item, bool enabled) override { menuItems[item] = enabled; }
    void RefreshMainMenuImages() override { events_.push_back("menu images"); }

    int32_t CurrentScreen() const override { return current; }
    std::string ScreenName(int32_t screen) const override { return "Screen" + std::to_string(screen + 1); }
    std::string RootText(int32_t screen) const override { return trees.at(screen).rootText; }
    void SetRootText(int32_t screen, const std::string& text) override { trees.at(screen).rootText = text; }
    void SelectRoot(int32_t screen) override { trees.at(screen).selected = PlayTreeNode{}; }
    // The root counts as the first node here, so this does the same as SelectRoot.
    void SelectFirstNode(int32_t screen) override { trees.at(screen).selected = PlayTreeNode{}; }
    // For a program node just its data number is used: data 2 returns programs[1] as it is now.
    // Other nodes come back as they were stored, and no selection gives an empty optional.
    std::optional<PlayTreeNode> SelectedNode(int32_t screen) const override {
        const FakeTree& tree = trees.at(screen);
        if (!tree.selected || tree.selected->level != 1) return tree.selected;
        // A program node is read from the tree, so text changes show.
        return tree.programs.at(static_cast<size_t>(tree.selected->data - 1));
    }
    std::vector<PlayTreeNode> ProgramNodes(int32_t screen) const override {
        return trees.at(screen).programs;
    }
    // Program numbers start at 1, so 1 changes programs[0]. Number 0 turns into a huge index and
    // at() throws.
    void SetProgramNodeText(int32_t screen, int32_t programData, const std::string& text) override {
        trees.at(screen).programs.at(static_cast<size_t>(programData - 1)).text = text;
    }
    void SetProgramNodeImage(int32_t screen, int32_t programData, int32_t image) override {
        trees.at(screen).images[programData] = image;
    }
    // Disabling the tree also drops its selection. Enabling does not bring it back, so the caller
    // has to select a node again.
    void SetTreeEnabled(int32_t screen, bool enabled) override {
        trees.at(screen).enabled = enabled;
        if (!enabled) trees.at(screen).selected.reset();
    }
    // Logs the screen's operation value at the time of the reselect, read through operationOf;
    // without that hook the event says op=-1.
    void ReselectScreenRoot(int32_t screen) override {
        trees.at(screen).selected = PlayTreeNode{};
        events_.push_back("reselect root " + std::to_string(screen) +
                          " op=" + std::to_string(operationOf ? operationOf(screen) : -1));
    }
    void menu_editchange(int32_t screen, bool playing) override { editChange[screen] = playing; }
    void toolbtn_areaenable(int32_t screen, bool selectedNode) override {
        events_.push_back("areaenable " + std::to_string(screen) + (selectedNode ? " selected" : " none"));
    }
    void PopupSelectPlayMenu(int32_t screen, int32_t x, int32_t y) override {
        events_.push_back("popup " + std::to_string(screen) + " at " + std::to_string(x) + "," +
                          std::to_string(y));
    }
    void ShowFramePage(int32_t page) override { framePage = page; }
    void SelectScreenTab(int32_t tab) override { events_.push_back("tab " + std::to_string(tab)); }
    // Throws before editorHidden changes, so after a failure the field still shows the earlier
    // state.
    void SetEditorHidden(bool hidden) override {
        if (throwOnEditor) throw std::runtime_error("editor gone");
        editorHidden = hidden;
    }
    void KeepAbovePlayWindows(bool above) override { events_.push_back(above ? "above" : "not above"); }
    void MinimizeMainWindow() override { events_.push_back("minimize"); }
    void RestoreMainWindow() override { events_.push_back("restore"); }
    void SetPanelMiddleEnabled(bool enabled) override { panelMiddle = enabled; }
    void SetHourglassCursor(bool busy) override { hourglass = busy; }
    bool Closing() const override { return closing; }
    kav::win::Prompter& Prompter() override { return prompter; }

    // Looks up without inserting, so reading an untouched button gives the defaults (enabled,
    // visible, no caption, image -1) and leaves the map as it was.
    Button ButtonOf(PlayButton b) const {
        const auto it = buttons.find(b);
        return it == buttons.end() ? Button{} : it->second;
    }

    std::map<PlayButton, Button> buttons;
    std::map<PlayMenuItem, bool> menuItems;
    std::map<int32_t, FakeTree> trees;
    std::map<int32_t, bool> editChange;
    // Set by a test to give a screen's operation value, so the view needs no link to FakeScreen.
    std::function<int32_t(int32_t)> operationOf;
    int32_t current = 0;
    int32_t framePage = 0;
    bool editorHidden = false;
    bool throwOnEditor = false;
    bool panelMiddle = false;
    bool hourglass = false;
    bool closing = false;
    kav::win::ScriptedPrompter prompter;

  private:
    Events& events_;
};

}  // namespace kav::mainwindow::testing

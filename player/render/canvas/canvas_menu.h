#pragma once
// The canvas popup menu of a play window: its items with their command ids, which of them are usable
// for the selection level and render mode, and what the commands do. Layer commands post 42773,
// position and size commands compute the selected area's new rectangle and report it with 42770.
// The menu is shown by the window layer from the item list; a chosen id comes back to
// onpopupmenucommand.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/messages.h"
#include "player/render/canvas/selection_frame.h"

namespace kav::render::canvas {

enum class MenuCommand : int32_t {
    ControlPanel = 1000,
    BringToFront = 1001,
    SendToBack = 1002,
    ScreenCenter = 2001,
    HorizontalCenter = 2002,
    VerticalCenter = 2003,
    AlignLeft = 2004,
    AlignRight = 2005,
    AlignTop = 2006,
    AlignBottom = 2007,
    FullScreen = 3001,
    HorizontalFull = 3002,
    HorizontalHalf = 3003,
    HorizontalThird = 3004,
    HorizontalQuarter = 3005,
    VerticalFull = 3006,
    VerticalHalf = 3007,
    VerticalThird = 3008,
    VerticalQuarter = 3009,
    SplitterScreen = 6005,
    SuperScreenEditing = 6006,
};

// One item: a separator (no caption), a command, or a submenu with its own items.
struct CanvasMenuItem {
    std::string caption;  // translated; empty for a separator
    int32_t id = 0;       // 0 for separators and submenus
    bool enabled = true;
    bool checked = false;
    std::vector<CanvasMenuItem> children;
};

// The five-part menu with translated captions (createpopupmenu), all items enabled.
std::vector<CanvasMenuItem> createpopupmenu();

// The menu's state for the moment it is shown (updatepopupmenu).
struct MenuState {
    int32_t playmode = 0;     // 0: the edit canvas
    int32_t selectlevel = 0;  // 0 screen, 1 program, 2 area
    int32_t screenWidth = 0;  // the LED screen
    int32_t screenHeight = 0;
    int32_t desktopWidth = 0;  // the primary display
    int32_t desktopHeight = 0;
    bool largeScreenEdit = false;
};
void updatepopupmenu(std::vector<CanvasMenuItem>& menu, const MenuState& state);

// The rectangle a position or size command gives the area (x, y, r, b) on a screen of w x h; nullopt
// for the other commands.
std::optional<EdgeRect> CommandRect(MenuCommand id, const EdgeRect& area, int32_t screenWidth,
                                    int32_t screenHeight);

// What the commands need of the renderer; an unset function is skipped.
struct CanvasMenuHost {
    kav::win::WindowHandle mainhandle = 0;
    kav::win::WindowHandle renderhandle = 0;
    int32_t screenIndex = 0;
    std::function<int32_t()> selectlevel;
    std::function<int32_t()> selectedArea;  // fCurSelTarget
    std::function<EdgeRect()> selectrect;   // fnowselectrect
    std::function<int32_t()> screenWidth;
    std::function<int32_t()> screenHeight;
    std::function<void(bool)> setOperation;  // foperation
    std::function<void(bool)> setFramebtnshow;
    std::function<void(int32_t)> updateselectrect;
    std::function<void()> raiseMainWindow;
    std::function<void()> toggleLargeScreenEdit;  // flips the setting, then restores the play window
};

// Carries out a chosen command.
void onpopupmenucommand(int32_t id, const CanvasMenuHost& host);

}  // namespace kav::render::canvas

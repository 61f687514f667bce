/*
 * Builds the item tree of the canvas popup menu, sets its state from a snapshot of the play
 * window, and turns a chosen id into an action. Building comes first, because the state update
 * finds items by their position in the built list. A chosen command calls the host, posts a number
 * to the main window, or has a new rectangle computed from the old one and sent on as a record.
 * Nothing is kept here between calls; what a command needs is read through the host at that
 * moment.
 */
#include "player/render/canvas/canvas_menu.h"

#include "platform/win/gettext.h"
#include "player/render/canvas/canvas_records.h"

namespace kav::render::canvas {

namespace {

// The caption arrives untranslated, marked with N_ for the message catalogue, and is translated
// here, so its language is the one in force when the menu is built.
CanvasMenuItem Item(const char* caption, MenuCommand id) {
    return {kav::win::_(caption), static_cast<int32_t>(id), true, false, {}};
}
CanvasMenuItem Separator() {
    return {};
}
CanvasMenuItem Submenu(const char* caption, std::vector<CanvasMenuItem> children) {
    return {kav::win::_(caption), 0, true, false, std::move(children)};
}

// Positions in the top menu.
constexpr size_t kLayerMenu = 0, kPositionMenu = 1, kSizeMenu = 2, kSplitter = 4, kSuperEdit = 6;

}  // namespace

// The order must agree with the position constants above. Separators count too: Splitter Screen
// sits at 4, Super Screen Editing at 6 and Control panel at 8, so an item put in ahead of them
// needs the constants changed as well.
std::vector<CanvasMenuItem> createpopupmenu() {
    using C = MenuCommand;
    using kav::win::N_;
    return {
        Submenu(N_("Display layer"),
                {Item(N_("Bring to Front"), C::BringToFront), Item(N_("Send to Back"), C::SendToBack)}),
        Submenu(
            N_("Display position"),
            {Item(N_("Screen Center"), C::ScreenCenter), Item(N_("Horizontal Center"), C::HorizontalCenter),
             Item(N_("Vertical Center"), C::VerticalCenter), Item(N_("Align left"), C::AlignLeft),
             Item(N_("Align right"), C::AlignRight), Item(N_("Align top"), C::AlignTop),
             Item(N_("Align bottom"), C::AlignBottom)}),
        Submenu(
            N_("Display size"),
            {Item(N_("Full Screen"), C::FullScreen), Separator(),
             Item(N_("Horizontal full"), C::HorizontalFull), Item(N_("Horizontal 1/2"), C::HorizontalHalf),
             Item(N_("Horizontal 1/3"), C::HorizontalThird), Item(N_("Horizontal 1/4"), C::HorizontalQuarter),
             Separator(), Item(N_("Vertical full"), C::VerticalFull),
             Item(N_("Vertical 1/2"), C::VerticalHalf), Item(N_("Vertical 1/3"), C::VerticalThird),
             Item(N_("Vertical 1/4"), C::VerticalQuarter)}),
        Separator(),
        Item(N_("Splitter Screen"), C::SplitterScreen),
        Separator(),
        Item(N_("Super Screen Editing"), C::SuperScreenEditing),
        Separator(),
        Item(N_("Control panel"), C::ControlPanel)};
}

void updatepopupmenu(std::vector<CanvasMenuItem>& menu, const MenuState& state) {
    // Guards the indexing below; a list too short to reach kSuperEdit is left as it is.
    if (menu.size() <= kSuperEdit) return;
    if (state.playmode != 0) {
        // Covers positions 0 to 6, separators included. Control panel at 8 lies past the loop and
        // stays usable outside the edit canvas.
        for (size_t i = 0; i <= kSuperEdit; ++i)
            menu[i].enabled = false;
        return;
    }
    const bool area = state.selectlevel >= 2;
    menu[kLayerMenu].enabled = area;
    menu[kPositionMenu].enabled = area;
    menu[kSizeMenu].enabled = area;
    menu[kSplitter].enabled = true;
    CanvasMenuItem& super = menu[kSuperEdit];
    super.caption = kav::win::_("Super Screen Editing");
    // Both sides must fit for the editing mode to be pointless: a 2560 x 720 screen on a 1920 x
    // 1080 desktop does not fit, since 1920 < 2560, so the item is enabled.
    const bool fits = state.desktopWidth >= state.screenWidth && state.desktopHeight >= state.screenHeight;
    super.enabled = !fits;
    super.checked = !fits && state.largeScreenEdit;
}

// Starts from the area's own rectangle and changes just what the command names, so Align left
// keeps the top and the size. An area larger than the screen is centred at a negative origin:
// width 2000 on 1920 gives x = -40.
std::optional<EdgeRect> CommandRect(MenuCommand id, const EdgeRect& area, int32_t W, int32_t H) {
    int32_t x = area.left, y = area.top, w = area.width(), h = area.height();
    // Keeps the left edge unless the new width would run past the right border. With W = 1920 and
    // left = 1600, a half is 960 wide and moves to x = 960; with left = 200 it stays there.
    auto quarterWidth = [&](int32_t parts) {
        w = W / parts;
        if (x + w > W) x = W - w;
    };
    auto quarterHeight = [&](int32_t parts) {
        h = H / parts;
        if (y + h > H) y = H - h;
    };
    switch (id) {
        case MenuCommand::ScreenCenter:
            x = (W - w) / 2;
            y = (H - h) / 2;
            break;
        case MenuCommand::HorizontalCenter:
            x = (W - w) / 2;
            break;
        case MenuCommand::VerticalCenter:
            y = (H - h) / 2;
            break;
        case MenuCommand::AlignLeft:
            x = 0;
            break;
        case MenuCommand::AlignRight:
            x = W - w;
            break;
        case MenuCommand::AlignTop:
            y = 0;
            break;
        case MenuCommand::AlignBottom:
            y = H - h;
            break;
        case MenuCommand::FullScreen:
            x = y = 0;
            w = W;
            h = H;
            break;
        case MenuCommand::HorizontalFull:
            x = 0;
            w = W;
            break;
        case MenuCommand::HorizontalHalf:
            quarterWidth(2);
            break;
        case MenuCommand::HorizontalThird:
            quarterWidth(3);
            break;
        case MenuCommand::HorizontalQuarter:
            quarterWidth(4);
            break;
        case MenuCommand::VerticalFull:
            y = 0;
            h = H;
            break;
        case MenuCommand::VerticalHalf:
            quarterHeight(2);
            break;
        case MenuCommand::VerticalThird:
            quarterHeight(3);
            break;
        case MenuCommand::VerticalQuarter:
            quarterHeight(4);
            break;
        default:
            return std::nullopt;
    }
    return EdgeRect{x, y, x + w, y + h};
}

void onpopupmenucommand(int32_t id, const CanvasMenuHost& host) {
    const auto command = static_cast<MenuCommand>(id);
    switch (command) {
        case MenuCommand::ControlPanel:
            if (host.raiseMainWindow) host.raiseMainWindow();
            return;
        case MenuCommand::BringToFront:
        case MenuCommand::SendToBack:
            kav::win::PostMessage(host.mainhandle, kMsgAreaLayer,
                                  command == MenuCommand::BringToFront ? 0 : 1);
            return;
        case MenuCommand::SplitterScreen:
            kav::win::PostMessage(host.mainhandle, kMsgSplitSettings,
                                  static_cast<kav::win::WParam>(host.screenIndex));
            return;
        case MenuCommand::SuperScreenEditing:
            if (host.toggleLargeScreenEdit) host.toggleLargeScreenEdit();
            return;
        default:
            break;
    }
    // What is left are the position and size commands, which need a selected area to work on; at
    // another level they do nothing.
    if (!host.selectlevel || host.selectlevel() != static_cast<int32_t>(SelectLevel::Area)) return;
    if (!host.selectrect || !host.screenWidth || !host.screenHeight) return;
    const EdgeRect old = host.selectrect();
    const std::optional<EdgeRect> rect = CommandRect(command, old, host.screenWidth(), host.screenHeight());
    if (!rect) return;
    const int32_t area = host.selectedArea ? host.selectedArea() : -1;
    // The operation flag goes up and the frame is hidden before the main window changes the area;
    // both are undone in reverse order once the new rectangle is in place.
    if (host.setOperation) host.setOperation(true);
    if (host.setFramebtnshow) host.setFramebtnshow(false);
    TAreaRectMsg msg;
    msg.PlayWnd = host.renderhandle;
    msg.AreaIndex = area;
    // Tells a pure move from a resize: (100, 50, 500, 350) aligned left becomes (0, 50, 400, 350),
    // still 400 x 300, so this is 0.
    msg.SizeChanged = rect->width() != old.width() || rect->height() != old.height() ? 1 : 0;
    msg.Left = rect->left;
    msg.Top = rect->top;
    msg.Right = rect->right;
    msg.Bottom = rect->bottom;
    // Sent rather than posted, because the record lives on this stack frame and must outlast its
    // handling.
    kav::win::SendMessage(host.mainhandle, kMsgAreaRect, 0, reinterpret_cast<kav::win::LParam>(&msg));
    if (host.updateselectrect) host.updateselectrect(area);
    if (host.setFramebtnshow) host.setFramebtnshow(true);
    if (host.setOperation) host.setOperation(false);
}

}  // namespace kav::render::canvas

/*
 * Wires one screen's edit canvas to its renderer, mostly through host structures filled with
 * callbacks. Window input runs through the window procedure to the canvas mouse, and the selection
 * it leaves in the renderer is then copied to the canvas. Pictures from the live channels and PNGs
 * from the pipe end up in the canvas, which the renderer draws through installed painters. Canvas,
 * mouse and procedure must be made in that order, because each holds on to the one before it.
 * Starting a live channel first stops its previous run, and stopping one returns the area to its
 * still preview.
 */
#include "player/render/canvas/screen_canvas.h"

#include <algorithm>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "player/output/window/play_window.h"
#include "player/render/canvas/canvas_records.h"

namespace kav::render::canvas {

namespace {

// Qt names the diagonals by their slant: SizeFDiagCursor runs from top left to bottom right, which
// is NWSE, and SizeBDiagCursor is the other one.
Qt::CursorShape Shape(FrameCursor cursor) {
    switch (cursor) {
        case FrameCursor::SizeNWSE:
            return Qt::SizeFDiagCursor;
        case FrameCursor::SizeNESW:
            return Qt::SizeBDiagCursor;
        case FrameCursor::SizeNS:
            return Qt::SizeVerCursor;
        case FrameCursor::SizeWE:
            return Qt::SizeHorCursor;
        case FrameCursor::Arrow:
            break;
    }
    return Qt::ArrowCursor;
}

// The search starts at (0, 0), so neither coordinate is ever positive. A second screen placed left
// of the primary at x = -1920 gives (-1920, 0); with no screens the answer stays (0, 0).
QPoint DesktopTopLeft() {
    QPoint p(0, 0);
    for (const QScreen* screen : QGuiApplication::screens()) {
        p.setX(std::min(p.x(), screen->geometry().left()));
        p.setY(std::min(p.y(), screen->geometry().top()));
    }
    return p;
}

}  // namespace

// The settings pointer is dereferenced at once, so it must not be null. The callbacks below keep
// references to the renderer and the settings, so both have to outlive this object.
ScreenCanvas::ScreenCanvas(kav::render::TPlayD3DRender& renderer, ScreenCanvasConfig config)
    : renderer_(renderer), config_(std::move(config)), menu_(createpopupmenu()) {
    kav::foundation::KavrinovaSettings& settings = *config_.settings;
    const int32_t width = renderer.FWidth();
    const int32_t height = renderer.FHeight();
    canvas_ = std::make_shared<EditCanvas>(
        renderer.fPlayBillList(), renderer.getd3ddevice(),
        CanvasSettings{QSize(width, height), settings.Showframeborder, settings.AreaFillColor,
                       QString::fromStdString(renderer.fwindowtitile()), settings.DesktopBmp,
                       settings.DesktopBmpID, QString::fromStdString(settings.DesktopBmpfile),
                       config_.tiles});
    canvas_->initscreenbackground();

    CanvasMouseHost host;
    host.mainhandle = renderer.Fmainhandle();
    host.renderhandle = renderer.FWinHandle();
    host.areas = [canvas = canvas_.get()] {
        std::vector<EdgeRect> areas;
        for (const auto& e : canvas->AreaEdges())
            areas.push_back({e[0], e[1], e[2], e[3]});
        return areas;
    };
    host.programId = [canvas = canvas_.get()] { return canvas->ProgramId(); };
    host.windowPos = [&renderer] { return QPoint(renderer.FLeft(), renderer.FTop()); };
    host.setrenderlt = [&renderer](int32_t x, int32_t y) { renderer.setrenderlt(x, y); };
    // The screen index is taken once, when the canvas is made, but checked on each call because
    // the list may have another length by then. An index outside it, such as -1, or 2 with two
    // screens, stores nothing.
    host.storeWindowPos = [&settings, id = renderer.ftagid()](int32_t x, int32_t y) {
        if (id < 0 || id >= static_cast<int32_t>(settings.screens.size())) return;
        settings.screens[static_cast<size_t>(id)].ileft = x;
        settings.screens[static_cast<size_t>(id)].itop = y;
    };
    host.desktopTopLeft = DesktopTopLeft;
    host.captureMouse = [&renderer](bool on) {
        if (renderer.Fd3dWindow()) renderer.Fd3dWindow()->setMouseGrabEnabled(on);
    };
    mouse_ = std::make_shared<CanvasMouse>(std::move(host), renderer.Selection());
    mouse_->createframebtn(renderer.getd3ddevice(), width, height, settings.Showframeborder);

    PlayWndHost proc;
    proc.mainhandle = renderer.Fmainhandle();
    proc.renderhandle = renderer.FWinHandle();
    proc.playmode = [&renderer] { return renderer.fplaymode(); };
    proc.dialogOpen = config_.dialogOpen;
    // Read anew on each query, so switching either the setting or the renderer's ScreenMove takes
    // effect without rebuilding the procedure.
    proc.screenDrag = [&settings, &renderer] { return settings.Mouse && renderer.ScreenMove(); };
    proc.setCursor = [&renderer](FrameCursor cursor, bool hidden) {
        if (renderer.Fd3dWindow()) renderer.Fd3dWindow()->setCursor(hidden ? Qt::BlankCursor : Shape(cursor));
    };
    proc.showpopupmenu = [this](QPoint at) { showpopupmenu(at); };
    proc.onpopupmenucommand = [this, &renderer, &settings](int32_t id) {
        // Built afresh for each command, so the handles and the screen index are those of the
        // moment the command runs.
        CanvasMenuHost menu;
        menu.mainhandle = renderer.Fmainhandle();
        menu.renderhandle = renderer.FWinHandle();
        menu.screenIndex = renderer.ftagid();
        menu.selectlevel = [&renderer] { return renderer.Selection().fnowselectlevel; };
        menu.selectedArea = [&renderer] { return renderer.Selection().fCurSelTarget; };
        menu.selectrect = [this] { return mouse_->fnowselectrect(); };
        menu.screenWidth = [&renderer] { return renderer.FWidth(); };
        menu.screenHeight = [&renderer] { return renderer.FHeight(); };
        menu.setOperation = [&renderer](bool on) { renderer.set_foperation(on); };
        menu.setFramebtnshow = [this](bool on) { mouse_->set_Framebtnshow(on); };
        menu.updateselectrect = [this](int32_t index) { updateselectrect(index); };
        menu.raiseMainWindow = config_.raiseMainWindow;
        menu.toggleLargeScreenEdit = [this, &renderer, &settings] {
            settings.LargeScreenEdit = !settings.LargeScreenEdit;
            // The flag is already flipped in the store here. With a settingsChanged callback the
            // owner passes it on; without one this renderer alone takes the settings. Either way
            // this happens before the play window is restored.
            if (config_.settingsChanged)
                config_.settingsChanged();
            else
                renderer.UpdateSettings(kav::render::RendererSettingsOf(settings));
            renderer.restoreplaywindow();
        };
        onpopupmenucommand(id, menu);
    };
    proc.updateareabitmap = [canvas = canvas_.get()](int32_t index, QImage image) {
        canvas->updateareabitmap(index, image);
    };
    // The procedure gets the mouse by reference, so mouse_ has to exist by now and must not be
    // replaced while proc_ lives.
    proc_ = std::make_unique<PlayWndProc>(std::move(proc), *mouse_);
    if (renderer.Fd3dWindow())
        renderer.Fd3dWindow()->SetInputHandler([this](const kav::output::PlayWindowInput& in) { Input(in); });

    if (config_.pipe)
        pipe_ = std::make_unique<PreviewPipe>(PreviewPipeName(renderer.FWinHandle()),
                                              [this](const QByteArray& png) { OnPipeMessage(png); });

    // Live pictures reach the area in the user thread, while the channel still runs for it.
    previews_ = std::make_unique<LivePreviews>([this](int32_t id, QImage picture) {
        // The queued call runs in the thread of context_, whichever thread delivers the picture,
        // and Qt drops calls still waiting when context_ is destroyed. The picture is moved into
        // the call, so nothing refers to the channel's own storage.
        QMetaObject::invokeMethod(
            &context_,
            [this, id, picture = std::move(picture)] {
                if (!previews_) return;
                // A picture may have been queued before its channel stopped or moved on. If area 2
                // produced it and the clock now runs for area 3, the ids differ and it is dropped,
                // so it can't cover the still preview that area 2 got back.
                const bool datetime = previews_->g_datetimerun() && previews_->g_datetimerunid() == id;
                const bool live = datetime || (previews_->g_gifrun() && previews_->g_gifrunid() == id);
                if (!live) return;
                // A clock, timer or sensor is drawn over the element's background.
                canvas_->setlivepicture(id, picture, datetime);
                renderer_.setrenderevent();
            },
            Qt::QueuedConnection);
    });

    VideoPreviewHost video;
    video.mainhandle = renderer.Fmainhandle();
    video.ftagid = renderer.ftagid();
    // Handles waiting events for at most about 5 ms per call. Queued pictures and user input can
    // therefore run inside a video call, which is why the sinks below check the state again on
    // arrival.
    video.pump = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); };
    video.sink = [this](int32_t id, QImage picture) {
        QMetaObject::invokeMethod(
            &context_,
            [this, id, picture = std::move(picture)] {
                // The same late-arrival check as for the live previews, with a null test first
                // because reset() clears video_ before it destroys the player.
                if (!video_ || !video_->g_ffplayxrun() || video_->g_ffplayxrunid() != id) return;
                canvas_->setlivepicture(id, picture);
                renderer_.setrenderevent();
            },
            Qt::QueuedConnection);
    };
    video.stereoSink = [this](int32_t id, QImage left, QImage right, int32_t mode) {
        QMetaObject::invokeMethod(
            &context_,
            [this, id, mode, left = std::move(left), right = std::move(right)] {
                if (!video_ || !video_->g_ffplayxrun() || video_->g_ffplayxrunid() != id) return;
                canvas_->setlivestereo(id, left, right, mode);
                renderer_.setrenderevent();
            },
            Qt::QueuedConnection);
    };
    video_ = std::make_unique<TVideoPreview>(std::move(video));

    // The painters hold shared pointers, so canvas and mouse stay alive as long as the renderer
    // keeps these functions, even past this object. The preview is drawn first so that the
    // selection frame lies over it, and the frame is drawn at area level only.
    renderer.SetCanvasPainters({[canvas = canvas_, mouse = mouse_](kav::d3d::Device&) {
                                    canvas->DrawPreview();
                                    if (canvas->selectlevel() == static_cast<int32_t>(SelectLevel::Area))
                                        mouse->Draw(mouse->frame() && mouse->frame()->showframebtn());
                                },
                                [canvas = canvas_](kav::d3d::Device&) { canvas->DrawScreen(); },
                                [canvas = canvas_, mouse = mouse_] {
                                    canvas->ondevicelost();
                                    mouse->ondevicelost();
                                },
                                [canvas = canvas_, mouse = mouse_] {
                                    canvas->ondevicereset();
                                    mouse->ondevicereset();
                                },
                                [canvas = canvas_, mouse = mouse_](int32_t width, int32_t height) {
                                    // The frame needs the new size as well, since it limits drags
                                    // to the play area by it. The handles are hidden because they
                                    // were laid out for the old size.
                                    canvas->resizescreen(QSize(width, height));
                                    mouse->set_Framebtnshow(false);
                                    if (mouse->frame()) mouse->frame()->updateplayrect(width, height);
                                }});
}

// The input handler captures this object, so it is removed before anything is taken down. The
// channels go next, while the canvas and renderer reference that queued pictures use are still
// valid.
ScreenCanvas::~ScreenCanvas() {
    if (renderer_.Fd3dWindow()) renderer_.Fd3dWindow()->SetInputHandler({});
    // The video player pumps the queue while it ends: pictures still queued then find no preview.
    video_.reset();
    previews_.reset();
}

// The procedure runs first because it may change the renderer's selection, which is then read and
// copied to the canvas. The level is set only when it differs, the selected area each time. A key
// press asks for no redraw here.
void ScreenCanvas::Input(const kav::output::PlayWindowInput& input) {
    proc_->Input(input);
    // A click on an area raises the selection to area level; the canvas draws the frame and the
    // selected area over the others then.
    const int32_t level = renderer_.Selection().fnowselectlevel;
    if (canvas_->selectlevel() != level) canvas_->set_selectlevel(level);
    canvas_->set_selectarea(renderer_.Selection().fselareaid);
    if (input.kind != kav::output::PlayWindowInput::Kind::KeyDown) renderer_.setrenderevent();
}

// The captions persist in menu_, while their state is brought up to date right before showing.
// Without a primary screen the desktop size keeps the defaults of MenuState.
void ScreenCanvas::showpopupmenu(QPoint at) {
    if (!config_.menu) return;
    MenuState state;
    state.playmode = renderer_.fplaymode();
    state.selectlevel = renderer_.Selection().fnowselectlevel;
    state.screenWidth = renderer_.FWidth();
    state.screenHeight = renderer_.FHeight();
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        state.desktopWidth = primary->geometry().width();
        state.desktopHeight = primary->geometry().height();
    }
    state.largeScreenEdit = config_.settings->LargeScreenEdit;
    updatepopupmenu(menu_, state);
    // The presenter answers only with an id. It is sent as WM_COMMAND to the procedure's handle
    // instead of being carried out here; closing the menu without a choice sends nothing.
    if (const std::optional<int32_t> id = config_.menu(menu_, at))
        kav::win::SendMessage(proc_->handle(), WM_COMMAND, static_cast<kav::win::WParam>(*id));
}

// The message carries just a PNG and no area, so it goes to the area selected when it arrives. The
// operation flag is raised around the canvas update and must be lowered again on the way out.
void ScreenCanvas::OnPipeMessage(const QByteArray& png) {
    if (png.isEmpty()) return;
    renderer_.set_foperation(true);
    canvas_->updateareapng(renderer_.Selection().fselareaid, png);
    renderer_.set_foperation(false);
}

void ScreenCanvas::updateselectrect(int32_t index) {
    mouse_->updateselectrect(index);
}

void ScreenCanvas::d3d_updatebtnshow(bool vs) {
    mouse_->d3d_updatebtnshow(vs);
    canvas_->showpreviewborders(vs);
}

// For a change of place or size: false is passed to the preview update, where the content variant
// passes true. A running channel follows the new edges before the selection frame is moved onto
// them.
void ScreenCanvas::updateareaimage_position(int32_t index) {
    canvas_->updateareapreview(index, false);
    FollowArea(index);
    updateselectrect(index);
}

void ScreenCanvas::updateareaimage_content(int32_t index) {
    canvas_->updateareapreview(index, true);
    FollowArea(index);
    updateselectrect(index);
}

// An index outside the canvas's areas is ignored. The three channels are tested independently, so
// more than one may be told about the same area.
void ScreenCanvas::FollowArea(int32_t index) {
    const auto edges = canvas_->AreaEdges();
    if (index < 0 || index >= static_cast<int32_t>(edges.size())) return;
    const auto& e = edges[static_cast<size_t>(index)];
    const int32_t rotate = canvas_->AreaRotate(index);
    const int32_t border = canvas_->AreaBorder(index);
    if (previews_->g_datetimerun() && previews_->g_datetimerunid() == index) {
        sdatetimeInfo info;
        info.Areaid = index;
        info.x = e[0];
        info.y = e[1];
        info.cx = e[2];
        info.cy = e[3];
        info.border = border;
        info.Rotate = rotate;
        previews_->datetimeupdate_areawh(info);
    }
    // The picture size is what remains inside the border on both sides. With left 100, right 420
    // and border 5 the width is 420 - 100 - 10 = 310; the height follows the same way.
    if (video_->g_ffplayxrun() && video_->g_ffplayxrunid() == index)
        video_->ffmpegupdate_areawh(e[2] - e[0] - 2 * border, e[3] - e[1] - 2 * border, rotate);
    if (previews_->g_gifrun() && previews_->g_gifrunid() == index)
        previews_->gifupdate_areawh(e[2] - e[0] - 2 * border, e[3] - e[1] - 2 * border, rotate);
}

// Stopping first also restores the area the clock ran for before, which may not be the one it
// starts in now.
void ScreenCanvas::datetimeplay(const sdatetimeInfo& info, kav::model::TElement* element) {
    datetimestop();
    previews_->datetimeplay(info, element);
}

void ScreenCanvas::datetimestop() {
    // The id is read before the stop, so the area to restore is known whatever the stop does to
    // the channel's state.
    const int32_t id = previews_->g_datetimerunid();
    if (!previews_->g_datetimerun()) return;
    previews_->datetimestop();
    canvas_->stoplive(id);
    canvas_->updateareapreview(id, true);
}

void ScreenCanvas::gifplay(const sgifInfo& info) {
    gifstop();
    previews_->gifplay(info);
}

// Returns early when no gif runs, so gifplay and clearpreview_play may call it without checking.
// The live picture is removed before the still preview is rebuilt.
void ScreenCanvas::gifstop() {
    if (!previews_->g_gifrun()) return;
    previews_->gifstop();
    canvas_->stoplive(previews_->g_gifrunid());
    canvas_->updateareapreview(previews_->g_gifrunid(), true);
}

// The previous preview is ended before the new one is tried, so a false result leaves no video
// running from before.
bool ScreenCanvas::ffmpegplay(const TPreviewvideoinfo& info) {
    ffmpegstop();
    return video_->ffmpegplay(info);
}

void ScreenCanvas::ffmpegstop() {
    if (!video_->g_ffplayxrun()) return;
    video_->ffmpegstop();
    canvas_->stoplive(video_->g_ffplayxrunid());
    canvas_->updateareapreview(video_->g_ffplayxrunid(), true);
}

// The channel is started before the canvas is asked to show the effect. If the canvas refuses, the
// channel is stopped again so that it does not count as running; a redraw is requested in both
// cases.
void ScreenCanvas::picplay(const TPreviewpicinfo& info) {
    picstop();
    previews_->picplay(info);
    PicPreviewEffect effect;
    effect.stunt = info.frunstunt;
    effect.direction = info.frundirect;
    effect.speed = info.frunspeed;
    effect.interval = info.frunintervel;
    if (!canvas_->setpicpreview(info.FAreaid, effect)) previews_->picstop();
    renderer_.setrenderevent();
}

// Unlike the other stops this one rebuilds no still preview: the canvas just ends the effect, and
// the redraw shows the result.
void ScreenCanvas::picstop() {
    if (!previews_->g_picrun()) return;
    previews_->picstop();
    canvas_->stoppicpreview();
    renderer_.setrenderevent();
}

// Each stop checks its own channel, so calling this with nothing running changes nothing.
void ScreenCanvas::clearpreview_play() {
    ffmpegstop();
    datetimestop();
    gifstop();
    picstop();
}

}  // namespace kav::render::canvas

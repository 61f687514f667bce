/*
 * Runs one area: chooses the content players at Open, steps through the element list and draws
 * through the current player. Control goes from play to playarea, which finds the element's style
 * and starts its player; the watcher thread then polls that player, whose PlayNext leads back to
 * playarea with the next id. Past the last element, play_result decides whether the list starts
 * again at 0 or the area stays where it is. The main thread, the watcher and the draw share the
 * play state through atomics, and the kept picture through its own lock. Stop_new ends the watcher
 * before it stops the players.
 */
#include "player/controllers/pictext/mctrl_pictext.h"

#include <optional>
#include <string_view>
#include <vector>

#include "platform/d3d/d3dx.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/controller_kinds.h"
#include "player/controllers/contract/play_result.h"
#include "player/controllers/pictext/gif_player.h"
#include "player/controllers/pictext/page_pack_player.h"
#include "player/controllers/pictext/placeholder_player.h"
#include "player/controllers/pictext/video_player.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/core/quad.h"
#include "player/model/cell/cell_element.h"
#include "player/model/core/element_container.h"
#include "player/model/picture/picture_element.h"
#include "player/model/text/text_element.h"

namespace kav::controllers {

using namespace std::chrono_literals;
using kav::layers::TexturePtr;
using kav::model::TMPicText;
using enum kav::model::PicFileStyle;

namespace {

// A finished element can wait about this long before the area moves on.
constexpr auto kWatchPeriod = 20ms;
constexpr auto kStopStep = 10ms;
// Fills the area when drawing throws, so a failed frame is plain to see.
constexpr uint32_t kOpaqueCyan = 0xFF00FFFFu;
// The play style while the placeholder plays.
constexpr int32_t kPlaceholderStyle = 99;

// The area kinds this controller plays. Text and cell areas play every element as a page pack of
// their own style; picture areas route each element by its file style.
struct AreaContent {
    std::string_view type;
    // Empty for areas whose elements are routed one by one by their file style.
    std::optional<int32_t> listStyle;
    // Read only when listStyle is set.
    std::string_view packExtension;
};

constexpr AreaContent kAreaContents[] = {
    {kav::model::kTextAreaType, kPicTextPages, kav::model::kTextPackExtension},
    {kav::model::kCellAreaType, kPicCellPages, kav::model::kCellPackExtension},
    {kav::model::kMediaAreaType, std::nullopt, {}},
    {kav::model::kPictureAreaType, std::nullopt, {}},
    {kav::model::kVideoAreaType, std::nullopt, {}},
};

// Returns null for a type not in the table; Open then leaves knownArea_ false and makes no player,
// and playarea starts nothing.
const AreaContent* FindAreaContent(std::string_view type) {
    for (const AreaContent& content : kAreaContents) {
        if (content.type == type) return &content;
    }
    return nullptr;
}

}  // namespace

TMCtrlPicText::TMCtrlPicText(const ControllerEnvironment& env)
    : TAreaTextureController(env, EntrySizing::CopiesOnly, CopyTaking::WithoutBackground),
      FWinHandle(std::make_unique<kav::win::MessageWindow>()) {
    // The hidden window serves the calls that threads hand to the main thread; nothing else.
}

TMCtrlPicText::~TMCtrlPicText() {
    // Threads blocked on a main-thread call are released when the window goes.
    if (checkareathread) checkareathread->worker.Terminate();
    // Every thread is asked to end before any is freed, so they can wind down side by side while
    // the window goes.
    if (pages_) pages_->Terminate();
    if (gif_) gif_->Terminate();
    if (placeholder_) placeholder_->Terminate();
    if (video_) video_->Terminate();
    FWinHandle.reset();
    // The watcher goes before the players, because its passes call into them through current_.
    checkareathread.reset();
    pages_.reset();
    gif_.reset();
    placeholder_.reset();
    video_.reset();
}

std::string_view TMCtrlPicText::KindCode() const {
    return kKindPicText;
}

kav::win::WindowHandle TMCtrlPicText::WinHandle() const {
    return FWinHandle ? FWinHandle->handle() : 0;
}

int32_t TMCtrlPicText::ElementCount() const {
    return FContainer ? static_cast<int32_t>(FContainer->ElementList.size()) : 0;
}

kav::model::TElement* TMCtrlPicText::ElementAt(int32_t index) const {
    // An index outside the list gives null, so callers may probe with an id one past the end.
    if (!FContainer || index < 0 || index >= ElementCount()) return nullptr;
    return FContainer->ElementList[static_cast<size_t>(index)].element.get();
}

TMPicText* TMCtrlPicText::PicAt(int32_t index) const {
    // Null both for an index outside the list and for an element of another type.
    return dynamic_cast<TMPicText*>(ElementAt(index));
}

TexturePtr TMCtrlPicText::original_Texture() const {
    // The copy is taken under the lock, so a SetOriginal on another thread cannot replace the
    // pointer halfway through it.
    std::lock_guard guard(originalLock_);
    return g_original_Texture;
}

void TMCtrlPicText::SetOriginal(TexturePtr texture) {
    std::lock_guard guard(originalLock_);
    g_original_Texture = std::move(texture);
}

bool TMCtrlPicText::FHasPic() const {
    return pages_ && pages_->HasPictures();
}

bool TMCtrlPicText::FHasdoc() const {
    return pages_ && pages_->HasDocuments();
}

bool TMCtrlPicText::FHasGif() const {
    return gif_ && gif_->HasGif();
}

bool TMCtrlPicText::FHasMovie() const {
    return video_ && video_->HasMovie();
}

bool TMCtrlPicText::placeholderRunning() const {
    return placeholder_ && placeholder_->Running();
}

kav::layers::TVD3D_FrameBmpMutil* TMCtrlPicText::D3D_bmplist() const {
    return pages_ ? pages_->Layer() : nullptr;
}

kav::layers::TVD3D_FrameStaticbmp* TMCtrlPicText::D3D_BmpStatic() const {
    return placeholder_ ? placeholder_->Layer() : nullptr;
}

PicTextContentPlayer* TMCtrlPicText::PlayerOfKind(ContentKind kind) const {
    switch (kind) {
        case ContentKind::Pages:
            return pages_.get();
        case ContentKind::Gif:
            return gif_.get();
        case ContentKind::Video:
            return video_.get();
        case ContentKind::Placeholder:
            return placeholder_.get();
        case ContentKind::None:
            break;
    }
    return nullptr;
}

PicTextContentPlayer* TMCtrlPicText::PlayerFor(int32_t style) const {
    // Text and cell areas skip the style router: their one list style goes to the page player and
    // any other style to nobody.
    if (listStyle_) return style == *listStyle_ ? pages_.get() : nullptr;
    const StyleRoute route = RouteOfPictureStyle(style);
    // A style that only opens a layer also gives null here, and the area then keeps its picture.
    return route.plays ? PlayerOfKind(route.kind) : nullptr;
}

// A missing element gives an empty result in a list area but kPicNone in a picture area. In the
// second case playarea still records the style, and draw2DSence then draws nothing.
std::optional<int32_t> TMCtrlPicText::StyleOf(int32_t id) const {
    if (listStyle_) return ElementAt(id) ? listStyle_ : std::nullopt;
    const TMPicText* e = PicAt(id);
    return e ? e->FFileStyle : kPicNone;
}

// ---------------------------------------------------------------------------------------------------
// Opening

void TMCtrlPicText::Open(const ControllerOpenArgs& args) {
    // Without a container FOpened stays false, so play and the draw return at once.
    if (!args.aContainer) return;
    TakeOpenFields(args);

    const AreaContent* content = FindAreaContent(FContainer->ElementType());
    knownArea_ = content != nullptr;
    listStyle_ = content ? content->listStyle : std::nullopt;
    // Filled before the players are made because they read it when they open. The width and height
    // include the border; players that need the inner rectangle subtract it themselves.
    geometry_ = {g_pd3dDevice, fBorderwidth_, width_, height_, frotate_, AreaAlphaUnit(FAlpha_)};

    OpenAreaSurface();
    InitializeoriginalTexture();

    const int32_t B = fBorderwidth_;
    if (B > 0 && g_pd3dDevice) {
        D3D_Frame = std::make_unique<kav::layers::TVD3D_FrameBorder>();
        // The border is placed with the area's own offset, unlike the players, whose geometry
        // starts at 0: Left_ 100 and width_ 200 give edges at 100 and 300.
        D3D_Frame->Create({g_pd3dDevice, Left_, top_, Left_ + width_, top_ + height_, 255, fBorderColor_, B});
        D3D_Frame->Initialize();
    }

    const int32_t count = ElementCount();
    if (knownArea_ && count == 0) {
        placeholder_ = std::make_unique<PlaceholderPlayer>(
            Stage(), FContainer->PName(), [this] { return PlayTiming(); }, [this] { FPlayOver = true; });
        placeholder_->Open();
    } else if (knownArea_ && listStyle_) {
        // List areas do not go through Prepare; the elements are counted before the layers are
        // made.
        pages_ = std::make_unique<PagePackPlayer>(
            Stage(), PagePackPlayer::ListPages{*listStyle_, content->packExtension});
        pages_->CountListElement();
        pages_->Open();
    } else if (knownArea_) {
        pages_ = std::make_unique<PagePackPlayer>(Stage(), std::nullopt);
        gif_ = std::make_unique<GifPlayer>(Stage());
        video_ = std::make_unique<VideoPlayer>(Stage());
        // All elements are prepared before any player opens, since a player such as GifPlayer
        // makes its layer only if an element asked for it.
        for (int32_t i = 0; i < count; ++i) {
            TMPicText* e = PicAt(i);
            if (!e) continue;
            const StyleRoute route = RouteOfPictureStyle(e->FFileStyle);
            if (PicTextContentPlayer* player = route.opens ? PlayerOfKind(route.kind) : nullptr)
                player->Prepare(*e, e->FFileStyle);
        }
        pages_->Open();
        gif_->Open();
        video_->Open();
    }

    // Raised only once the players exist, since the watcher, the draw and play take it as leave to
    // use them. It also has to come before the watcher starts, whose passes do nothing while it is
    // false.
    FOpened = true;
    checkareathread = std::make_unique<threadareacomplete>();
    // The watcher reads its own record, never the member: Stop_new may let go of the member while a
    // pass that outlived the bounded wait still runs, and the record lives until its thread is joined.
    const threadareacomplete* watcher = checkareathread.get();
    checkareathread->worker.Start([this, watcher](std::stop_token stop) {
        RunPasses(stop, env_.Clock(), kWatchPeriod, [this, watcher] {
            WatcherPass(*watcher);
            return true;
        });
        env_.Log(std::to_string(identity_.Formid) + "_mutilfile thread look destroy");
    });
}

// Picture areas start on an opaque black picture of the full size, list areas on a transparent one
// of the inner size. If neither was made, InitializepicTexture falls back to the transparent one.
void TMCtrlPicText::InitializeoriginalTexture() {
    SetOriginal(nullptr);
    if (knownArea_ && !listStyle_) {
        create_originaltexture();
    } else if (knownArea_) {
        nulltexture();
    }
    InitializepicTexture(lastplay_hasvideo_.load());
}

void TMCtrlPicText::create_originaltexture() {
    // On these returns the original stays null, which InitializepicTexture takes as the sign to
    // make the transparent picture.
    if (!g_pd3dDevice || width_ <= 0 || height_ <= 0) return;
    TexturePtr texture;
    if (kav::d3d::Failed(g_pd3dDevice->CreateTexture(width_, height_, kav::d3d::kUsageRenderTarget,
                                                     kav::d3d::Format::A8R8G8B8, kav::d3d::Pool::Default,
                                                     texture))) {
        return;
    }
    g_pd3dDevice->ColorFill(texture->surface(), nullptr, 0xFF000000u);
    SetOriginal(texture);
}

void TMCtrlPicText::nulltexture() {
    if (!g_pd3dDevice) return;
    TexturePtr texture = kav::layers::TransparentTexture(*g_pd3dDevice, InnerWidth(), InnerHeight());
    // One texture serves as both the nil picture and the original until a player replaces the
    // original.
    g_nil_Texture = texture;
    SetOriginal(texture);
}

void TMCtrlPicText::InitializepicTexture(bool hasvideo) {
    if (!original_Texture()) nulltexture();
    setbmpbuffer_position(hasvideo);
}

// Builds the quad that pictures are drawn on, inset by the border. With hasvideo the corners are
// rearranged by frotate_: for 2 the row is 1, 2, 3, 0, so the top-left texel lands top-right, the
// top-right one bottom-right, and the picture turns a quarter clockwise.
void TMCtrlPicText::setbmpbuffer_position(bool hasvideo) {
    const int32_t B = fBorderwidth_;
    auto v = kav::layers::MakeQuadVertices(B, B, width_ - B, height_ - B, kav::d3d::Argb(255, 255, 0, 0));
    if (hasvideo) {
        // Where the picture's top-left, top-right, bottom-right and bottom-left texels go, as corner
        // indexes 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left of the inner rectangle.
        static constexpr int kCorners[4][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 2, 3, 0}, {3, 0, 1, 2}};
        // A rotation outside 0 to 3 counts as 0, which leaves the corners in place and keeps the
        // table index in range.
        const int r = (frotate_ >= 0 && frotate_ <= 3) ? frotate_ : 0;
        // The loop reads from this copy because it overwrites v as it goes: for rotation 2 the
        // last vertex needs corner 0, which the first step has already changed.
        const auto plain = v;
        for (int i = 0; i < 4; ++i) {
            v[i].x = plain[kCorners[r][i]].x;
            v[i].y = plain[kCorners[r][i]].y;
        }
    }
    // The vertices are kept beside the buffer so that ondevicereset can rebuild it with the same
    // orientation.
    g_bmp_vertices = v;
    g_bmpbuffer = g_pd3dDevice ? kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_bmp_vertices) : nullptr;
}

// setbmpbuffer_position writes only to the members, so they are borrowed for the video quad and
// then put back. Without the restore, ordinary pictures would be drawn with the video orientation
// too.
kav::layers::VertexBufferPtr TMCtrlPicText::MakeVideoQuad() {
    const auto keep = g_bmp_vertices;
    const auto keepBuffer = g_bmpbuffer;
    setbmpbuffer_position(true);
    kav::layers::VertexBufferPtr video = g_bmpbuffer;
    g_bmp_vertices = keep;
    g_bmpbuffer = keepBuffer;
    return video;
}

// ---------------------------------------------------------------------------------------------------
// Play, pause

void TMCtrlPicText::play() {
    if (!FOpened) return;
    // A paused area resumes where it was; only the first call starts at element 0. A call while
    // the area is already playing just sets the playing flags again.
    if (started_ && FPaused) {
        FPaused = false;
        SetContentPause(false);
    } else if (!started_) {
        started_ = true;
        fplayid_ = 0;
        FPlayTimes_ = 0;
        fistplay_ = false;
        // The placeholder does not go through playarea: with no elements, id 0 is already past the
        // end and would be handed to play_result.
        if (placeholder_) {
            fcurplaystyle_ = kPlaceholderStyle;
            current_ = placeholder_.get();
            placeholder_->Start(0, kPlaceholderStyle);
        } else {
            playarea(0);
        }
    }
    SetPlayingFlags();
}

void TMCtrlPicText::pause() {
    FPlaying = false;
    // Stops the watcher's passes as well as the player, so an element that has just ended does not
    // bring up the next one during the pause.
    SetContentPause(true);
    FPaused = true;
    FStoped = false;
}

void TMCtrlPicText::SetContentPause(bool paused) {
    if (PicTextContentPlayer* player = current_.load()) player->SetPause(paused);
    if (checkareathread) checkareathread->fpause = paused;
}

// Called when id has run past the list. True means the area stays as it is; false means the list
// starts again, and then both id and fplayid_ are set back to 0 for the caller to go on with.
bool TMCtrlPicText::play_result(int32_t& id) {
    PlayCountState state;
    state.FPlaymode = FPlaymode_;
    state.fzoneid = fzoneid_;
    state.fPlayZoneUsid = identity_.fPlayZoneUsid;
    state.FPlayTimes = FPlayTimes_;
    state.FZoneTimes = FZoneTimes_;
    state.FmainTimes = FmainTimes_;
    state.FProCount = identity_.ProCount;
    state.FAreaCount = FAreaCount_;
    const PlayResultStep step = DecidePlayResult(state);
    FPlayTimes_ = step.FPlayTimes;
    if (step.playOver) {
        F_finish_ = true;
        FPlayOver = true;
    }
    bool answer = step.answer;
    // What the wait returns replaces the answer of the step, so the list can still restart after
    // it.
    if (step.waitForStop) answer = WaitForStopAfterPlayOver(env_, identity_.Formid);
    if (answer) listEnded_ = true;
    if (!answer) {
        id = 0;
        fplayid_ = 0;
    }
    return answer;
}

void TMCtrlPicText::playarea(int32_t id) {
    if (FStoped) return;
    if (StopFlag()) {
        env_.Log(std::to_string(identity_.Formid) + "_playstatic");
        return;
    }
    fistplay_ = true;
    // The original is null after a device loss or when it could not be created, so it is made
    // again before an element starts.
    if (!original_Texture()) InitializeoriginalTexture();
    // While this is false WatcherPass does not poll, so the watcher leaves the area alone until
    // the flag is set again.
    FOneElementBusy_ = false;
    if (!knownArea_) return;
    // With three elements, PlayNext after id 2 arrives here with 3. Either play_result ends the
    // list and nothing starts, or it sets id to 0 and the code below plays the first element.
    if (id >= ElementCount()) {
        if (play_result(id)) return;
    }
    const std::optional<int32_t> style = StyleOf(id);
    if (!style) return;
    fcurplaystyle_ = *style;
    PicTextContentPlayer* player = PlayerFor(*style);
    // Stored before Start, so that IsCurrent and the draw already see the new player while it
    // starts.
    current_ = player;
    // Styles nothing plays leave the area on its picture.
    if (player) player->Start(id, *style);
}

void TMCtrlPicText::PlayNext() {
    // The id may go one past the last element; playarea deals with that, and play_result sets it
    // back when the list restarts.
    fplayid_ = fplayid_ + 1;
    playarea(fplayid_);
}

void TMCtrlPicText::RunOnMainThread(const std::function<void()>& call) {
    // Once the window is gone the call is dropped, so a caller cannot rely on it having run.
    if (!FWinHandle) return;
    kav::win::SendCall(FWinHandle->handle(), call);
}

void TMCtrlPicText::WatcherPass(const threadareacomplete& watcher) {
    if (!FOpened || watcher.fpause || StopFlag() || !FOneElementBusy_) return;
    // Held by the program change: a finished element stays on its last picture and its thread is
    // kept until the hold is lifted, so the area goes on from there when the program plays on.
    if (Fplaystatic) return;
    // The player may call PlayNext from here, so the next element can be started on the watcher
    // thread.
    if (PicTextContentPlayer* player = current_.load()) player->Watch();
}

// ---------------------------------------------------------------------------------------------------
// Stop

void TMCtrlPicText::Stop_new() {
    SetStoppingFlags();
    try {
        // FOpened goes up only after Open has made the players, so waiting for it keeps the stop
        // from overlapping their creation.
        WaitUntil(env_, kStopStep, [this] { return FOpened.load(); });
        WaitUntil(env_, kStopStep, [this] { return StopFlag(); });
        // Ended before the players are stopped, because a pass could otherwise move the area on
        // and start an element on a player that is shutting down.
        if (checkareathread) {
            checkareathread->worker.TerminateAndWait(env_);
            checkareathread.reset();
        }
        if (video_) video_->Stop();
        if (pages_) pages_->Stop();
        if (gif_) gif_->Stop();
        SetOriginal(nullptr);
        area_.Release();
        if (placeholder_) placeholder_->Stop();
        if (D3D_Frame) D3D_Frame->Destory();
    } catch (...) {
        // The renderer frees the controller next whatever happened here.
    }
}

// ---------------------------------------------------------------------------------------------------
// Frame

void TMCtrlPicText::MoveWithFinalQuad(int32_t p_left, int32_t p_top, int32_t p_width, int32_t p_height) {
    if (fBorderwidth_ > 0 && D3D_Frame) {
        D3D_Frame->set_X(p_left);
        D3D_Frame->set_Y(p_top);
        // The layer takes right and bottom edges, not sizes: p_left 10 with p_width 200 gives 210.
        D3D_Frame->set_cx(p_left + p_width);
        D3D_Frame->set_cy(p_top + p_height);
        D3D_Frame->Initialize();
    }
}

int32_t TMCtrlPicText::draw2DSence(bool changed) {
    // Nothing is drawn before Open, while stopping, or for an element without a style.
    if (!FOpened || StopFlag() || !FContainer || FStoped || !g_pd3dDevice || fcurplaystyle_ == kPicNone)
        return 0;
    // Held for the whole frame, so a device loss or reset cannot take the quad or the layers away
    // in the middle of it.
    std::lock_guard guard(drawLock_);
    if (!area_.BeginArea()) return 0;
    try {
        if (PicTextContentPlayer* player = current_.load())
            player->Draw(changed);
        else
            showoldtexture();
    } catch (...) {
        // The exception ends here so that FinishArea below still closes the area that BeginArea
        // opened.
        env_.Log("pictext render error");
        area_.ClearArea(kOpaqueCyan);
    }
    area_.FinishArea();
    // Drawn after the area is finished, because the border has its own position outside the area's
    // surface.
    if (fBorderwidth_ > 0 && D3D_Frame) D3D_Frame->Render();
    return 0;
}

bool TMCtrlPicText::StillFrame() {
    if (!FOpened || StopFlag() || !FContainer || FStoped || !g_pd3dDevice || fcurplaystyle_ == kPicNone)
        return false;
    // A border of the area is drawn anew with every frame.
    if (fBorderwidth_ > 0 && D3D_Frame) return false;
    std::lock_guard guard(drawLock_);
    PicTextContentPlayer* player = current_.load();
    // Without a player the answer is no, so an area resting on its picture is drawn anew each
    // frame.
    return player != nullptr && player->Still();
}

void TMCtrlPicText::PassStillFrame(const CopyEntry&, bool) {
    std::lock_guard guard(drawLock_);
    if (PicTextContentPlayer* player = current_.load()) player->PassStill();
}

void TMCtrlPicText::showoldtexture() {
    showbmptexture(original_Texture(), false);
}

void TMCtrlPicText::showniltexture() {
    showbmptexture(g_nil_Texture, false);
}

void TMCtrlPicText::showbmptexture(const TexturePtr& texture, bool video) {
    // The video quad is the picture quad built with video orientation.
    if (video && (!texture || !g_bmpbuffer)) env_.Log("null textu");
    // If the texture or the quad is missing, nothing is drawn and the area keeps what it already
    // holds.
    if (texture && g_bmpbuffer) kav::layers::DrawTexturedQuad(*g_pd3dDevice, g_bmpbuffer, texture);
}

// ---------------------------------------------------------------------------------------------------
// Device loss and reset

void TMCtrlPicText::ondevicelost() {
    std::lock_guard guard(drawLock_);
    area_.ondevicelost();
    // Direct3D 9 cannot reset a device while default-pool resources are alive, so the quad and
    // both pictures are let go here, along with what the layers hold.
    g_bmpbuffer.reset();
    SetOriginal(nullptr);
    g_nil_Texture.reset();
    if (D3D_Frame) D3D_Frame->ondevicelost();
    for (PicTextContentPlayer* player :
         {static_cast<PicTextContentPlayer*>(placeholder_.get()),
          static_cast<PicTextContentPlayer*>(pages_.get()), static_cast<PicTextContentPlayer*>(gif_.get()),
          static_cast<PicTextContentPlayer*>(video_.get())}) {
        if (player) player->ondevicelost();
    }
}

void TMCtrlPicText::ondevicereset() {
    std::lock_guard guard(drawLock_);
    area_.ondevicereset();
    // The kept picture's content is not restored: the area starts again from black or transparent
    // until a player supplies a new one.
    if (knownArea_ && !listStyle_)
        create_originaltexture();
    else if (knownArea_)
        nulltexture();
    // Rebuilt from the kept vertices, so a quad in video orientation stays that way.
    if (g_pd3dDevice) g_bmpbuffer = kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_bmp_vertices);
    if (D3D_Frame) D3D_Frame->ondevicereset();
    for (PicTextContentPlayer* player :
         {static_cast<PicTextContentPlayer*>(placeholder_.get()),
          static_cast<PicTextContentPlayer*>(pages_.get()), static_cast<PicTextContentPlayer*>(gif_.get()),
          static_cast<PicTextContentPlayer*>(video_.get())}) {
        if (player) player->ondevicereset();
    }
    if (checkareathread) checkareathread->fpause = false;
}

void RegisterPicTextController(ControllerFactory& factory) {
    // The registered types come from the same table that Open searches, so a kind added there is
    // both registered and recognised.
    std::vector<std::string_view> plays;
    for (const AreaContent& content : kAreaContents)
        plays.push_back(content.type);
    factory.Register(kKindPicText, plays,
                     [](const ControllerEnvironment& env) { return std::make_unique<TMCtrlPicText>(env); });
}

}  // namespace kav::controllers

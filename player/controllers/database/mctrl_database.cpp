/*
 * Plays areas of database tables: each element's pages are loaded into a page layer on a loading
 * thread and drawn through an area texture. Open sets up the texture and, for an area with
 * pictures, the layer, then starts the watcher. Load fills the layer while nothing draws it and
 * keeps its last texture for the gap between elements. DrawEntry places the final quad and then
 * draws, choosing between placeholder, kept picture and page layer. The area texture and the kept
 * picture are shared under the lock CS, which the loading thread also takes.
 */
#include "player/controllers/database/mctrl_database.h"

#include "platform/d3d/types.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/controller_kinds.h"
#include "player/controllers/contract/element_background_info.h"
#include "player/controllers/scrollvti/vti_rules.h"
#include "player/foundation/lists/speed_list.h"
#include "player/model/core/element_container.h"
#include "player/model/database/database_element.h"

namespace kav::controllers {

namespace {
// The areas this controller plays; stated again on its registration line.
constexpr std::string_view kPlays[] = {kav::model::kDatabaseAreaType};
// Alpha 0, so parts of the area that nothing draws on stay transparent when the texture is put
// into the frame.
constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;
// Logged after the play window's index when the watcher ends.
constexpr const char* kWatcherEndLine = "_scroll thread look destroy";
}  // namespace

TMCtrlDatabase::TMCtrlDatabase(const ControllerEnvironment& env)
    : TPageScrollArea(env, std::string(kPlays[0]), "database-table") {}

TMCtrlDatabase::~TMCtrlDatabase() {
    // Threads must end here and not in the base destructor: they run this class's Load and use its
    // layer and area texture, which are gone by then.
    TerminateThreads();
}

std::string_view TMCtrlDatabase::KindCode() const {
    return kKindDatabase;
}

kav::model::TMDatabase* TMCtrlDatabase::DbElementAt(int32_t index) const {
    // Callers get null for no container, for an index outside 0 to ElementCount() - 1 and for an
    // element of another type, so one check covers all three.
    if (!FContainer || index < 0 || index >= ElementCount()) return nullptr;
    return dynamic_cast<kav::model::TMDatabase*>(
        FContainer->ElementList[static_cast<size_t>(index)].element.get());
}

// ---------------------------------------------------------------------------------------------------
// Opening, play, stop

void TMCtrlDatabase::Open(const ControllerOpenArgs& args) {
    if (!OpenCommon(args)) {
        StartWatcher([] { return true; }, kWatcherEndLine);
        return;
    }
    if (g_pd3dDevice) {
        std::lock_guard guard(CS);
        area_.Setup(g_pd3dDevice, Left_, top_, width_, height_, FAlpha_);
        area_.InitializefinalTexture();
        area_.create_areatexture();
        if (FHasPic_) {
            // In area-texture coordinates. The area's opacity is given once, by the final quad.
            D3D_DBbmplist_ = std::make_unique<kav::layers::TVD3D_FrameBmpMutilDB>(
                [this](std::string_view line) { env_.Log(FPlayname_ + " " + std::string(line)); });
            // The pages keep inside the border: with a width of 200 and a border of 4 they span 4
            // to 196. Opacity is 1.0 because Setup already has FAlpha_; given twice, 0.5 would
            // show as 0.25.
            D3D_DBbmplist_->Create(
                {g_pd3dDevice, B_, B_, width_ - B_, height_ - B_, kav::layers::kNoColorKey, frotate_, 1.0f});
            D3D_DBbmplist_->set_FramePeriod(env_.framePeriod);
            D3D_DBbmplist_->set_TransitionChoice(env_.transitions, env_.random);
            D3D_DBbmplist_->Initialize();
        }
    }
    OpenPlaceholder();
    StartWatcher([this] { return WatcherPass(); }, kWatcherEndLine);
    // Everything inside the area is drawn into the area texture: quads, border, background and
    // placeholder move to the texture's own coordinates.
    refreshposition(0, 0);
}

void TMCtrlDatabase::StartFirstElement() {
    playarea(0);  // the head-to-tail flag plays nothing here
}

void TMCtrlDatabase::SetElementLayerPause(bool paused) {
    if (D3D_DBbmplist_) D3D_DBbmplist_->set_Pause(paused);
}

void TMCtrlDatabase::Stop_new() {
    StopArea([this] {
        // The loading thread is freed before CS is taken, since Load needs CS to hand over its
        // last picture and would block against a holder waiting for it. Only then can the layer it
        // fills be destroyed.
        FreeLoadingThread();
        std::lock_guard guard(CS);
        if (D3D_DBbmplist_) {
            D3D_DBbmplist_->Destory();
            D3D_DBbmplist_.reset();
        }
        area_.Release();
    });
}

// ---------------------------------------------------------------------------------------------------
// Elements

bool TMCtrlDatabase::GiveElementBackground(const kav::model::TMDatabase& element) {
    if (!D3D_bmpBackground) return false;
    // A background that fails to load is logged and answered with false; the exception does not
    // reach the caller.
    try {
        D3D_bmpBackground->set_Alpha(static_cast<float>(element.FBackground.FBkAlpha));
        D3D_bmpBackground->initbkfileinfro(BackgroundFileInfo(element.FBackground));
        D3D_bmpBackground->Convertbackgroundfile();
        return true;
    } catch (const std::exception& e) {
        LogFailure("element background", e.what());
    } catch (...) {
        LogFailure("element background", "unknown error");
    }
    return false;
}

std::optional<TPageScrollArea::ElementPlay> TMCtrlDatabase::ElementPlayAt(int32_t index) const {
    const kav::model::TMDatabase* element = DbElementAt(index);
    if (!element) return std::nullopt;
    return ElementPlay{element->Direction(), element->Stunt(), element->FBackground.FBkground};
}

bool TMCtrlDatabase::GiveElementBackgroundAt(int32_t index) {
    const kav::model::TMDatabase* element = DbElementAt(index);
    return element && GiveElementBackground(*element);
}

// ---------------------------------------------------------------------------------------------------
// The loading thread

void TMCtrlDatabase::Load(TElementThread& thread) {
    // FCurBusyElement counts from 1, so the value 1 means the list entry at index 0.
    const kav::model::TMDatabase* e = DbElementAt(thread.FCurBusyElement - 1);
    if (!e) throw std::runtime_error("not a database-table element");
    // The layer must exist: Open makes it only when there is a device and the area has pictures.
    kav::layers::TVD3D_FrameBmpMutilDB& layer = *D3D_DBbmplist_;
    layer.set_loop(VtiLoop(identity_.ProCount, ElementCount()));
    layer.set_runstunt(e->Direction());
    layer.set_HAlign(e->FPosition);
    layer.set_runspeed(VtiRunSpeed(e->Direction(), e->Speed(), [](int index) {
        return kav::foundation::GetScrollSpeedValue(false, false, index);
    }));
    layer.set_runinterval(VtiRunInterval(e->Interval()));
    layer.set_showfilestyle(0);
    layer.set_FileName(e->FRealFileName);
    // Nothing draws the layer while its startplay is clear, so the whole load (the database round
    // trip included) runs here, never on the main thread.
    ++loads_;
    layer.startaddbmpstream();
    layer.Convertdatabasefile();
    layer.finishaddbmpstream();
    if (auto last = layer.GetCurtexture()) {
        // The draw reads this picture under CS, so it is swapped under CS too; the slow conversion
        // above runs without the lock and does not hold up frames.
        std::lock_guard guard(CS);
        g_original_Texture_ = std::move(last);
    }
    // Set last, so whoever sees it finds the pages and the kept picture in place; a load that
    // throws does not get here.
    thread.floadfinish = true;
}

// ---------------------------------------------------------------------------------------------------
// Per frame

void TMCtrlDatabase::setcopyinfo(const CopyEntry& entry) {
    std::lock_guard guard(CS);
    area_.setcopyinfo(entry.p_left, entry.p_top, entry.p_width, entry.p_height, entry.p_style, entry.p_iscopy,
                      entry.pcopybk, entry.pcopybkcolor);
}

void TMCtrlDatabase::refreshfinalposition(int32_t p_left, int32_t p_top) {
    refreshfinalpositionnew(p_left, p_top, width_, height_);
}

void TMCtrlDatabase::refreshfinalpositionnew(int32_t p_left, int32_t p_top, int32_t p_width,
                                             int32_t p_height) {
    if (!FOpened) return;
    std::lock_guard guard(CS);
    area_.refreshfinalposition(p_left, p_top, p_width, p_height);
}

void TMCtrlDatabase::DrawEntry(const CopyEntry& entry, bool own) {
    // Settings and quad come before the draw, which would otherwise finish the area with the
    // previous entry's place. `own` is passed on as `changed`, so a copy takes the static path for
    // the background.
    setcopyinfo(entry);
    refreshfinalpositionnew(entry.p_left, entry.p_top, entry.p_width, entry.p_height);
    draw2DSence(own);
}

int32_t TMCtrlDatabase::draw2DSence(bool changed) {
    if (!FOpened || FStoped) return 0;
    if (!g_pd3dDevice) return kav::d3d::kPointer;
    if (StopFlag()) return 0;
    std::lock_guard guard(CS);
    // When the area cannot be begun the method leaves at once, without the FinishArea that closes
    // every begun one.
    if (!area_.BeginArea()) return 0;
    try {
        area_.ClearArea(kTransparentWhite);
        if (FHasNull_) {
            if (D3D_BmpStatic) D3D_BmpStatic->Transition_Render();
        } else {
            if (!FHasPic_ || fWaitChangeElement_) {
                // Once set, the flag keeps later frames on this branch, showing the kept picture,
                // until it is cleared outside this method.
                fWaitChangeElement_ = true;
                if (fcurplaybk_) showbacktexture(g_back_Texture_);
                showbmptexture(g_original_Texture_);
            } else if (!FOneElementBusy_) {
                // With no element busy the old picture is shown, so the area does not go blank.
                showoldtexture();
            } else {
                if (fcurplaybk_ && D3D_bmpBackground && D3D_bmpBackground->startplay()) {
                    if (changed)
                        D3D_bmpBackground->shazzam_effect();
                    else
                        D3D_bmpBackground->shazzam_effect_static();
                }
                DrawPageLayer();
            }
            // Drawn last so that it lies over the pages; the placeholder branch draws no border
            // here.
            DrawBorder();
        }
    } catch (...) {
        // The copy and the final quad still show what the area texture holds.
    }
    area_.FinishArea();
    return 0;
}

void TMCtrlDatabase::MoveLayers(int32_t l, int32_t t, int32_t r, int32_t b) {
    // Called once at opening with the inner rectangle of the area texture.
    if (D3D_bmpBackground) PlaceLayer(*D3D_bmpBackground, l, t, r, b);
}

void TMCtrlDatabase::ondevicelost() {
    TScrollAreaBase::ondevicelost();
    std::lock_guard guard(CS);
    area_.ondevicelost();
}

void TMCtrlDatabase::ondevicereset() {
    TScrollAreaBase::ondevicereset();
    // The area texture is set up only in Open, so a controller that never opened has nothing to
    // restore.
    if (!FOpened) return;
    std::lock_guard guard(CS);
    area_.ondevicereset();
}

void TMCtrlDatabase::ElementLayerLost() {
    // An area without pictures has no page layer, hence the check here and on reset.
    if (D3D_DBbmplist_) D3D_DBbmplist_->ondevicelost();
}

void TMCtrlDatabase::ElementLayerReset() {
    if (D3D_DBbmplist_) D3D_DBbmplist_->ondevicereset();
}

void RegisterDatabaseController(ControllerFactory& factory) {
    factory.Register(kKindDatabase, kPlays,
                     [](const ControllerEnvironment& env) -> std::unique_ptr<TAreaController> {
                         return std::make_unique<TMCtrlDatabase>(env);
                     });
}

}  // namespace kav::controllers

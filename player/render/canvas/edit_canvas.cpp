/*
 * Keeps the edit canvas of one screen: the selected program's areas, a preview layer for each, and
 * the background behind them. Three lists run in parallel by index, namely the program's areas,
 * raw pointers to them, and the layers, so an edit that adds, removes or moves an area changes
 * them together. Edits and drawing take the same lock, so a draw does not meet half-changed lists.
 * Selecting a program fills the lists, later edits refresh single layers, and DrawPreview chooses
 * for each layer between its live, animated and still picture.
 */
#include "player/render/canvas/edit_canvas.h"

#include <algorithm>
#include <array>
#include <set>

#include <spdlog/spdlog.h>

#include "platform/d3d/d3dx.h"
#include "player/model/core/element_factory.h"
#include "player/render/canvas/element_previews.h"
#include "player/render/canvas/selection_frame.h"
#include "player/render/playback/play_elements.h"

namespace kav::render::canvas {

using kav::layers::TVD3D_FrameStaticPreview;
using kav::model::TElement;
using kav::model::TElementContainer;
using kav::model::TPlayD3DBillList;

namespace {

// The area's name starts past the selection frame's top-left handle, a white square that would
// cover the name's white first letter while the area is selected.
constexpr int32_t kNameIndent = kFrameHandleSize + 1;

// `to` is the item's final index, counted after the removal: moving 0 to 2 in A B C D gives B C D,
// then B C A D. Both indices must be in range; the callers check them.
template <class T>
void Move(std::vector<T>& list, size_t from, size_t to) {
    if (from == to) return;
    T item = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(item));
}

}  // namespace

std::string getareatypename(int32_t n) {
    return kav::model::ProgramElementFactory().TypeStringOf(n);
}

// New areas step down a diagonal in 8-pixel slots, so that they do not cover each other's corners.
// A slot counts as taken by its x alone: with areas at x = 0 and x = 8, the next one goes to (16,
// 16).
QRect getnewarearect(int32_t n, QSize screen, const std::vector<QPoint>& areaOrigins) {
    const int W = screen.width();
    const int H = screen.height();
    const kav::model::ElementKindTraits& kind =
        kav::model::ProgramElementFactory().Traits(getareatypename(n));
    const int width = kind.newAreaWidth > 0 ? kind.newAreaWidth : W / 2;
    const int height = kind.newAreaHeight > 0 ? kind.newAreaHeight : H / 2;
    std::set<int32_t> taken;
    for (const QPoint& origin : areaOrigins)
        if (origin.x() >= 0 && origin.x() % 8 == 0) taken.insert(origin.x() / 8);
    for (int32_t slot = 0; slot < W; ++slot) {
        if (taken.count(slot)) continue;
        const int p = 8 * slot;
        // Each axis falls back to 0 by itself. On 1920 x 1080 with a 960 x 540 area, slot 68 gives
        // p = 544: the x fits, but 544 + 540 exceeds 1080, so the area lands at (544, 0).
        return QRect(p + width > W ? 0 : p, p + height > H ? 0 : p, width, height);
    }
    // Every slot is taken.
    return QRect(0, 0, width, height);
}

std::unique_ptr<TElementContainer> newpreviewarea(const NewArea& spec, QRect rect) {
    const std::string type = getareatypename(spec.showAreaType);
    auto area = std::make_unique<TElementContainer>(type, spec.Z_iIndex, spec.Z_iChildIndex, spec.Z_PlayName,
                                                    spec.Z_ParentPlayuniid, spec.Z_ElementName, rect.x(),
                                                    rect.y(), rect.width(), rect.height());
    area->SetOwnerHandle(spec.ownerHandle);
    // Some kinds start with their one element.
    const std::string& first = kav::model::ProgramElementFactory().Traits(type).firstElementName;
    if (!first.empty()) area->AddItem(first, type, area->ECuniqulid(), {});
    return area;
}

// The program list is held by reference and must outlive the canvas. No background is made yet;
// that waits for initscreenbackground or resizescreen.
EditCanvas::EditCanvas(ProgramList& programs, kav::layers::DevicePtr device, CanvasSettings settings)
    : fPlayBillList(programs), device_(std::move(device)), settings_(std::move(settings)) {}

EditCanvas::~EditCanvas() {
    std::lock_guard guard(lock_);
    clearpreviewlist();
    D3D_Background_preview.stop();
    D3D_Background_preview.Destory();
}

// Returns false in every case, so that a caller can log and fail in one statement.
bool EditCanvas::Refuse(const char* operation, int32_t index) const {
    spdlog::warn("edit canvas: {} refused, index {} out of range", operation, index);
    return false;
}

void EditCanvas::initscreenbackground() {
    std::lock_guard guard(lock_);
    makescreenbackground();
}

// The previews and the selection go, but the programs stay in the list; one has to be selected
// again before its areas are drawn. The level is reset before the background is made, because
// makescreenbackground reads it.
void EditCanvas::resizescreen(QSize screen) {
    std::lock_guard guard(lock_);
    clearpreviewlist();
    fselPlay = nullptr;
    fnowselectlevel = 0;
    fshowbackground = false;
    settings_.screen = screen;
    makescreenbackground();
}

// Expects lock_ to be held. At screen level the background takes the desktop bitmap with style 0;
// at the other levels it gets style 1 and no file name. The remaining fields of the record keep
// what the last program put there.
void EditCanvas::makescreenbackground() {
    kav::layers::sbkBmpStreamInfo_preview info;
    info.d3dd = device_;
    info.cx = settings_.screen.width();
    info.cy = settings_.screen.height();
    info.txt = settings_.title;
    info.tiles = settings_.tiles;
    D3D_Background_preview.Create(info);
    D3D_Background_preview.Initialize();
    fsbmpfileinfo_bk.bkstyle = fnowselectlevel == 0 ? 0 : 1;
    fsbmpfileinfo_bk.bkshowdestop = settings_.desktopBmp;
    fsbmpfileinfo_bk.bkscreenid = settings_.desktopBmpID;
    fsbmpfileinfo_bk.bkfile_name = fnowselectlevel == 0 ? settings_.desktopBmpfile : QString();
    D3D_Background_preview.initbkfileinfro(fsbmpfileinfo_bk);
    D3D_Background_preview.Convertbackgroundfile();
}

// A program without a background of its own leaves the loaded one in place and just clears
// fshowbackground, which stops DrawPreview from drawing it.
void EditCanvas::changproject_bk(const TPlayD3DBillList& program) {
    if (program.FBackGround) {
        auto& s = fsbmpfileinfo_bk;
        s.bkstyle = 1;
        s.bkmode = program.FBackMode;
        s.bkcolor = static_cast<uint32_t>(program.FBackColor_single);
        s.bkgradient_index = program.FBackGradientstyle;
        s.bkgradient_colora = static_cast<uint32_t>(program.FBackColor_a);
        s.bkgradient_colorb = static_cast<uint32_t>(program.FBackColor_b);
        s.bkgradient_colorc = static_cast<uint32_t>(program.FBackColor_c);
        s.bkgradient_colord = static_cast<uint32_t>(program.FBackColor_d);
        s.bkgradient_colore = static_cast<uint32_t>(program.FBackColor_e);
        s.bkgradient_colorf = static_cast<uint32_t>(program.FBackColor_f);
        s.bkgradient_colorg = static_cast<uint32_t>(program.FBackColor_g);
        s.bkfile_name = QString::fromStdString(program.FBackPicFileName);
        s.bkfile_style = program.FPicShowMode;
        s.bkmode_custom_index_a = program.FBackcustom_indexA;
        s.bkmode_custom_index_b = program.FBackcustom_indexB;
        D3D_Background_preview.initbkfileinfro(s);
        D3D_Background_preview.Convertbackgroundfile();
    }
    fshowbackground = program.FBackGround;
}

// In this record cx and cy are the right and bottom edges, not a size: an area at x = 100 with
// width 200 gives cx = 300. Aligned and LayerRects depend on the same reading.
kav::layers::sBmpPreviewStreamInfo EditCanvas::PreviewRecord(const TElementContainer& area) const {
    kav::layers::sBmpPreviewStreamInfo info;
    info.d3dd = device_;
    info.x = area.StartX();
    info.y = area.StartY();
    info.cx = area.StartX() + area.Width();
    info.cy = area.StartY() + area.Height();
    info.rotate = area.Rotate();
    info.calpha = area.Alpha();
    info.border = area.BorderWidth();
    info.bordercolor = static_cast<uint32_t>(area.BorderColor());
    info.showborder = settings_.showframeborder;
    info.areastyle = kav::render::playback::gettypeindex(area.ElementType());
    return info;
}

// The layer is appended, so `index` must be the last entry of fpreviewElementList; callers push
// the area first and pass size() - 1. Any other index would break the pairing of areas and layers.
void EditCanvas::createareapreview(size_t index) {
    TElementContainer& area = *fpreviewElementList[index];
    const int32_t n = kav::render::playback::gettypeindex(area.ElementType());
    const kav::layers::sBmpPreviewStreamInfo info = PreviewRecord(area);
    auto layer = std::make_unique<TVD3D_FrameStaticPreview>();
    layer->set_AreaFillColor(settings_.areafillcolor);
    layer->Create(info);
    layer->Initializeborder();
    layer->Initialize();
    layer->Initializevideo();
    layer->Initializebackground();
    layer->m_hasitem = !area.ElementList.empty();
    // An area with elements but no selected one gets its first, because the picture below is made
    // from the selected element.
    if (area.SelElementName().empty() && !area.ElementList.empty())
        area.SetSelElementName(area.ElementList.front().id);
    buildareapicture(area, *layer, n);
    D3D_staticpreview.push_back(std::move(layer));
}

// Tries the selected element's picture first and falls back to the area's name when there is no
// element, no picture, or the layer does not take it. Kinds with the source None get no picture at
// all.
void EditCanvas::buildareapicture(TElementContainer& area, TVD3D_FrameStaticPreview& layer, int32_t n) {
    const PreviewSource source = PreviewSourceOf(n);
    if (source == PreviewSource::None) return;
    if (TElement* element = source == PreviewSource::Element ? area.SelElement() : nullptr) {
        // The background is set apart from the picture, and cleared when the element has none, so
        // that one from an earlier element does not remain under the new content.
        if (TakesElementBackground(n)) {
            if (const auto background = ElementLayerBackground(n, *element))
                layer.loadbackground(*background);
            else
                layer.nullbackground();
        }
        // The layer answers false when it took the picture.
        if (const auto png = ElementPreviewPng(n, area, *element); png && !layer.loadstream(*png)) return;
    }
    area.createareapng(kNameIndent);
    layer.loadstream(area.pngstream());
}

// Live pictures and the picture effect are keyed by area index. Once areas are removed or
// reordered the same number means another area, so the entries are dropped rather than remapped.
void EditCanvas::forgetlive() {
    live_.clear();
    picarea_.reset();
}

// Has to run before a selected program or its areas are freed, since fpreviewElementList holds
// bare pointers into them. The areas themselves belong to the program and are not touched; each
// layer is destroyed before its owner lets go of it.
void EditCanvas::clearpreviewlist() {
    forgetlive();
    while (!D3D_staticpreview.empty()) {
        D3D_staticpreview.back()->Destory();
        D3D_staticpreview.pop_back();
    }
    fpreviewElementList.clear();
}

// The two numbers differ by one: the third area gets index 3 and child index 2.
void EditCanvas::renumberareas() {
    if (!fselPlay) return;
    for (size_t i = 0; i < fselPlay->fPlayAreaList.size(); ++i) {
        fselPlay->fPlayAreaList[i]->SetiIndex(static_cast<int32_t>(i) + 1);
        fselPlay->fPlayAreaList[i]->SetChildIndex(static_cast<int32_t>(i));
    }
}

// The old previews go whatever the outcome. -1 is a valid request to select nothing and succeeds;
// another index out of range also leaves nothing selected, but is logged and answers false.
bool EditCanvas::SelectProgram(int32_t index) {
    std::lock_guard guard(lock_);
    clearpreviewlist();
    if (index == -1) {
        fselPlay = nullptr;
        return true;
    }
    if (index < 0 || static_cast<size_t>(index) >= fPlayBillList.size()) {
        fselPlay = nullptr;
        return Refuse("program selection", index);
    }
    fselPlay = fPlayBillList[static_cast<size_t>(index)].get();
    changproject_bk(*fselPlay);
    for (const auto& area : fselPlay->fPlayAreaList) {
        fpreviewElementList.push_back(area.get());
        createareapreview(fpreviewElementList.size() - 1);
    }
    return true;
}

// Needs a selected program and refuses during playback. A rectangle in the request is used as
// given, otherwise getnewarearect finds a place. The area goes to the end of the list, which is
// the top layer, and the canvas switches to area level.
bool EditCanvas::addpreviewarea(const NewArea& spec) {
    std::lock_guard guard(lock_);
    if (fplaying || !fselPlay) return false;
    QRect rect;
    if (spec.rect) {
        rect = *spec.rect;
    } else {
        std::vector<QPoint> origins;
        for (const auto& area : fselPlay->fPlayAreaList)
            origins.emplace_back(area->StartX(), area->StartY());
        rect = getnewarearect(spec.showAreaType, settings_.screen, origins);
    }
    fselPlay->fPlayAreaList.push_back(newpreviewarea(spec, rect));
    fpreviewElementList.push_back(fselPlay->fPlayAreaList.back().get());
    renumberareas();
    createareapreview(fpreviewElementList.size() - 1);
    fnowselectlevel = 2;
    return true;
}

// The target may be a program that is not on the canvas, so it is looked up by address to make
// sure it is still in the list. Unlike addpreviewarea it needs a rectangle, and the area keeps the
// numbers given in the request.
bool EditCanvas::pasteprogramarea(TPlayD3DBillList& program, const NewArea& spec) {
    std::lock_guard guard(lock_);
    const bool listed = std::any_of(fPlayBillList.begin(), fPlayBillList.end(),
                                    [&](const auto& p) { return p.get() == &program; });
    if (fplaying || !listed || !spec.rect) return false;
    program.fPlayAreaList.push_back(newpreviewarea(spec, *spec.rect));
    // Previews exist for the selected program alone; for another one they are made when it is
    // selected.
    if (&program == fselPlay) {
        fpreviewElementList.push_back(program.fPlayAreaList.back().get());
        createareapreview(fpreviewElementList.size() - 1);
    }
    return true;
}

bool EditCanvas::deletearea(int32_t index) {
    std::lock_guard guard(lock_);
    if (!fselPlay || index < 0 || static_cast<size_t>(index) >= fpreviewElementList.size())
        return Refuse("area deletion", index);
    const auto i = static_cast<std::ptrdiff_t>(index);
    auto& areas = fselPlay->fPlayAreaList;
    // Elements are freed from last to first while their container still exists.
    while (!areas[static_cast<size_t>(index)]->ElementList.empty())
        areas[static_cast<size_t>(index)]->ElementList.pop_back();
    areas.erase(areas.begin() + i);
    fpreviewElementList.erase(fpreviewElementList.begin() + i);
    D3D_staticpreview[static_cast<size_t>(index)]->Destory();
    D3D_staticpreview.erase(D3D_staticpreview.begin() + i);
    // Areas above the deleted one have moved down by one, so entries kept by index no longer fit.
    forgetlive();
    renumberareas();
    return true;
}

// The same move is made in each parallel list, so every layer travels with its area and no picture
// has to be made again. Live pictures are dropped, and the areas are numbered afresh.
bool EditCanvas::modifypreviewproject(int32_t curindex, int32_t newindex) {
    std::lock_guard guard(lock_);
    if (!fselPlay || fselPlay->fPlayAreaList.empty()) return false;
    const auto count = static_cast<int32_t>(fpreviewElementList.size());
    if (curindex < 0 || curindex >= count) return Refuse("area move", curindex);
    if (newindex < 0 || newindex >= count) return Refuse("area move", newindex);
    const auto from = static_cast<size_t>(curindex);
    const auto to = static_cast<size_t>(newindex);
    Move(fselPlay->fPlayAreaList, from, to);
    Move(fpreviewElementList, from, to);
    Move(D3D_staticpreview, from, to);
    forgetlive();
    renumberareas();
    return true;
}

// The canvas is emptied first, even when another program is the one to go, so that no preview
// points into freed areas. If the selected program survives, its previews are built again at the
// end, without their live pictures.
bool EditCanvas::deleteproject(int32_t index) {
    std::lock_guard guard(lock_);
    if (fPlayBillList.empty()) return false;
    if (index < 0 || static_cast<size_t>(index) >= fPlayBillList.size())
        return Refuse("program deletion", index);
    clearpreviewlist();
    TPlayD3DBillList* program = fPlayBillList[static_cast<size_t>(index)].get();
    // Compared before the erase below, which frees the program and would leave fselPlay dangling.
    if (program == fselPlay) fselPlay = nullptr;
    program->freeresouce();
    fPlayBillList.erase(fPlayBillList.begin() + index);
    for (size_t i = 0; i < fPlayBillList.size(); ++i)
        fPlayBillList[i]->FIndex = static_cast<int32_t>(i) + 1;
    // The canvas shows the selected program again when it is still there.
    if (fselPlay) {
        for (const auto& area : fselPlay->fPlayAreaList) {
            fpreviewElementList.push_back(area.get());
            createareapreview(fpreviewElementList.size() - 1);
        }
    }
    return true;
}

// The previews need no change here: fselPlay points to the program itself, not to its place in the
// list.
bool EditCanvas::modifyproject(int32_t curindex, int32_t newindex) {
    std::lock_guard guard(lock_);
    if (fPlayBillList.empty()) return false;
    const auto count = static_cast<int32_t>(fPlayBillList.size());
    if (curindex < 0 || curindex >= count) return Refuse("program move", curindex);
    if (newindex < 0 || newindex >= count) return Refuse("program move", newindex);
    Move(fPlayBillList, static_cast<size_t>(curindex), static_cast<size_t>(newindex));
    for (size_t i = 0; i < fPlayBillList.size(); ++i)
        fPlayBillList[i]->FIndex = static_cast<int32_t>(i) + 1;
    return true;
}

// Previews and selection are cleared before the first program is freed, since both point into the
// programs. Each one gives up its resources before it leaves the list.
void EditCanvas::clearallproject() {
    std::lock_guard guard(lock_);
    clearpreviewlist();
    fselPlay = nullptr;
    while (!fPlayBillList.empty()) {
        fPlayBillList.back()->freeresouce();
        fPlayBillList.pop_back();
    }
}

void EditCanvas::set_selectlevel(int32_t level) {
    std::lock_guard guard(lock_);
    fnowselectlevel = level;
}

// While this is set, addpreviewarea and pasteprogramarea refuse their work.
void EditCanvas::set_playing(bool playing) {
    std::lock_guard guard(lock_);
    fplaying = playing;
}

// The index is stored unchecked; DrawPreview tests it against the layers on each draw, so a stale
// one merely means that no area is raised.
void EditCanvas::set_selectarea(int32_t index) {
    std::lock_guard guard(lock_);
    fselareaid = index;
}

// At screen level just the screen background is drawn. Otherwise the program's background comes
// first and the areas go over it in list order, later ones on top.
void EditCanvas::DrawPreview() {
    std::lock_guard guard(lock_);
    if (fnowselectlevel == 0) {
        D3D_Background_preview.shazzam_screen();
        return;
    }
    if (fshowbackground) D3D_Background_preview.shazzam_effect();
    // With an area selected, the others first and the selected one over them, so that an area lying
    // over it does not hide what the operator edits.
    const bool raised =
        fnowselectlevel == 2 && fselareaid >= 0 && static_cast<size_t>(fselareaid) < D3D_staticpreview.size();
    // With four layers and area 1 selected, the order is 0, 2, 3, 1.
    for (size_t i = 0; i < D3D_staticpreview.size(); ++i)
        if (!raised || i != static_cast<size_t>(fselareaid)) drawareapreview(i);
    if (raised) drawareapreview(static_cast<size_t>(fselareaid));
}

// A live picture takes precedence over the picture effect, and the effect over the still picture.
// A stereo mode of 0 or more marks a live stereo pair, while -1 marks a flat picture.
void EditCanvas::drawareapreview(size_t i) {
    TVD3D_FrameStaticPreview& layer = *D3D_staticpreview[i];
    const auto index = static_cast<int32_t>(i);
    if (const auto live = live_.find(index); live != live_.end()) {
        if (live->second.stereomode >= 0) {
            layer.set3Dshadereffect(live->second.stereomode);
            layer.videoRender_3D();
        } else {
            if (live->second.background) layer.renderbackground();
            layer.videoRender();
        }
    } else if (picarea_ == index) {
        // The change flag is true for the first draw after setpicpreview and is cleared at once,
        // so later draws carry on with the same effect.
        layer.setpic_shadereffect(piceffect_.stunt, piceffect_.direction, piceffect_.speed,
                                  piceffect_.interval, picchange_);
        picchange_ = false;
        layer.finalrender_picdyn();
    } else {
        layer.finalrender_static();
    }
}

// Draws the screen background whatever the selection level, unlike DrawPreview.
void EditCanvas::DrawScreen() {
    std::lock_guard guard(lock_);
    D3D_Background_preview.shazzam_screen();
}

void EditCanvas::ondevicelost() {
    std::lock_guard guard(lock_);
    D3D_Background_preview.ondevicelost();
    for (auto& layer : D3D_staticpreview)
        layer->ondevicelost();
}

void EditCanvas::ondevicereset() {
    std::lock_guard guard(lock_);
    D3D_Background_preview.ondevicereset();
    for (auto& layer : D3D_staticpreview)
        layer->ondevicereset();
}

int32_t EditCanvas::selectlevel() const {
    std::lock_guard guard(lock_);
    return fnowselectlevel;
}

int32_t EditCanvas::AreaCount() const {
    std::lock_guard guard(lock_);
    return static_cast<int32_t>(fpreviewElementList.size());
}

int32_t EditCanvas::ProgramCount() const {
    std::lock_guard guard(lock_);
    return static_cast<int32_t>(fPlayBillList.size());
}

// Checks the rule the rest of the class relies on: equal lengths, the same area at each index, and
// each layer's edges equal to its area's. With no program selected, the lists must be empty.
bool EditCanvas::Aligned() const {
    std::lock_guard guard(lock_);
    const size_t n = fpreviewElementList.size();
    if (D3D_staticpreview.size() != n) return false;
    if (!fselPlay) return n == 0;
    if (fselPlay->fPlayAreaList.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        const TElementContainer* area = fselPlay->fPlayAreaList[i].get();
        if (area != fpreviewElementList[i]) return false;
        const auto& layer = *D3D_staticpreview[i];
        if (layer.x() != area->StartX() || layer.y() != area->StartY() ||
            layer.cx() != area->StartX() + area->Width() || layer.cy() != area->StartY() + area->Height())
            return false;
    }
    return true;
}

// Carries changed area properties over to the layer; `content` decides whether the picture is made
// again too. Without it a move or a new border keeps the picture already loaded.
bool EditCanvas::updateareapreview(int32_t index, bool content) {
    std::lock_guard guard(lock_);
    if (index < 0 || static_cast<size_t>(index) >= fpreviewElementList.size())
        return Refuse("area refresh", index);
    TElementContainer& area = *fpreviewElementList[static_cast<size_t>(index)];
    TVD3D_FrameStaticPreview& layer = *D3D_staticpreview[static_cast<size_t>(index)];
    // The new geometry goes in before the layer's parts are made again.
    layer.modifyproper(PreviewRecord(area));
    layer.Initializevideo();
    layer.Initializeborder();
    layer.Initializebackground();
    layer.Initialize();
    // Elements may have come or gone: the fill colour follows.
    layer.m_hasitem = !area.ElementList.empty();
    if (!content) return true;
    // The last picture stays while the new one is made.
    layer.m_changfile = true;
    buildareapicture(area, layer, kav::render::playback::gettypeindex(area.ElementType()));
    layer.m_changfile = false;
    return true;
}

// Brings the layer's geometry up to date before looking at the kind, so false can mean that the
// picture was kept while the placement did change.
bool EditCanvas::updateareapng(int32_t index, const QByteArray& png) {
    std::lock_guard guard(lock_);
    // A picture while no area is selected has no target.
    if (index < 0 || static_cast<size_t>(index) >= D3D_staticpreview.size()) return false;
    TElementContainer& area = *fpreviewElementList[static_cast<size_t>(index)];
    TVD3D_FrameStaticPreview& layer = *D3D_staticpreview[static_cast<size_t>(index)];
    layer.modifyproper(PreviewRecord(area));
    layer.Initializevideo();
    layer.Initializeborder();
    layer.Initialize();
    // Only the text kinds take an editor's page; the others keep their picture.
    if (!TakesEditorPage(kav::render::playback::gettypeindex(area.ElementType()))) return false;
    const QByteArray page = ComposeEditorPage(png, area, settings_.showframeborder);
    // The layer answers true when it made no texture.
    return !page.isEmpty() && !layer.loadstream(page);
}

// The area's kind decides what becomes of the bitmap: it is laid over the element's background,
// replaced by the element's own preview or the area's name, or ignored. As loadstream answers
// false on success, its result is turned round to give true for a picture shown.
bool EditCanvas::updateareabitmap(int32_t index, const QImage& bitmap) {
    std::lock_guard guard(lock_);
    if (index < 0 || static_cast<size_t>(index) >= D3D_staticpreview.size())
        return Refuse("area bitmap", index);
    TElementContainer& area = *fpreviewElementList[static_cast<size_t>(index)];
    TVD3D_FrameStaticPreview& layer = *D3D_staticpreview[static_cast<size_t>(index)];
    layer.modifyproper(PreviewRecord(area));
    layer.Initializevideo();
    layer.Initializeborder();
    layer.Initialize();
    const int32_t n = kav::render::playback::gettypeindex(area.ElementType());
    TElement* element = area.SelElement();
    switch (DrawnPictureOf(n)) {
        case kav::model::DrawnPicture::OverBackground: {
            // The drawn picture over the element's background.
            if (bitmap.isNull()) return false;
            const QByteArray png =
                ComposeAreaBitmap(bitmap, area, element ? ElementBackgroundOf(n, *element) : nullptr,
                                  settings_.showframeborder);
            return !layer.loadstream(png);
        }
        case kav::model::DrawnPicture::ElementPreview:
            // These kinds draw themselves; the bitmap is not shown.
            if (element)
                if (const auto png = ElementPreviewPng(n, area, *element)) return !layer.loadstream(*png);
            return false;
        case kav::model::DrawnPicture::AreaName:
            area.createareapng(kNameIndent);
            return !layer.loadstream(area.pngstream());
        case kav::model::DrawnPicture::Ignored:
            return false;
    }
    return false;
}

// Null without a device, for a null picture or when creation fails, so callers have one thing to
// test. The managed pool lets the texture survive a device reset.
kav::layers::TexturePtr EditCanvas::LiveTexture(const QImage& picture) const {
    kav::layers::TexturePtr texture;
    if (!device_ || picture.isNull()) return texture;
    if (kav::d3d::Failed(
            kav::d3d::CreateTextureFromImage(*device_, picture, kav::d3d::Pool::Managed, texture)))
        texture.reset();
    return texture;
}

bool EditCanvas::setlivepicture(int32_t index, const QImage& picture, bool withbackground) {
    // Made before the lock is taken, so that drawing does not wait while the pixels are copied.
    kav::layers::TexturePtr texture = LiveTexture(picture);
    if (!texture) return false;
    std::lock_guard guard(lock_);
    if (index < 0 || static_cast<size_t>(index) >= D3D_staticpreview.size())
        return Refuse("live picture", index);
    D3D_staticpreview[static_cast<size_t>(index)]->set_video_Texture(std::move(texture));
    live_[index] = LiveArea{-1, withbackground};
    return true;
}

// Both eyes are needed; if either texture fails, the area stays as it was.
bool EditCanvas::setlivestereo(int32_t index, const QImage& left, const QImage& right, int32_t mode) {
    kav::layers::TexturePtr l = LiveTexture(left);
    kav::layers::TexturePtr r = LiveTexture(right);
    if (!l || !r) return false;
    std::lock_guard guard(lock_);
    if (index < 0 || static_cast<size_t>(index) >= D3D_staticpreview.size())
        return Refuse("stereo picture", index);
    D3D_staticpreview[static_cast<size_t>(index)]->set_stereo_pair(std::move(l), std::move(r));
    // A negative mode would read as a flat picture in drawareapreview, so -1 becomes 0.
    live_[index] = LiveArea{std::max(mode, 0), false};
    return true;
}

// Does nothing for an area that is not live. Both kinds of texture are released, because a layer
// may have been given a flat picture and a stereo pair in turn.
void EditCanvas::stoplive(int32_t index) {
    std::lock_guard guard(lock_);
    if (live_.erase(index) == 0) return;
    if (index >= 0 && static_cast<size_t>(index) < D3D_staticpreview.size()) {
        D3D_staticpreview[static_cast<size_t>(index)]->set_video_Texture(nullptr);
        D3D_staticpreview[static_cast<size_t>(index)]->set_stereo_pair(nullptr, nullptr);
    }
}

bool EditCanvas::IsLive(int32_t index) const {
    std::lock_guard guard(lock_);
    return live_.contains(index);
}

// One area at a time can play an effect; a second call moves it to the new area, and the former
// one returns to its still picture.
bool EditCanvas::setpicpreview(int32_t index, const PicPreviewEffect& effect) {
    std::lock_guard guard(lock_);
    if (index < 0 || static_cast<size_t>(index) >= D3D_staticpreview.size())
        return Refuse("picture preview", index);
    picarea_ = index;
    piceffect_ = effect;
    picchange_ = true;
    return true;
}

void EditCanvas::stoppicpreview() {
    std::lock_guard guard(lock_);
    picarea_.reset();
}

std::optional<int32_t> EditCanvas::PicPreviewArea() const {
    std::lock_guard guard(lock_);
    return picarea_;
}

// The setting is stored as well as applied, so layers made or refreshed later through
// PreviewRecord agree with those changed here.
void EditCanvas::showpreviewborders(bool vs) {
    std::lock_guard guard(lock_);
    settings_.showframeborder = vs;
    for (auto& layer : D3D_staticpreview) {
        layer->m_showborder = vs;
        layer->modifyborder();
    }
}

// Left, top, right, bottom, with the last two exclusive: an area at (10, 20) of 100 x 50 gives 10,
// 20, 110, 70.
std::vector<std::array<int32_t, 4>> EditCanvas::AreaEdges() const {
    std::lock_guard guard(lock_);
    std::vector<std::array<int32_t, 4>> edges;
    for (const TElementContainer* a : fpreviewElementList)
        edges.push_back({a->StartX(), a->StartY(), a->StartX() + a->Width(), a->StartY() + a->Height()});
    return edges;
}

// An index with no area answers 0, the same as an unrotated area, and is not logged.
int32_t EditCanvas::AreaRotate(int32_t index) const {
    std::lock_guard guard(lock_);
    if (index < 0 || static_cast<size_t>(index) >= fpreviewElementList.size()) return 0;
    return fpreviewElementList[static_cast<size_t>(index)]->Rotate();
}

int32_t EditCanvas::AreaBorder(int32_t index) const {
    std::lock_guard guard(lock_);
    if (index < 0 || static_cast<size_t>(index) >= fpreviewElementList.size()) return 0;
    return fpreviewElementList[static_cast<size_t>(index)]->BorderWidth();
}

// Empty when no program is selected.
std::string EditCanvas::ProgramId() const {
    std::lock_guard guard(lock_);
    return fselPlay ? fselPlay->FPlayUniqustr : std::string();
}

std::vector<std::string> EditCanvas::AreaNames() const {
    std::lock_guard guard(lock_);
    std::vector<std::string> names;
    for (const TElementContainer* area : fpreviewElementList)
        names.push_back(area->PName());
    return names;
}

// QRect takes its bottom-right corner as inclusive, hence the - 1: edges 10 and 110 give a right
// of 109 and a width of 100.
std::vector<QRect> EditCanvas::LayerRects() const {
    std::lock_guard guard(lock_);
    std::vector<QRect> rects;
    for (const auto& layer : D3D_staticpreview)
        rects.emplace_back(QPoint(layer->x(), layer->y()), QPoint(layer->cx() - 1, layer->cy() - 1));
    return rects;
}

}  // namespace kav::render::canvas

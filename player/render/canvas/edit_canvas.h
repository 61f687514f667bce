#pragma once
// The edit canvas of one screen: the programs of the screen (owned by the renderer), the areas of the
// selected program in layer order and one area preview layer per area, kept index-aligned under every
// change; the canvas background; and the preview pass that draws them into the play window.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "player/layers/preview/background_preview.h"
#include "player/layers/preview/static_preview.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"

namespace kav::render::canvas {

using ProgramList = std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>>;

// Where a new area of element type number `n` goes on a screen of `screen` size, given the top-left
// corners of the selected program's areas: half the screen (or the width or height the kind gives, e.g.
// a single line 32 high) at the first free diagonal slot (8k, 8k), a slot being taken by an area whose
// left edge is 8k (the tops are not looked at); where the area does not fit across (or down) from the
// slot, it goes to the left (or top) edge, even onto the corner of an area there. With every slot
// taken, the top-left corner.
QRect getnewarearect(int32_t n, QSize screen, const std::vector<QPoint>& areaOrigins);

// The element type string of a kind's type number (as the kinds registered with the program's element
// factory); empty for a number no kind has.
std::string getareatypename(int32_t n);

struct CanvasSettings {
    QSize screen;                  // the screen's show size
    bool showframeborder = false;  // [Settings] Showframeborder
    bool areafillcolor = true;     // [Settings] AreaFillColor
    QString title;                 // the screen's name
    // The screen level's background: [Window] DesktopBmp (shown at all), DesktopBmpID (-1 the picture
    // file, 0..6 a tile), DesktopBmpfile; and the tiles the main window loaded.
    bool desktopBmp = false;
    int32_t desktopBmpID = 0;
    QString desktopBmpfile{};
    kav::layers::ScreenTiles tiles{};
};

// What an area to add looks like: type number, rectangle (empty: a new slot) and tree data.
struct NewArea {
    int32_t showAreaType = 14;
    std::optional<QRect> rect;
    std::string Z_PlayName;
    std::string Z_ElementName;
    std::string Z_ParentPlayuniid;
    int32_t Z_iChildIndex = 0;
    int32_t Z_iIndex = 0;
    int32_t ownerHandle = 0;  // the main window, told of the area's changes
};

// The area `spec` asks for at `rect`, with the one element its kind starts with (named as the kind
// names it); no layer is made.
std::unique_ptr<kav::model::TElementContainer> newpreviewarea(const NewArea& spec, QRect rect);

// The entry effect of the picture previewed in an area (the picture channel's parameters).
struct PicPreviewEffect {
    int32_t stunt = 0;      // entry effect number
    int32_t direction = 0;  // its direction
    int32_t speed = 0;      // progress per frame x 4
    int32_t interval = 0;   // hold in milliseconds
};

class EditCanvas {
  public:
    // `programs` is the renderer's program list; the canvas changes it only under its own lock.
    EditCanvas(ProgramList& programs, kav::layers::DevicePtr device, CanvasSettings settings);
    ~EditCanvas();
    EditCanvas(const EditCanvas&) = delete;
    EditCanvas& operator=(const EditCanvas&) = delete;

    // --- User thread. Each takes the canvas lock; indexes out of range are refused with a log line
    // and false.
    // Builds the canvas background for the current selection level.
    void initscreenbackground();
    // The screen's size changed: no program shown, screen level, the background made at `screen`.
    void resizescreen(QSize screen);
    // Makes program `index` the canvas program and builds the layers of its areas (-1: none).
    bool SelectProgram(int32_t index);
    // Adds an area to the selected program (at a new slot when the rectangle is empty); false when no
    // program is selected or the screen plays.
    bool addpreviewarea(const NewArea& area);
    // Adds an area at its own rectangle to `program` of the canvas's list while a whole program is
    // pasted (the selection level stays); false when the program is not in the list or the screen plays.
    bool pasteprogramarea(kav::model::TPlayD3DBillList& program, const NewArea& area);
    bool deletearea(int32_t index);
    bool modifypreviewproject(int32_t curindex, int32_t newindex);
    bool deleteproject(int32_t index);
    bool modifyproject(int32_t curindex, int32_t newindex);
    void clearallproject();
    // Re-applies area `index`'s geometry to its layer; with `content` also remakes its picture
    // (updateareaimage_position / updateareaimage_content).
    bool updateareapreview(int32_t index, bool content);
    // Shows a PNG from the preview pipe (updateareapng) or a picture of message 2029 in area `index`.
    bool updateareapng(int32_t index, const QByteArray& png);
    bool updateareabitmap(int32_t index, const QImage& bitmap);
    // Live pictures of the preview channels: area `index` shows the picture (or the stereo pair
    // through the effect of 3D output mode `mode`) in place of its still content until stoplive.
    // `withbackground`: the area's background is drawn under the picture (clock, timer, sensor).
    bool setlivepicture(int32_t index, const QImage& picture, bool withbackground = false);
    bool setlivestereo(int32_t index, const QImage& left, const QImage& right, int32_t mode);
    void stoplive(int32_t index);
    bool IsLive(int32_t index) const;
    // The picture channel: area `index` shows its still picture through the entry effect, loaded
    // anew (stoppicpreview ends it).
    bool setpicpreview(int32_t index, const PicPreviewEffect& effect);
    void stoppicpreview();
    std::optional<int32_t> PicPreviewArea() const;
    // Shows or hides the guide frames of areas without border (the frame border setting changed).
    void showpreviewborders(bool vs);
    // 0 screen, 1 program, 2 area.
    void set_selectlevel(int32_t level);
    // The selected area (-1: none): at area level it is drawn over every other area.
    void set_selectarea(int32_t index);
    void set_playing(bool playing);

    // --- Play-window thread: the preview pass, under the canvas lock.
    void DrawPreview();
    void DrawScreen();
    void ondevicelost();
    void ondevicereset();

    // --- Read-only views (any thread, under the lock).
    int32_t selectlevel() const;
    int32_t AreaCount() const;
    // Checks that the selected program's areas, the preview list and the layers line up one to one
    // and that areas are numbered in order; the area names in layer order.
    bool Aligned() const;
    std::vector<std::string> AreaNames() const;
    std::vector<QRect> LayerRects() const;
    // The selected program's areas as (left, top, right, bottom), in layer order, and its unique id.
    std::vector<std::array<int32_t, 4>> AreaEdges() const;
    std::string ProgramId() const;
    // Rotation code and border width of area `index` (0 when out of range).
    int32_t AreaRotate(int32_t index) const;
    int32_t AreaBorder(int32_t index) const;
    int32_t ProgramCount() const;

  private:
    void createareapreview(size_t index);
    // Draws area `index`'s layer: its live picture, the picture channel's effect or its still preview.
    void drawareapreview(size_t index);
    // The area's picture and background from its selected element, by element type number `n`;
    // the area's name where the element gives none.
    void buildareapicture(kav::model::TElementContainer& area, kav::layers::TVD3D_FrameStaticPreview& layer,
                          int32_t n);
    kav::layers::sBmpPreviewStreamInfo PreviewRecord(const kav::model::TElementContainer& area) const;
    void clearpreviewlist();
    void makescreenbackground();
    void renumberareas();
    void changproject_bk(const kav::model::TPlayD3DBillList& program);
    bool Refuse(const char* operation, int32_t index) const;
    kav::layers::TexturePtr LiveTexture(const QImage& picture) const;
    void forgetlive();

    // --- Guarded by lock_: the program list, the selection and the three aligned lists.
    mutable std::mutex lock_;
    ProgramList& fPlayBillList;
    kav::model::TPlayD3DBillList* fselPlay = nullptr;
    std::vector<kav::model::TElementContainer*> fpreviewElementList;
    std::vector<std::unique_ptr<kav::layers::TVD3D_FrameStaticPreview>> D3D_staticpreview;
    int32_t fnowselectlevel = 0;
    int32_t fselareaid = -1;
    bool fshowbackground = false;
    bool fplaying = false;
    kav::layers::TVD3D_FrameBackground_preview D3D_Background_preview;
    kav::layers::sbkbmpfileinfo_preview fsbmpfileinfo_bk;
    // Areas that show a live picture: the 3D output mode of a stereo pair (-1 for a plain picture) and
    // whether the area's background goes under it.
    struct LiveArea {
        int32_t stereomode = -1;
        bool background = false;
    };
    std::map<int32_t, LiveArea> live_;
    // The area of the picture channel, its effect and whether the effect is to be loaded anew.
    std::optional<int32_t> picarea_;
    PicPreviewEffect piceffect_;
    bool picchange_ = false;

    // --- Set at construction; the frame border flag and the screen size of settings_ also change under
    // lock_.
    kav::layers::DevicePtr device_;
    CanvasSettings settings_;
};

}  // namespace kav::render::canvas

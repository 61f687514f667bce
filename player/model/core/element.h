#pragma once
// The base of every display element: rectangle, border, opacity, rotation, lock, effect parameters,
// identity, file name and type string, the life-cycle state, and the virtual operations through which
// play areas, the renderer and the editors drive any kind.
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "player/model/core/json_text.h"
#include "player/model/core/timing.h"
#include "player/model/core/unique_id.h"

namespace kav::model {

class PagePackSink;
struct ElementBackground;

// What a copy element repeats: another area of its program (by unique id) or the desktop, and how.
struct AreaCopy {
    bool repeatsArea = false;
    std::string areaId = {};
    int32_t stretch = 0;
    bool background = false;
    int32_t backgroundColour = 0;
};

// Raised by GetBitmap on a kind that renders nothing.
class AbstractMethodError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

class TElement {
  public:
    // A new element with a new id.
    TElement();
    // A new element with the id a project file gives it, so that none is made only to be replaced.
    explicit TElement(StoredId id);
    virtual ~TElement() = default;
    TElement(const TElement&) = delete;
    TElement& operator=(const TElement&) = delete;

    // Geometry writers (kinds may react to size changes).
    virtual void SetStartX(int32_t value) { FStartX = value; }
    virtual void SetStartY(int32_t value) { FStartY = value; }
    virtual void SetHeight(int32_t value) { FHeight = value; }
    virtual void SetWidth(int32_t value) { FWidth = value; }

    // Play control; see ElementState.
    virtual void Open();
    virtual void Play() {}
    virtual void Pause();
    virtual void Stop();
    virtual void Close() { State = 5; }
    virtual void Edit();

    // The current content as a bitmap; `onplay` tells play from the editor's preview.
    // Kinds that render override it; the base raises AbstractMethodError.
    virtual QImage GetBitmap(bool onplay);

    virtual void Read(const std::string& /*ParamLine*/) {}
    virtual void Write(std::vector<std::string>& /*Buffer*/) {}

    // The kind's project object text; the compare form leaves the identity values empty.
    virtual void SaveElement(std::string& jsonstr) { jsonstr.clear(); }
    virtual void SaveElement_compare(std::string& jsonstr) { jsonstr.clear(); }
    virtual void ReadElement(const Json& /*json*/) {}

    // Side files: copy back from the project folder, save into it, delete the working copies.
    virtual void ReadElementres(const std::string& /*id*/) {}
    virtual void SaveElementres(const std::string& /*id*/) {}
    virtual void deleteElementres(const std::string& /*id*/) {}

    // --- Play preparation. The page packs the element plays from, asked for before play; the defaults
    // need none.
    virtual void RequestPagePacks(PagePackSink& /*sink*/) const {}
    // Whether, in an area of `areaType`, the element's packs are made again while it plays (files
    // that may change), and making them again.
    virtual bool RefreshesPagePacks(std::string_view /*areaType*/) const { return false; }
    virtual void RefreshPagePacks(PagePackSink& /*sink*/) {}
    // The editor's page pack after the element's settings or its area's size changed, in an area of
    // `areaType`: the old pack goes and the pages are laid out again. The default keeps no such pack.
    virtual void RebuildEditPages(std::string_view /*areaType*/) {}
    // What the element repeats when it is a copy; nothing for the other kinds.
    virtual std::optional<AreaCopy> CopiedArea() const { return std::nullopt; }

    // --- The edit canvas. Whether the kind draws a preview of its own, and drawing it at the element's
    // current size as PNG bytes (empty: none).
    virtual bool DrawsPreview() const { return false; }
    virtual QByteArray PreviewPng() { return {}; }
    // The element's background settings, whether switched on or not; null for kinds without one.
    virtual const ElementBackground* PreviewBackground() const { return nullptr; }

    // The published properties as a JSON object (not used by project files).
    Json ToJson() const;

    // Property writers that do more than store.
    void SetBorderWith(int32_t value);  // clamped to 0..3
    void SetBorderColor(int32_t value) { FBorderColor = value; }
    void SetLocked(bool value) { FLocked = value; }

    // Published properties.
    const std::string& EType() const { return ElementType; }
    void SetEType(std::string value) { ElementType = std::move(value); }
    const std::string& Parentuniqulid() const { return Fparentuniqulid; }
    void SetParentuniqulid(std::string value) { Fparentuniqulid = std::move(value); }
    const std::string& Uniqulid() const { return Funiqulid; }
    void SetUniqulid(std::string value) { Funiqulid = std::move(value); }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(std::string value) { FFileName = std::move(value); }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    int32_t StartX() const { return FStartX; }
    int32_t StartY() const { return FStartY; }
    int32_t Alpha() const { return FAlpha; }
    void SetAlpha(int32_t value) { FAlpha = value; }
    // The rotation code; a kind that keeps its own code overrides both, so that the area's code given
    // on AddItem (or by any caller through the element base) reaches the field the kind draws with.
    virtual int32_t Rotate() const { return FRotate; }
    virtual void SetRotate(int32_t value) { FRotate = value; }
    int32_t BorderWith() const { return FBorderWith; }
    int32_t BorderColor() const { return FBorderColor; }
    bool Locked() const { return FLocked; }
    TTiming& Timing() { return FTiming; }
    const TTiming& Timing() const { return FTiming; }
    const std::string& ContainerName() const { return FContainerName; }
    void SetContainerName(std::string value) { FContainerName = std::move(value); }
    int32_t Stunt() const { return FStunt; }
    void SetStunt(int32_t value) { FStunt = value; }
    int32_t Direction() const { return FDirection; }
    void SetDirection(int32_t value) { FDirection = value; }
    const std::string& Maskfile() const { return FMaskfile; }
    void SetMaskfile(std::string value) { FMaskfile = std::move(value); }
    int32_t Speed() const { return FSpeed; }
    void SetSpeed(int32_t value) { FSpeed = value; }
    int32_t Interval() const { return FInterval; }
    void SetInterval(int32_t value) { FInterval = value; }

    int32_t State = 1;
    std::string ElementName;

  protected:
    int32_t FStartX = 0;
    int32_t FStartY = 0;
    int32_t FWidth = 64;
    int32_t FHeight = 64;
    int32_t FBorderWith = 0;
    int32_t FBorderColor = 0;
    int32_t FAlpha = 0;
    int32_t FRotate = 0;
    bool FLocked = false;
    TTiming FTiming;
    int32_t FStunt = 0;
    int32_t FDirection = -1;
    std::string FMaskfile;
    int32_t FSpeed = 2;
    int32_t FInterval = 10;
    std::string Fparentuniqulid;
    std::string Funiqulid;
    std::string FFileName = "none";
    std::string ElementType = "none";
    std::string FContainerName;
};

// The size an element draws in: its width and height less twice its border (a border below 1 counts
// as none), exchanged for rotation codes 2 and 3.
QSize InnerDrawingSize(const TElement& element);

}  // namespace kav::model

#pragma once
// One play area of a program page: a rectangle with its own border, opacity, rotation, type and lock,
// and the ordered list of elements that play one after another in it. It creates its elements through
// the element factory and copies its geometry and border into each.
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "player/model/core/element.h"
#include "player/model/core/element_factory.h"
#include "player/model/core/timing.h"
#include "player/model/core/unique_id.h"

namespace kav::model {

// One entry of an area's element list: the element's unique id and the element.
// Elements are shared so that one that a player still holds outlives its area.
struct ElementEntry {
    std::string id;
    std::shared_ptr<TElement> element;
};

class TElementContainer {
  public:
    TElementContainer(std::string EType, int32_t Index, int32_t ChildIndex, std::string ParentPlay,
                      std::string ParentPlayuniid, std::string selfname, int32_t l, int32_t t, int32_t w,
                      int32_t h, const ElementFactory& factory = ProgramElementFactory());
    // The same with the id the project file gives, instead of a new one.
    TElementContainer(std::string EType, int32_t Index, int32_t ChildIndex, std::string ParentPlay,
                      std::string ParentPlayuniid, std::string selfname, int32_t l, int32_t t, int32_t w,
                      int32_t h, StoredId id, const ElementFactory& factory = ProgramElementFactory());
    TElementContainer(const TElementContainer&) = delete;
    TElementContainer& operator=(const TElementContainer&) = delete;

    // Creates the element of `ElementType`, gives it the area's rectangle, border, colour, opacity,
    // rotation and name, the parent id and (when not empty) the stored id, and appends it.
    // Returns nullptr, adding nothing, for a type string the factory does not know.
    TElement* AddItem(const std::string& sName, std::string_view ElementType, const std::string& Parentuid,
                      const std::string& Currentuid);
    // The same, inserted at `index` (clamped to the list).
    TElement* insertItem(int index, const std::string& sName, std::string_view ElementType,
                         const std::string& Parentuid, const std::string& Currentuid);
    // Removes every element whose ElementName is `sName`.
    void DeleteItem(const std::string& sName);
    void MoveUp(int index);
    void MoveDown(int index);
    // The element whose id is the selected id, or nullptr.
    TElement* SelElement() const;
    // Position of the first entry with `id` (compared without regard to case), or -1.
    int IndexOfId(std::string_view id) const;
    // What the area's kind states of itself where it registers (the factory's unnumbered record for a
    // type string it does not know).
    const ElementKindTraits& KindTraits() const { return factory_.Traits(FElementType); }

    // An area has nothing of its own to play, save or delete; its elements do that.
    void Play() {}
    void SaveElementres(const std::string& /*id*/) {}
    void deleteElementres(const std::string& /*id*/) {}

    // Draws the area's name label into pngstream(): white on transparency, from `indent` pixels right of
    // the border (the edit canvas keeps the name clear of its selection handle).
    void createareapng(int32_t indent);

    // The area's project object text, and the same with identity, place and numbering left out.
    void SaveElement(std::string& jsonstr) const;
    void SaveElement_compare(std::string& jsonstr) const;

    // Properties.
    int32_t OwnerHandle() const { return FownerHandle; }
    void SetOwnerHandle(int32_t value) { FownerHandle = value; }
    const std::string& PName() const { return FPName; }
    void SetPName(std::string value) { FPName = std::move(value); }
    int32_t Selectindex() const { return FSindex; }
    void SetSelectindex(int32_t value) { FSindex = value; }
    int32_t BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int32_t value) { FBorderWidth = value; }
    int32_t BorderColor() const { return FBorderColor; }
    void SetBorderColor(int32_t value) { FBorderColor = value; }
    int32_t StartX() const { return FStartX; }
    void SetStartX(int32_t value) { FStartX = value; }
    int32_t StartY() const { return FStartY; }
    void SetStartY(int32_t value) { FStartY = value; }
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t value) { FWidth = value; }
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t value) { FHeight = value; }
    int32_t Alpha() const { return FAlpha; }
    void SetAlpha(int32_t value) { FAlpha = value; }
    int32_t Rotate() const { return FRotate; }
    void SetRotate(int32_t value) { FRotate = value; }
    TTiming& Timing() { return FTiming; }
    bool Locked() const { return FLocked; }
    void SetLocked(bool value) { FLocked = value; }
    const std::string& ElementType() const { return FElementType; }
    void SetElementType(std::string value) { FElementType = std::move(value); }
    int32_t iIndex() const { return FIndex; }
    void SetiIndex(int32_t value) { FIndex = value; }
    int32_t ChildIndex() const { return FChildIndex; }
    void SetChildIndex(int32_t value) { FChildIndex = value; }
    const std::string& ParentPlay() const { return FParentPlay; }
    void SetParentPlay(std::string value) { FParentPlay = std::move(value); }
    const std::string& ParentPlayuniqulid() const { return FParentPlayuniqulid; }
    void SetParentPlayuniqulid(std::string value) { FParentPlayuniqulid = std::move(value); }
    int32_t BackColor() const { return FBackColor; }
    void SetBackColor(int32_t value) { FBackColor = value; }
    const std::string& ECuniqulid() const { return FECuniqulid; }
    void SetECuniqulid(std::string value) { FECuniqulid = std::move(value); }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(std::string value) { FFileName = std::move(value); }
    bool Headtail() const { return FHeadtail; }
    void SetHeadtail(bool value) { FHeadtail = value; }
    const std::string& SelElementName() const { return FSelElementName; }
    void SetSelElementName(std::string value) { FSelElementName = std::move(value); }
    const QByteArray& pngstream() const { return fpngstream; }

    bool Selected = false;
    bool Draged = false;
    bool Nonvisual = false;
    std::vector<ElementEntry> ElementList;
    int32_t State = 11;
    QImage FBitmap;

  private:
    TElement* Place(int index, const std::string& sName, std::string_view ElementType,
                    const std::string& Parentuid, const std::string& Currentuid);
    std::string ObjectText(bool compare) const;

    const ElementFactory& factory_;
    int32_t FownerHandle = 0;
    std::string FPName;
    int32_t FSindex = -1;
    int32_t FBorderWidth = 0;
    int32_t FBorderColor = 65535;
    int32_t FStartX;
    int32_t FStartY;
    int32_t FWidth;
    int32_t FHeight;
    int32_t FAlpha = 100;
    int32_t FRotate = 0;
    TTiming FTiming;
    bool FLocked = false;
    std::string FElementType;
    int32_t FIndex;
    int32_t FChildIndex;
    std::string FParentPlay;
    std::string FParentPlayuniqulid;
    int32_t FBackColor = 0;
    std::string FECuniqulid;
    std::string FFileName = "none";
    bool FHeadtail = false;
    std::string FSelElementName;
    QByteArray fpngstream;
};

}  // namespace kav::model

/*
 * Builds and edits the element list of one play area, draws the area's name label and turns the
 * area's own values into project text. AddItem and insertItem both go through Place, which gets an
 * element from the factory, copies the area's present geometry and border into it and stores it
 * beside its id. The selection is kept as an id and looked up on request, so it survives
 * reordering. Both save methods use ObjectText and differ only in the values it blanks.
 */
#include "player/model/core/element_container.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <algorithm>

#include "platform/win/ini_file.h"
#include "player/model/core/project_json.h"
#include "player/model/core/unique_id.h"

namespace kav::model {

TElementContainer::TElementContainer(std::string EType, int32_t Index, int32_t ChildIndex,
                                     std::string ParentPlay, std::string ParentPlayuniid,
                                     std::string selfname, int32_t l, int32_t t, int32_t w, int32_t h,
                                     const ElementFactory& factory)
    : TElementContainer(std::move(EType), Index, ChildIndex, std::move(ParentPlay),
                        std::move(ParentPlayuniid), std::move(selfname), l, t, w, h, StoredId{NewUniqueId()},
                        factory) {}

// Takes the id as given, without a check for duplicates. The factory is held by reference and must
// outlive the area.
TElementContainer::TElementContainer(std::string EType, int32_t Index, int32_t ChildIndex,
                                     std::string ParentPlay, std::string ParentPlayuniid,
                                     std::string selfname, int32_t l, int32_t t, int32_t w, int32_t h,
                                     StoredId id, const ElementFactory& factory)
    : factory_(factory),
      FPName(std::move(selfname)),
      FStartX(l),
      FStartY(t),
      FWidth(w),
      FHeight(h),
      FElementType(std::move(EType)),
      FIndex(Index),
      FChildIndex(ChildIndex),
      FParentPlay(std::move(ParentPlay)),
      FParentPlayuniqulid(std::move(ParentPlayuniid)),
      FECuniqulid(std::move(id.text)) {}

// The area's values are copied once, at creation: a later SetWidth or SetAlpha on the area does
// not reach elements already in the list.
TElement* TElementContainer::Place(int index, const std::string& sName, std::string_view ElementType,
                                   const std::string& Parentuid, const std::string& Currentuid) {
    std::shared_ptr<TElement> element = Currentuid.empty()
                                            ? factory_.Create(ElementType)
                                            : factory_.Create(ElementType, StoredId{Currentuid});
    if (!element) return nullptr;
    element->SetStartX(FStartX);
    element->SetStartY(FStartY);
    element->SetBorderWith(FBorderWidth);
    element->SetBorderColor(FBorderColor);
    element->SetWidth(FWidth);
    element->SetHeight(FHeight);
    element->SetAlpha(FAlpha);
    element->SetRotate(FRotate);
    element->SetContainerName(FPName);
    element->SetParentuniqulid(Parentuid);
    element->ElementName = sName;
    // The insertion needs a position from 0 to the list's size: with three entries, 9 becomes 3
    // (append) and -1 becomes 0.
    index = std::clamp(index, 0, static_cast<int>(ElementList.size()));
    // The entry keeps its own copy of the id, and IndexOfId searches that copy, so changing the
    // element's id later does not change what is found.
    ElementList.insert(ElementList.begin() + index, ElementEntry{element->Uniqulid(), element});
    // The pointer does not own the element: it is valid only while the list entry or another
    // shared holder keeps it.
    return element.get();
}

TElement* TElementContainer::AddItem(const std::string& sName, std::string_view ElementType,
                                     const std::string& Parentuid, const std::string& Currentuid) {
    return Place(static_cast<int>(ElementList.size()), sName, ElementType, Parentuid, Currentuid);
}

TElement* TElementContainer::insertItem(int index, const std::string& sName, std::string_view ElementType,
                                        const std::string& Parentuid, const std::string& Currentuid) {
    return Place(index, sName, ElementType, Parentuid, Currentuid);
}

void TElementContainer::DeleteItem(const std::string& sName) {
    // Runs backwards so that an erase shifts only entries already checked.
    for (int i = static_cast<int>(ElementList.size()) - 1; i >= 0; --i) {
        if (ElementList[i].element && ElementList[i].element->ElementName == sName)
            ElementList.erase(ElementList.begin() + i);
    }
}

void TElementContainer::MoveUp(int index) {
    if (index > 0 && index < static_cast<int>(ElementList.size()))
        std::swap(ElementList[index], ElementList[index - 1]);
}

void TElementContainer::MoveDown(int index) {
    // The cast comes before the subtraction: an empty list gives -1 and so refuses index 0, where
    // the unsigned size would wrap to a huge number.
    if (index >= 0 && index < static_cast<int>(ElementList.size()) - 1)
        std::swap(ElementList[index], ElementList[index + 1]);
}

int TElementContainer::IndexOfId(std::string_view id) const {
    for (size_t i = 0; i < ElementList.size(); ++i)
        if (kav::win::EqualsNoCase(ElementList[i].id, id)) return static_cast<int>(i);
    return -1;
}

TElement* TElementContainer::SelElement() const {
    // FSelElementName holds an id, not an ElementName. Once no entry has that id, the result is
    // nullptr.
    const int at = IndexOfId(FSelElementName);
    return at < 0 ? nullptr : ElementList[at].element.get();
}

void TElementContainer::createareapng(int32_t indent) {
    // Codes 2 and 3 swap the sides: a 200 x 50 area gets a 50 x 200 label.
    const bool turned = FRotate == 2 || FRotate == 3;
    const int w = std::max(0, turned ? FHeight : FWidth);
    const int h = std::max(0, turned ? FWidth : FHeight);
    QImage label(w, h, QImage::Format_ARGB32_Premultiplied);
    label.fill(Qt::transparent);
    if (!label.isNull()) {
        QPainter painter(&label);
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSize(9);
        painter.setFont(font);
        painter.setPen(Qt::white);
        const QString name = QString::fromStdString(FPName);
        const int b = FBorderWidth;
        // With border 2, indent 10 and label width 100, the text starts at 12 and has 88 pixels. A
        // negative indent counts as 0.
        const int left = b + std::max(0, indent);
        const QRect area(left, b, std::max(0, w - left), std::max(0, h - b));
        if (factory_.Traits(FElementType).verticalText) {
            // Top to bottom: one character under the other.
            QString column;
            for (qsizetype i = 0; i < name.size(); ++i) {
                if (i > 0) column += QLatin1Char('\n');
                column += name[i];
            }
            painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, column);
        } else {
            painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, name);
        }
    }
    // Emptied first so that nothing of an earlier label remains. A label with a zero side is a
    // null image, which writes no PNG and leaves the stream empty.
    fpngstream.clear();
    QBuffer buffer(&fpngstream);
    buffer.open(QIODevice::WriteOnly);
    label.save(&buffer, "PNG");
}

// For a comparison, areas that differ only in id, name, position or numbering give the same
// values, while a different size or parent play still counts. Only the number of elements goes in,
// so their content has to be compared separately.
std::string TElementContainer::ObjectText(bool compare) const {
    AreaValues values{
        .uniqueId = compare ? std::string() : FECuniqulid,
        .parentPlayUniqueId = FParentPlayuniqulid,
        .parentPlayName = FParentPlay,
        .name = compare ? std::string() : FPName,
        .type = FElementType,
        .x = compare ? 0 : FStartX,
        .y = compare ? 0 : FStartY,
        .width = FWidth,
        .height = FHeight,
        .alpha = FAlpha,
        .rotate = FRotate,
        .childIndex = compare ? 0 : FChildIndex,
        .index = compare ? 0 : FIndex,
        .borderWidth = FBorderWidth,
        .borderColor = FBorderColor,
        .backColor = FBackColor,
        .locked = FLocked,
        .headtail = FHeadtail,
        .listCount = static_cast<int32_t>(ElementList.size()),
    };
    return AreaToJson(values);
}

void TElementContainer::SaveElement(std::string& jsonstr) const {
    jsonstr = ObjectText(false);
}

void TElementContainer::SaveElement_compare(std::string& jsonstr) const {
    jsonstr = ObjectText(true);
}

}  // namespace kav::model

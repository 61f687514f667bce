/*
 * Holds the base behaviour that element kinds inherit: the life-cycle moves, the border limit, the
 * property dump and the inner drawing size. The moves form a small state machine on State. In
 * Pause, Stop and Edit a call that does not fit the present state changes nothing, while Open ends
 * in state 2 from wherever it starts.
 */
#include "player/model/core/element.h"

#include <algorithm>
#include <utility>

#include "player/model/core/unique_id.h"

namespace kav::model {

TElement::TElement() : TElement(StoredId{NewUniqueId()}) {}

TElement::TElement(StoredId id) : Funiqulid(std::move(id.text)) {}

void TElement::Open() {
    // Close is virtual, so a kind can release what it holds before it is opened again; states 1
    // and 5 skip it.
    if (State != 1 && State != 5) Close();
    State = 2;
}

void TElement::Pause() {
    if (State == 3)
        State = 4;
    else if (State == 4)
        State = 3;
}

void TElement::Stop() {
    // Edit's two moves are undone here: 20 returns to 2 and 11 to 10.
    if (State == 3 || State == 4 || State == 20)
        State = 2;
    else if (State == 11)
        State = 10;
}

void TElement::Edit() {
    if (State == 2)
        State = 20;
    else if (State == 10)
        State = 11;
}

QImage TElement::GetBitmap(bool /*onplay*/) {
    throw AbstractMethodError("GetBitmap is not implemented by the element kind \"" + ElementType + "\"");
}

void TElement::SetBorderWith(int32_t value) {
    FBorderWith = std::clamp(value, 0, 3);
}

Json TElement::ToJson() const {
    Json json = Json::object();
    json["EType"] = ElementType;
    json["Parentuniqulid"] = Fparentuniqulid;
    json["Uniqulid"] = Funiqulid;
    json["FileName"] = FFileName;
    json["Width"] = FWidth;
    json["Height"] = FHeight;
    json["StartX"] = FStartX;
    json["StartY"] = FStartY;
    json["Alpha"] = FAlpha;
    json["Rotate"] = FRotate;
    json["BorderWith"] = FBorderWith;
    json["BorderColor"] = FBorderColor;
    json["Locked"] = FLocked;
    json["Timing"] = Json{{"Kind", FTiming.Kind},
                          {"Minute", FTiming.Minute},
                          {"Second", FTiming.Second},
                          {"PlayBeyond", FTiming.PlayBeyond}};
    json["ContainerName"] = FContainerName;
    json["Stunt"] = FStunt;
    json["Direction"] = FDirection;
    json["Maskfile"] = FMaskfile;
    json["Speed"] = FSpeed;
    json["Interval"] = FInterval;
    return json;
}

QSize InnerDrawingSize(const TElement& element) {
    int w = element.Width(), h = element.Height();
    // The border comes off before the exchange: 100 x 40 with border 2 and rotation code 2 gives
    // 96 x 36, then 36 x 96.
    if (element.BorderWith() >= 1) {
        w -= 2 * element.BorderWith();
        h -= 2 * element.BorderWith();
    }
    if (element.Rotate() == 2 || element.Rotate() == 3) std::swap(w, h);
    return {w, h};
}

}  // namespace kav::model

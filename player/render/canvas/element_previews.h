#pragma once
// Where the edit canvas takes an area's picture from, by element type number: the selected element
// renders its own preview (a PNG of the area's size) and, for the kinds that have one, gives the
// layer its background. Kinds without a renderer of their own show the area's name.
#include <cstdint>
#include <optional>

#include <QByteArray>

#include "player/layers/preview/static_preview.h"

namespace kav::model {
class TElement;
class TElementContainer;
}  // namespace kav::model

namespace kav::render::canvas {

// What the canvas does with an area of type number `n`.
enum class PreviewSource : int32_t {
    None,      // no picture at all ("vcd" and unknown kinds)
    AreaName,  // the area's name only
    Element,   // the selected element's own picture (the area's name without an element)
};
PreviewSource PreviewSourceOf(int32_t n);
// The kind's layer takes the element's background (otherwise the layer's background stays).
bool TakesElementBackground(int32_t n);

// The element's background as the layer takes it; nothing for kinds without one, or when the
// element has its background switched off.
std::optional<kav::layers::TAreabackground> ElementLayerBackground(int32_t n,
                                                                   const kav::model::TElement& element);

// The element set to the area's size, border, opacity and rotation, then asked for its preview PNG.
// Nothing when the kind has no renderer of its own (the area's name shows instead) or the renderer
// failed (logged).
std::optional<QByteArray> ElementPreviewPng(int32_t n, const kav::model::TElementContainer& area,
                                            kav::model::TElement& element);

}  // namespace kav::render::canvas

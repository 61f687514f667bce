#pragma once
// Where the edit canvas takes an area's picture from, by element type number (the kinds' traits in the
// program's element factory): the selected element renders its own preview (a PNG of the area's size)
// and, for the kinds that have one, gives the layer its background. Kinds without a renderer of their
// own show the area's name.
#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QImage>

#include "player/layers/preview/static_preview.h"
#include "player/model/core/element_kind.h"

namespace kav::model {
class TElement;
class TElementContainer;
struct ElementBackground;
}  // namespace kav::model

namespace kav::render::canvas {

// What the canvas does with an area of type number `n` (nothing for a number no kind has).
using PreviewSource = kav::model::AreaPicture;
PreviewSource PreviewSourceOf(int32_t n);
// What the canvas does with a picture drawn for an area of type number `n`.
kav::model::DrawnPicture DrawnPictureOf(int32_t n);
// The kind's layer takes the element's background (otherwise the layer's background stays).
bool TakesElementBackground(int32_t n);

// The element's background as the layer takes it; nothing for kinds without one, or when the
// element has its background switched off.
std::optional<kav::layers::TAreabackground> ElementLayerBackground(int32_t n,
                                                                   const kav::model::TElement& element);

// The background settings of the element (kinds without one: null), whether switched on or not.
const kav::model::ElementBackground* ElementBackgroundOf(int32_t n, const kav::model::TElement& element);

// A drawn picture (message 2029: a database table) keyed on pure black, laid over the element's
// background picture or colour, turned by the area's rotation and inside its border, as a PNG of the
// area's size.
QByteArray ComposeAreaBitmap(const QImage& bitmap, const kav::model::TElementContainer& area,
                             const kav::model::ElementBackground* background, bool showframeborder);

// The kinds whose editors send their page through the preview pipe.
bool TakesEditorPage(int32_t n);
// An editor's page (a PNG of the page size, unturned) turned by the area's rotation at the area's
// opacity inside its border, as a PNG of the area's size; empty when the page cannot be read.
QByteArray ComposeEditorPage(const QByteArray& page, const kav::model::TElementContainer& area,
                             bool showframeborder);

// The element set to the area's size, border, opacity and rotation, then asked for its preview PNG.
// Nothing when the kind has no renderer of its own (the area's name shows instead) or the renderer
// failed (logged).
std::optional<QByteArray> ElementPreviewPng(int32_t n, const kav::model::TElementContainer& area,
                                            kav::model::TElement& element);

}  // namespace kav::render::canvas

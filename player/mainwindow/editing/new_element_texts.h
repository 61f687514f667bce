#pragma once
// The texts a new element starts with (a timer's units, a clock's label) in the interface language,
// where the kinds' own defaults are the Chinese originals.
namespace kav::model {
class TElement;
}  // namespace kav::model

namespace kav::mainwindow {

// Call once, right after the element was made for a new area.
void TranslateNewElementTexts(kav::model::TElement& element);

}  // namespace kav::mainwindow

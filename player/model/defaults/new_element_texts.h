#pragma once
// The texts a new element starts with (a timer's units, a clock's label, an art text's words) in the
// interface language: English keys like every other text, the Chinese ones (the kinds' own defaults) from the
// catalog.
namespace kav::model {

class TElement;

// Call once, right after the element was made for a new area.
void TranslateNewElementTexts(TElement& element);

}  // namespace kav::model

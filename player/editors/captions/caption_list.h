#pragma once
// The captions of a form (labels, buttons, check boxes, group boxes) with their untranslated texts,
// so that a language switch gives each its text again.
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace kav::editors {

class CaptionList {
  public:
    // Remembers `widget` with its untranslated `text` and gives the widget the translation now.
    // Returns the widget.
    template <class W>
    W* Add(W* widget, const char* text) {
        captions_.emplace_back(widget, text);
        Apply(widget, text);
        return widget;
    }
    // Every caption in the current language.
    void Retranslate() const;

  private:
    static void Apply(QWidget* widget, const std::string& text);

    std::vector<std::pair<QWidget*, std::string>> captions_;
};

}  // namespace kav::editors

#pragma once
// The key filter of the table editor's number boxes: a typed character other than a digit, or
// Backspace, Return or Enter unless the box allows them, is dropped, as is pasting; keys that type
// nothing (cursor keys, Tab, Escape, Delete, Ctrl shortcuts) pass. Every key release runs the box's
// clamp.
#include <QObject>

#include <functional>
#include <vector>

class QWidget;

namespace kav::editors::celltable {

// True when a key press passes the filter: a digit, Backspace, or one of `extra` (Qt key codes).
bool PassesDigitFilter(int key, const QString& text, const std::vector<int>& extra = {});

class DigitKeyFilter : public QObject {
  public:
    // Installs itself on `box` (owned by it); `onRelease` runs after each key release.
    DigitKeyFilter(QWidget* box, std::vector<int> extra, std::function<void()> onRelease);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // --- UI thread only
    std::vector<int> extra_;
    std::function<void()> onRelease_;
};

}  // namespace kav::editors::celltable

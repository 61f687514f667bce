#pragma once
// Message boxes with Qt Widgets. Asked from a worker thread, the box is shown on the UI thread and
// the worker waits for the answer.
#include "platform/win/prompt.h"

class QWidget;

namespace kav::win {

class QtPrompter final : public Prompter {
  public:
    // `parent` (may be null) owns the boxes; it must live on the UI thread.
    explicit QtPrompter(QWidget* parent = nullptr);
    PromptResult Ask(const PromptRequest& request) override;

  private:
    QWidget* parent_;
};

}  // namespace kav::win

#pragma once
// Message boxes with Qt Widgets. Asked from a worker thread, the box is shown on the UI thread and
// the worker waits for the answer. A box is as wide as its title bar needs to show the whole title.
#include <functional>
#include <string>

#include "platform/win/prompt.h"

class QWidget;

namespace kav::win {

class QtPrompter final : public Prompter {
  public:
    // The caption of the button that gives `answer`, in the language shown; Qt's own button texts
    // are English whatever the program's language.
    using ButtonCaption = std::function<std::string(PromptResult answer)>;

    // `parent` (may be null) owns the boxes; it must live on the UI thread. Without `caption` the
    // buttons keep Qt's texts. With it, each button but OK and Cancel gets a letter that answers it
    // when typed (with or without Alt), taken from its caption.
    explicit QtPrompter(QWidget* parent = nullptr, ButtonCaption caption = {});
    PromptResult Ask(const PromptRequest& request) override;

  private:
    QWidget* parent_;
    ButtonCaption caption_;  // set at construction, read on the UI thread only
};

}  // namespace kav::win

#pragma once
// One interface for every message box and question, callable from any thread. The Qt implementation
// (qt_prompter.h) shows the box on the UI thread; ScriptedPrompter answers from a script in tests.
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace kav::win {

enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class PromptIcon { None, Information, Warning, Error, Question };
// Values as the Windows message box returns them.
enum class PromptResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct PromptRequest {
    std::string text;
    std::string caption;
    PromptButtons buttons = PromptButtons::Ok;
    PromptIcon icon = PromptIcon::None;
};

class Prompter {
  public:
    virtual ~Prompter() = default;
    // Shows the request and waits for the answer.
    virtual PromptResult Ask(const PromptRequest& request) = 0;

    PromptResult Inform(std::string text, std::string caption = {}) {
        return Ask({std::move(text), std::move(caption), PromptButtons::Ok, PromptIcon::Information});
    }
    PromptResult Warn(std::string text, std::string caption = {}) {
        return Ask({std::move(text), std::move(caption), PromptButtons::Ok, PromptIcon::Warning});
    }
    PromptResult Error(std::string text, std::string caption = {}) {
        return Ask({std::move(text), std::move(caption), PromptButtons::Ok, PromptIcon::Error});
    }
    bool Confirm(std::string text, std::string caption = {}) {
        return Ask({std::move(text), std::move(caption), PromptButtons::YesNo, PromptIcon::Question}) ==
               PromptResult::Yes;
    }
};

// The answer a box gives when closed without a choice: Cancel where there is one, else the first button.
PromptResult DefaultAnswer(PromptButtons buttons);

// Answers with queued results in order (the default answer once the queue is empty) and records every
// request, so tests can check what the user was asked.
class ScriptedPrompter final : public Prompter {
  public:
    void Queue(PromptResult answer);
    PromptResult Ask(const PromptRequest& request) override;
    std::vector<PromptRequest> asked() const;

  private:
    mutable std::mutex mutex_;
    std::deque<PromptResult> answers_;
    std::vector<PromptRequest> asked_;
};

}  // namespace kav::win

/*
 * Gives the answer for a box closed without a choice and plays back scripted answers, first in,
 * first out. One mutex guards both the queue and the record of requests, so a test may queue
 * answers while another thread asks.
 */
#include "platform/win/prompt.h"

namespace kav::win {

PromptResult DefaultAnswer(PromptButtons buttons) {
    switch (buttons) {
        case PromptButtons::Ok:
            return PromptResult::Ok;
        case PromptButtons::OkCancel:
        case PromptButtons::YesNoCancel:
        case PromptButtons::RetryCancel:
            return PromptResult::Cancel;
        case PromptButtons::YesNo:
            return PromptResult::No;
        case PromptButtons::AbortRetryIgnore:
            return PromptResult::Abort;
    }
    return PromptResult::Cancel;
}

void ScriptedPrompter::Queue(PromptResult answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(answer);
}

PromptResult ScriptedPrompter::Ask(const PromptRequest& request) {
    std::lock_guard lock(mutex_);
    asked_.push_back(request);
    // The request is already recorded at this point. With nothing queued, a YesNo request gets No,
    // so Confirm returns false.
    if (answers_.empty()) return DefaultAnswer(request.buttons);
    PromptResult answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::vector<PromptRequest> ScriptedPrompter::asked() const {
    std::lock_guard lock(mutex_);
    return asked_;
}

}  // namespace kav::win

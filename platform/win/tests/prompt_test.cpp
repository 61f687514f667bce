#include "platform/win/prompt.h"

#include <gtest/gtest.h>

namespace kav::win {
namespace {

TEST(ScriptedPrompter, AnswersInOrderThenWithTheDefaultAndRecordsRequests) {
    ScriptedPrompter prompter;
    prompter.Queue(PromptResult::Yes);
    EXPECT_TRUE(prompter.Confirm("Close the first instance?", "Kavrinova"));
    // The one queued Yes is spent, so the YesNo default, No, makes this false.
    EXPECT_FALSE(prompter.Confirm("Again?"));
    EXPECT_EQ(prompter.Ask({"Retry?", "", PromptButtons::RetryCancel, PromptIcon::Warning}),
              PromptResult::Cancel);
    auto asked = prompter.asked();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].text, "Close the first instance?");
    EXPECT_EQ(asked[0].caption, "Kavrinova");
    EXPECT_EQ(asked[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(asked[2].icon, PromptIcon::Warning);
}

TEST(Prompt, DefaultAnswers) {
    EXPECT_EQ(DefaultAnswer(PromptButtons::Ok), PromptResult::Ok);
    EXPECT_EQ(DefaultAnswer(PromptButtons::OkCancel), PromptResult::Cancel);
    EXPECT_EQ(DefaultAnswer(PromptButtons::YesNo), PromptResult::No);
    // With both No and Cancel on offer, the default is Cancel.
    EXPECT_EQ(DefaultAnswer(PromptButtons::YesNoCancel), PromptResult::Cancel);
    EXPECT_EQ(DefaultAnswer(PromptButtons::AbortRetryIgnore), PromptResult::Abort);
    EXPECT_EQ(static_cast<int>(PromptResult::Yes), 6);  // IDYES
}

}  // namespace
}  // namespace kav::win

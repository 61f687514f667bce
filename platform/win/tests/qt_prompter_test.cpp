#include "platform/win/qt_prompter.h"
#include "testing/wait_until.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <atomic>
#include <thread>

namespace kav::win {
namespace {

// Clicks `button` on the first message box that appears.
void AnswerNextBox(QMessageBox::StandardButton button, std::atomic<bool>& sawBoxOnUiThread) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, button, &sawBoxOnUiThread] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                sawBoxOnUiThread = box->thread() == qApp->thread();
                box->button(button)->click();
                timer->deleteLater();
                return;
            }
        }
    });
    timer->start(5);
}

TEST(QtPrompter, AskedFromAWorkerTheBoxShowsOnTheUiThread) {
    QtPrompter prompter;
    std::atomic<bool> onUi{false};
    AnswerNextBox(QMessageBox::Yes, onUi);
    std::atomic<int> answer{0};
    std::thread worker([&] {
        answer = static_cast<int>(
            prompter.Ask({"Switch the device kind?", "Tunora", PromptButtons::YesNo, PromptIcon::Question}));
    });
    kav::testing::StepUntil([&] { return answer != 0; },
                            [] { QApplication::processEvents(QEventLoop::AllEvents, 10); });
    worker.join();
    EXPECT_EQ(answer.load(), static_cast<int>(PromptResult::Yes));
    EXPECT_TRUE(onUi.load());
}

TEST(QtPrompter, AskedOnTheUiThread) {
    QtPrompter prompter;
    std::atomic<bool> onUi{false};
    AnswerNextBox(QMessageBox::Cancel, onUi);
    EXPECT_EQ(prompter.Ask({"Retry?", "", PromptButtons::RetryCancel, PromptIcon::Warning}),
              PromptResult::Cancel);
    EXPECT_TRUE(onUi.load());
}

TEST(QtPrompter, ButtonsCarryTheCaptionsOfTheLanguageShown) {
    // Qt names its standard buttons in English whatever the program's language.
    QtPrompter prompter(nullptr, [](PromptResult answer) {
        switch (answer) {
            case PromptResult::Yes:
                return std::string("Ja");
            case PromptResult::No:
                return std::string("Nein");
            case PromptResult::Cancel:
                return std::string("Abbrechen");
            default:
                return std::string("?");
        }
    });
    QStringList shown;
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, &shown] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                for (QAbstractButton* button : box->buttons())
                    shown << button->text();
                box->button(QMessageBox::No)->click();
                timer->deleteLater();
                return;
            }
        }
    });
    timer->start(5);
    EXPECT_EQ(prompter.Ask({"Save the program?", "", PromptButtons::YesNoCancel, PromptIcon::Question}),
              PromptResult::No);
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"Abbrechen", "Ja", "Nein"}));
}

}  // namespace
}  // namespace kav::win

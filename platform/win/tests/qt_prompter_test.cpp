#include "platform/win/qt_prompter.h"
#include "testing/typed_key.h"
#include "testing/wait_until.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <map>
#include <memory>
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
    EXPECT_EQ(shown, (QStringList{"&Ja", "&Nein", "Abbrechen"}));
}

// What the next box showed before a key typed into it.
struct SeenBox {
    QStringList buttons;  // sorted
    QString title;
    QFont font;
    int width = 0;
};

// Types `key` into the next box, where the focus is (as a user's key goes), after noting what the box
// shows. A box still open 5 s after the key is closed with Abort, so that a key the box ignores fails the
// test rather than hanging it.
void TypeIntoNextBox(Qt::Key key, Qt::KeyboardModifiers modifiers, SeenBox& seen) {
    auto* timer = new QTimer(qApp);
    auto typed = std::make_shared<QElapsedTimer>();
    QObject::connect(timer, &QTimer::timeout, [timer, typed, key, modifiers, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (typed->isValid()) {
            if (box == nullptr || !box->isVisible()) {
                timer->deleteLater();
            } else if (typed->elapsed() > 5000) {
                box->done(QMessageBox::Abort);
            }
            return;
        }
        if (box == nullptr || !box->isVisible()) return;
        for (const QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        seen.buttons.sort();
        seen.title = box->windowTitle();
        seen.font = box->font();
        seen.width = box->width();
        QWidget* target = box->focusWidget() != nullptr ? box->focusWidget() : box;
        typed->start();
        kav::testing::TypeKey(target, key, modifiers);
    });
    timer->start(5);
}

TEST(QtPrompter, TypedLetterOfAButtonAnswersWithIt) {
    // Captions as the catalogs give them, without a marked letter; the box marks one per button, the
    // first free letter or, in a script without letters a keyboard types, the English initial.
    const struct {
        const char* language;
        std::map<PromptResult, std::string> captions;
        QStringList shown;  // sorted
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"en",
         {{PromptResult::Yes, "Yes"}, {PromptResult::No, "No"}, {PromptResult::Cancel, "Cancel"}},
         {"&No", "&Yes", "Cancel"},
         Qt::Key_N,
         Qt::NoModifier},
        {"de",
         {{PromptResult::Yes, "Ja"}, {PromptResult::No, "Nein"}, {PromptResult::Cancel, "Abbrechen"}},
         {"&Ja", "&Nein", "Abbrechen"},
         Qt::Key_N,
         Qt::AltModifier},
        {"ru",
         {{PromptResult::Yes, "Да"}, {PromptResult::No, "Нет"}, {PromptResult::Cancel, "Отмена"}},
         {"&Да", "&Нет", "Отмена"},
         static_cast<Qt::Key>(0x041D),
         Qt::NoModifier},  // Cyrillic capital En
        {"zh_cn",
         {{PromptResult::Yes, "是"}, {PromptResult::No, "否"}, {PromptResult::Cancel, "取消"}},
         {"取消", "否(&N)", "是(&Y)"},
         Qt::Key_N,
         Qt::NoModifier},
        // Both captions start with the same letter: the second button takes its next one.
        {"same initial",
         {{PromptResult::Yes, "Naa"}, {PromptResult::No, "Nee"}, {PromptResult::Cancel, "X"}},
         {"&Naa", "N&ee", "X"},
         Qt::Key_E,
         Qt::NoModifier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        QtPrompter prompter(nullptr, [&c](PromptResult answer) { return c.captions.at(answer); });
        SeenBox seen;
        TypeIntoNextBox(c.key, c.modifiers, seen);
        EXPECT_EQ(prompter.Ask({"Save the program?", "", PromptButtons::YesNoCancel, PromptIcon::Question}),
                  PromptResult::No);
        QStringList expected = c.shown;
        expected.sort();
        EXPECT_EQ(seen.buttons, expected);
    }
}

TEST(QtPrompter, BoxIsAsWideAsItsTitle) {
    // The title bar shows the caption with the program's name after it, in a bold face; the box leaves
    // room for that and the window manager's buttons (about 100 pixels).
    const QString before = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName("Kavrinova");
    const struct {
        std::string caption;
        QString shownTitle;
    } cases[] = {
        {"Kavrinova 2017 RARI Rivod Odever",
         QString::fromUtf8("Kavrinova 2017 RARI Rivod Odever \u2014 Kavrinova")},
        {"Setup of the Kavrinova", "Setup of the Kavrinova"},
        {"", "Kavrinova"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        QtPrompter prompter;
        SeenBox seen;
        TypeIntoNextBox(Qt::Key_Escape, Qt::NoModifier, seen);
        EXPECT_EQ(prompter.Ask({"Exit?", c.caption, PromptButtons::YesNoCancel, PromptIcon::Question}),
                  PromptResult::Cancel);
        QFont bold = seen.font;
        bold.setBold(true);
        EXPECT_GE(seen.width, QFontMetrics(bold).horizontalAdvance(c.shownTitle) + 100)
            << seen.title.toStdString();
    }
    QGuiApplication::setApplicationDisplayName(before);
}

}  // namespace
}  // namespace kav::win

#include "platform/win/qt_language.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

#include "platform/win/gettext.h"

namespace kav::win {
namespace {

// The text of a message box's standard button as Qt shows it now.
std::string ButtonText(QMessageBox::StandardButton which) {
    QMessageBox box;
    box.setStandardButtons(which);
    return box.button(which)->text().toStdString();
}

// A switch of the program's language reaches Qt's own buttons (from the system's Qt translations), and
// a switch back to English, or to a language Qt has no translation of, shows Qt's English again.
TEST(QtLanguage, StandardButtonsFollowTheProgramsLanguage) {
    const std::string yes = ButtonText(QMessageBox::Yes);
    const std::string cancel = ButtonText(QMessageBox::Cancel);
    ASSERT_EQ(yes, "&Yes");
    const struct {
        const char* code;
        std::string yes;
    } cases[] = {{"de", "&Ja"}, {"zh_cn", "是(&Y)"}, {"ru", "&Да"}, {"en", "&Yes"}, {"kk", "&Yes"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        SetTranslationLanguage(c.code);
        EXPECT_EQ(ButtonText(QMessageBox::Yes), c.yes) << "is qt6-translations-l10n installed?";
    }
    SetTranslationLanguage("de");
    EXPECT_NE(ButtonText(QMessageBox::Cancel), cancel);
    SetTranslationLanguage("");
    EXPECT_EQ(ButtonText(QMessageBox::Cancel), cancel);
}

}  // namespace
}  // namespace kav::win

#pragma once
// Qt's own texts (the standard buttons of message boxes and button boxes, the file and colour dialogs)
// in the program's language, from the translations of Qt that the system holds.
#include <string_view>

namespace kav::win {

// Loads Qt's translation of the language with catalog code `code` ("zh_cn", "de"; empty or "en" for
// Qt's own English) in place of the one loaded before. Nothing happens off the application's thread or
// before the application exists; a language Qt has no translation of leaves Qt's texts in English.
void FollowQtLanguage(std::string_view code);

}  // namespace kav::win

#pragma once
// The flash-text list file (".ofxt"): one JSON object with the text and its font and colours, written
// as indented plain ASCII with every other character as a \uXXXX escape. Readers look keys up by
// name; keys a writer does not know are kept as they were read.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/win/gettext.h"
#include "player/model/core/json_text.h"

namespace kav::editors::flashtext {

// The words a new list starts with: a catalog key, written and shown in the interface language.
inline constexpr const char* kNewListText = kav::win::N_("Welcome to use Vodiv Aver");

// The list of a new element: "ProgramVersion" "1.0", "FileStyle" "FLASHTEXT", the welcome text
// followed by CR LF, "tahoma" 16 points centred, red on black, no spacing, neither bold nor italic.
kav::model::Json NewFlashTextList();

// The list in `path`. Throws std::runtime_error when it cannot be read or holds no JSON object.
kav::model::Json ReadFlashTextList(const std::filesystem::path& path);

// The file's text: indented, ASCII only.
std::string FlashTextListText(const kav::model::Json& list);

// Replaces `path` with the list (the folder is made first). Throws std::system_error when it cannot be
// written.
void WriteFlashTextList(const std::filesystem::path& path, const kav::model::Json& list);

}  // namespace kav::editors::flashtext

#pragma once
// The character sets the editors' charset list names: the table of charset names and numbers, the
// charsets a font offers, and which entry the list selects.
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace kav::editors::textedit {

struct TCharSetRec {
    const char* name;
    int32_t number;
};

inline constexpr int32_t kDefaultCharset = 1;

// The 19 charsets in the list's order.
std::span<const TCharSetRec> CharsetTable();
// The table's name of `number`, or "Unknown charset <number>" in the current language.
QString CharsetName(int32_t number);
// The charsets the installed font `family` offers, each once, in the table's order (ANSI alone for a
// font that names none).
std::vector<int32_t> FontCharsets(const QString& family);
// The entry to select for `charsetint`: its position, or 0 when it is DEFAULT_CHARSET or absent.
int SelectedCharsetIndex(const std::vector<int32_t>& charsets, int32_t charsetint);

}  // namespace kav::editors::textedit

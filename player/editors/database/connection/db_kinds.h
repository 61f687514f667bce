#pragma once
// The six kinds of database a table can come from, in the order of the "Database Type" list, and
// how the connection dialog lays out its fields for each.
#include <array>
#include <cstdint>
#include <string>

namespace kav::editors::database {

enum class DbKind : int32_t { Access = 0, SQLite = 1, SqlServer = 2, MySQL = 3, Oracle = 4, DBF = 5 };
inline constexpr int32_t kDbKindCount = 6;

// What the "Datebase Source" field holds.
enum class SourceKind { File, Folder, None };

// One kind's field layout. A null default means the field is cleared when the kind is chosen;
// `keepPassword` keeps what the password edit holds.
struct DbKindLayout {
    DbKind kind;
    const char* name;  // the list text, also the provider name stored in the element
    SourceKind source;
    const char* sourceLabel;  // untranslated; null without a source field
    const char* browseHint;
    bool loginEnabled;
    const char* defaultUser;
    bool keepPassword;
    bool serverEnabled;
    const char* defaultServer;
    bool portEnabled;
    bool databaseVisible;
    bool databaseEnabled;
};

const std::array<DbKindLayout, kDbKindCount>& DbKindLayouts();
// The layout of list index `index` (clamped into the list).
const DbKindLayout& LayoutOf(int32_t index);
// The list index of provider name `name`, -1 when it names no kind.
int32_t KindIndexOf(const std::string& name);

// A chosen DBF folder with a trailing separator, unless it already ends in one (a root such as "/").
std::string WithTrailingSeparator(std::string folder);

}  // namespace kav::editors::database

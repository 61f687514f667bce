/*
 * Holds one table with the field layout of each database kind and the lookups into it by list
 * index and by provider name.
 */
#include "player/editors/database/connection/db_kinds.h"

#include <algorithm>

#include "platform/win/gettext.h"

namespace kav::editors::database {

using kav::win::N_;

// The rows must stay in DbKind order: LayoutOf picks a row by position, while KindIndexOf returns
// the enum value. The table is built on the first call and lives until the program ends, so
// references into it can be kept.
const std::array<DbKindLayout, kDbKindCount>& DbKindLayouts() {
    static const std::array<DbKindLayout, kDbKindCount> kLayouts{{
        {DbKind::Access, "Access", SourceKind::File, N_("Datebase Source (Access file)"),
         N_("Open Access file"), true, nullptr, false, false, nullptr, false, false, false},
        {DbKind::SQLite, "SQLite", SourceKind::File, N_("Datebase Source (Sqllite file)"),
         N_("Open Sqllite file"), false, nullptr, false, false, nullptr, false, false, false},
        {DbKind::SqlServer, "SQL Server", SourceKind::None, nullptr, nullptr, true, "sa", true, true,
         "localhost", true, true, true},
        {DbKind::MySQL, "MySQL", SourceKind::None, nullptr, nullptr, true, "root", true, true, "localhost",
         true, true, true},
        {DbKind::Oracle, "Oracle", SourceKind::None, nullptr, nullptr, true, "scott", true, true, "ORCL",
         false, true, false},
        {DbKind::DBF, "DBF", SourceKind::Folder, N_("Datebase Source (DBF file path)"),
         N_("Open DBF file path"), false, nullptr, false, false, nullptr, false, false, false},
    }};
    return kLayouts;
}

// Out-of-range indexes give the nearest row: -1, the result for an unknown name, becomes Access,
// and 9 becomes DBF.
const DbKindLayout& LayoutOf(int32_t index) {
    return DbKindLayouts()[static_cast<size_t>(std::clamp(index, 0, kDbKindCount - 1))];
}

// The comparison is exact, including case, so "mysql" gives -1.
int32_t KindIndexOf(const std::string& name) {
    for (const auto& layout : DbKindLayouts())
        if (name == layout.name) return static_cast<int32_t>(layout.kind);
    return -1;
}

// An empty folder stays empty; adding a separator would turn it into the root "/".
std::string WithTrailingSeparator(std::string folder) {
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
    return folder + '/';
}

}  // namespace kav::editors::database

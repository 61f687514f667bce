/*
 * Keeps a table's custom queries as "name=query" strings and edits one entry of that list.
 * FormShow opens the connection that Button1Click uses to try a query, and FormClose ends it;
 * deleting needs only the list.
 */
#include "player/editors/database/table/custom_sql.h"

#include <algorithm>

#include "platform/win/gettext.h"
#include "player/model/databasetable/table_settings.h"

namespace kav::editors::database {

using kav::win::N_;

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

// Without an equals sign the whole entry is the name and the query is empty.
std::string CustomEntryName(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

// Only the first sign splits: "a=x=1" gives the query "x=1".
std::string CustomEntryQuery(const std::string& entry) {
    const auto at = entry.find('=');
    return at == std::string::npos ? std::string() : entry.substr(at + 1);
}

CustomSql::CustomSql(CustomSqlHost host) : host_(std::move(host)), FConnection({}, host_.limits) {}

void CustomSql::FormShow() {
    FConnection.Open(connection);
}

// Blank input or a missing table is ignored silently, while a query that fails is reported; in
// both cases the list stays as it was.
void CustomSql::Button1Click(const std::string& typedName, const std::string& typedQuery) {
    std::string name = Trimmed(typedName);
    const std::string query = Trimmed(typedQuery);
    if (name.empty() || query.empty() || !FselTable) return;
    // The entry is split at its first equals sign, so the name cannot hold one.
    std::replace(name.begin(), name.end(), '=', '-');
    std::vector<kav::model::ResultField> fields;
    if (!FConnection.Fields(query, fields)) {
        if (host_.tell)
            host_.tell(host_.translate ? host_.translate(N_("Database syntax error, please modify"))
                                       : "Database syntax error, please modify");
        return;
    }
    auto& list = FselTable->Table_Customsqllist;
    const std::string entry = name + "=" + query;
    // A negative index appends, a valid one replaces, and one past the end changes nothing.
    if (feditindex < 0)
        list.push_back(entry);
    else if (feditindex < static_cast<int32_t>(list.size()))
        list[static_cast<size_t>(feditindex)] = entry;
}

void CustomSql::Button3Click() {
    if (!FselTable) return;
    auto& list = FselTable->Table_Customsqllist;
    if (feditindex >= 0 && feditindex < static_cast<int32_t>(list.size()))
        list.erase(list.begin() + feditindex);
}

void CustomSql::FormClose() {
    FConnection.Close();
}

}  // namespace kav::editors::database

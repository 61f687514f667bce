#pragma once
// TfrmCustomSql's logic ("Custom sql"): adds, changes or deletes one named custom query of a table's
// settings. A query is stored only after it has run once on the source's read-only connection.
#include <cstdint>
#include <functional>
#include <string>

#include "player/model/databasetable/table_connection.h"

namespace kav::model {
class Ttable_property;
}

namespace kav::editors::database {

// The name and query of a custom entry "name=query" (split at the first equals sign).
std::string CustomEntryName(const std::string& entry);
std::string CustomEntryQuery(const std::string& entry);

struct CustomSqlHost {
    std::function<void(const std::string&)> tell;
    std::function<std::string(const std::string&)> translate;
    kav::model::TableConnectionLimits limits;
};

class CustomSql {
  public:
    explicit CustomSql(CustomSqlHost host);

    // --- Inputs, set before FormShow (UI thread)
    std::string Customname;
    std::string sql;
    int32_t feditindex = -1;  // -1: a new entry
    kav::model::TableConnectionSettings connection;
    kav::model::Ttable_property* FselTable = nullptr;  // not owned; only its custom list changes

    // Connects with the given settings; "Delete" is enabled for an existing entry only.
    void FormShow();
    bool DeleteEnabled() const { return feditindex >= 0; }
    // "OK" with the name and query as typed; the dialog closes afterwards in every case.
    void Button1Click(const std::string& name, const std::string& query);
    // "Delete".
    void Button3Click();
    // Closing: the connection is closed.
    void FormClose();

  private:
    // --- UI thread only
    CustomSqlHost host_;
    kav::model::TableConnection FConnection;
};

}  // namespace kav::editors::database

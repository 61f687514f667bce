// dBase files as a database table reads them: a folder with the file is loaded into the private
// in-memory database and the whole table is queried.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include "player/model/databasetable/table_connection.h"
#include "testing/temp_program_folder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Qt keeps a reference to argc, so the caller's own variable is passed on, not a local copy.
    // The static pointer keeps the application alive for all inputs.
    static const std::unique_ptr<QCoreApplication> application =
        std::make_unique<QCoreApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kav::testing::TempDir folder;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the connection opens the folder. Truncation drops what a longer earlier input left.
    std::ofstream(folder / "t.dbf", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    using namespace kav::model;
    TableConnectionLimits limits;
    // A low limit keeps each input quick and gives the check after the query its bound.
    limits.maxRows = 1000;
    TableConnection connection({}, limits);
    TableConnectionSettings settings;
    settings.providerName = "DBF";
    settings.database = folder.path().string();
    if (!connection.Open(settings)) return 0;
    std::vector<ResultField> fields;
    const std::string sql = WholeTableSql(TableProvider::DBF, "t");
    if (!connection.Fields(sql, fields)) return 0;
    // The query is given the column names the table itself reported, so every field found is asked
    // for.
    std::vector<std::string> names;
    for (const ResultField& field : fields)
        names.push_back(field.name);
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    connection.Query(sql, names, rows);
    if (rows.size() > static_cast<std::size_t>(limits.maxRows)) __builtin_trap();
    return 0;
}

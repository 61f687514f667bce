// What a connection can tell about its database: the user tables, the server's databases and the
// fields of a query's result.
#include <algorithm>

#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "player/model/databasetable/table_connection.h"

namespace kav::model {

namespace {

// The class name and JSON type word of a field of class `type`, tested in the table file's order:
// text, date and time, integers, currency (no driver reports one), other numbers, truth values.
ResultField FieldOf(const QString& name, QMetaType type) {
    // These words stand for a class that the switch does not name, so an unlisted type still gives
    // a usable field instead of an error.
    ResultField field{name.toStdString(), "Unknown", "variant"};
    switch (type.id()) {
        case QMetaType::QString:
        case QMetaType::QChar:
            field.fieldType = "String";
            field.jsonType = "string";
            break;
        case QMetaType::QDateTime:
            field.fieldType = "DateTime";
            field.jsonType = "integer";
            break;
        case QMetaType::QDate:
            field.fieldType = "Date";
            field.jsonType = "integer";
            break;
        case QMetaType::QTime:
            field.fieldType = "Time";
            field.jsonType = "integer";
            break;
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            field.fieldType = "Integer";
            field.jsonType = "integer";
            break;
        // Long and ULong count as LargeInt whatever their width on the platform. A LongLong column
        // thus gives "LargeInt" with the JSON word "integer", the same word as a plain Int.
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            field.fieldType = "LargeInt";
            field.jsonType = "integer";
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            field.fieldType = "Float";
            field.jsonType = "double";
            break;
        case QMetaType::Bool:
            field.fieldType = "Boolean";
            field.jsonType = "boolean";
            break;
        // Only the class name changes here: the JSON word stays "variant" from the initial value.
        case QMetaType::QByteArray:
            field.fieldType = "Blob";
            break;
        default:
            break;
    }
    return field;
}

}  // namespace

// The names come from the driver's own listing, not through RunSelect. A closed connection gives
// the same empty list as a database without tables, so IsOpen has to tell the two apart.
std::vector<std::string> TableConnection::Tables() {
    std::vector<std::string> names;
    if (!open_) return names;
    // The false keeps Qt from opening the connection as a side effect of looking it up.
    QSqlDatabase db = QSqlDatabase::database(QString::fromStdString(name_), false);
    for (const QString& table : db.tables(QSql::Tables)) {
        // SQLite keeps its own bookkeeping tables beside the user's.
        if ((provider_ == TableProvider::SQLite || provider_ == TableProvider::DBF) &&
            table.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive))
            continue;
        names.push_back(table.toStdString());
    }
    // The order is by bytes, so capitals come before small letters: "Zebra" sorts ahead of
    // "apple".
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> TableConnection::Databases() {
    std::vector<std::string> names;
    std::string sql;
    if (provider_ == TableProvider::MySQL)
        sql = "SHOW DATABASES";
    else if (provider_ == TableProvider::SqlServer)
        sql = "SELECT name FROM sys.databases ORDER BY name";
    else
        return names;
    // The result arrives before its first row, hence next() ahead of the first value. RunSelect's
    // answer is dropped: a refused or failed statement looks like a server with no databases to
    // list.
    RunSelect(sql, [&](QSqlQuery& q) {
        while (q.next())
            names.push_back(q.value(0).toString().toStdString());
        return true;
    });
    return names;
}

bool TableConnection::Fields(const std::string& sql, std::vector<ResultField>& fields) {
    // Cleared before the statement runs, so a failure cannot leave the fields of an earlier call
    // behind.
    fields.clear();
    return RunSelect(sql, [&](QSqlQuery& q) {
        // The record describes the columns without stepping to a row, so a result with no rows
        // still gives its fields.
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i)
            fields.push_back(FieldOf(record.fieldName(i), record.field(i).metaType()));
        return true;
    });
}

}  // namespace kav::model

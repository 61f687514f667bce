#pragma once
// Whether an SQL text holds one statement, read as the server that will run it reads quotes and
// comments: a semicolon hidden from this check but seen by the server would let a second statement
// through. Where a server's reading is unclear (MySQL's nested comments, a line comment that a lone
// carriage return may or may not end, a NUL byte), the text is not taken for one statement.
#include <string_view>

namespace kav::model {

enum class SqlDialect {
    // SQL Server: '..' texts, ".." and [..] names, "--" line comments, block comments that nest.
    SqlServer,
    // MySQL and MariaDB: '..' and ".." texts (a backslash escapes unless the server's mode says
    // NO_BACKSLASH_ESCAPES; under ANSI_QUOTES ".." are names, where it escapes nothing), `..` names,
    // "#" line comments, "--" line comments only with a blank or
    // control character after the dashes, block comments that do not nest, and executable comments
    // ("/*! .. */", "/*!50110 .. */", MariaDB's "/*M! .. */") whose inside runs as SQL.
    MySql,
    // Access files through MDB Tools: '..' and ".." texts and [..] names; no comments.
    Access,
};

// The modes of a MySQL or MariaDB session (its sql_mode) that change how it reads quotes.
struct MySqlQuoteModes {
    bool backslashEscapes = false;  // a backslash escapes inside '..' and ".." (no NO_BACKSLASH_ESCAPES)
    bool ansiQuotes = false;        // ".." quotes names (ANSI_QUOTES)
};

// True when `sql` holds one statement (a trailing semicolon allowed, and blanks after it). A doubled
// closing quote stays inside its text; `modes` only count for MySQL. An unclosed text or comment is
// not one statement.
bool IsSingleStatement(std::string_view sql, SqlDialect dialect, MySqlQuoteModes modes = {});

}  // namespace kav::model

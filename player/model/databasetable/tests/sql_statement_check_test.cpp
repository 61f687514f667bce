#include "player/model/databasetable/sql_statement_check.h"

#include <gtest/gtest.h>

#include <string>

namespace kav::model {
namespace {

// Each server's verdict, worked out by hand from its own rules: SQL Server nests block comments and
// ends "--" comments at the line's end; MySQL and MariaDB want a blank or control character after
// "--", know "#" comments, run what an executable comment holds and do not nest comments; the Access
// driver knows no comments at all, so a semicolon after "--" or "/*" ends its statement.
TEST(SqlStatementCheck, OneStatementAsEachServerReadsQuotesAndComments) {
    const struct {
        const char* sql;
        bool sqlServer;
        bool mySql;           // a backslash escapes inside quotes (the servers' default)
        bool mySqlNoEscapes;  // NO_BACKSLASH_ESCAPES
        bool access;
    } cases[] = {
        {"SELECT ';' FROM t;  ", true, true, true, true},
        {"SELECT 1; SELECT 2", false, false, false, false},
        {"SELECT 'it''s; fine' FROM t", true, true, true, true},
        {"SELECT 'never closed; DELETE FROM t", false, false, false, false},
        // A backslash before a quote.
        {"SELECT 'a\\'; DELETE FROM t; --'", false, true, false, false},
        {"SELECT 'a\\\\'; DELETE FROM t; --'", false, false, false, false},
        {"SELECT \"a\\\"; DELETE FROM t; --\"", false, true, false, false},
        {"SELECT `a\\`; DELETE FROM t", false, false, false, false},
        // Brackets quote names only for SQL Server and Access.
        {"SELECT [x;y] FROM t", true, false, false, true},
        // Line comments.
        {"SELECT 1 -- ; drop\n", true, true, true, false},
        {"SELECT 1 --x; DELETE FROM t", true, false, false, false},
        {"SELECT 1--1; DELETE FROM t", true, false, false, false},
        {"SELECT 1 --\tx; DELETE FROM t", true, true, true, false},
        {"SELECT balance--1 FROM t", true, true, true, true},
        {"SELECT 1 --", true, true, true, true},
        {"SELECT 1 # ; DELETE FROM t\n", false, true, true, false},
        {"SELECT 1 -- x\r\n", true, true, true, true},
        {"SELECT 1 -- x\r; DELETE FROM t", false, false, false, false},
        // Block comments: SQL Server nests them.
        {"SELECT 1 /* /* */ ' */ ; DELETE FROM t; -- '", false, false, false, true},
        {"SELECT 1 /* a /* b */ c */ FROM t", true, false, false, true},
        {"SELECT 1 /* a /* b */ ; DELETE FROM t", false, false, false, false},
        {"SELECT 1 /* ; */ FROM t", true, true, true, false},
        {"SELECT 1 /* never closed; DELETE FROM t", false, false, false, false},
        // MySQL's and MariaDB's executable comments run as SQL.
        {"SELECT 1 /*! ; DELETE FROM t */", true, false, false, false},
        {"SELECT 1 /*!50110 , 2 */ FROM t", true, true, true, true},
        {"SELECT 1 /*M!100100 ; DELETE FROM t */", true, false, false, false},
        {"SELECT 1 /*! ';*/' */ FROM t", false, true, true, true},
        {"SELECT 1 /*! -- */ ; DELETE FROM t\n */", false, false, false, false},
        {"SELECT 1 /*! + 1", false, false, false, true},
        {"SELECT 1 /*+ hint; */ FROM t", true, true, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSingleStatement(c.sql, SqlDialect::SqlServer), c.sqlServer) << "SQL Server: " << c.sql;
        EXPECT_EQ(IsSingleStatement(c.sql, SqlDialect::MySql, {.backslashEscapes = true}), c.mySql)
            << "MySQL: " << c.sql;
        EXPECT_EQ(IsSingleStatement(c.sql, SqlDialect::MySql, {}), c.mySqlNoEscapes)
            << "MySQL without escapes: " << c.sql;
        EXPECT_EQ(IsSingleStatement(c.sql, SqlDialect::Access), c.access) << "Access: " << c.sql;
    }
}

// Under ANSI_QUOTES MySQL and MariaDB read ".." as a name, inside which a backslash is a character
// like any other and only a doubled quote stays inside; '..' stays a text with its escapes.
TEST(SqlStatementCheck, DoubleQuotesAroundNamesUnderAnsiQuotes) {
    const struct {
        const char* sql;
        bool escapes;    // the servers' default
        bool noEscapes;  // with NO_BACKSLASH_ESCAPES as well
    } cases[] = {
        {"SELECT 1 AS \"a\\\" ; DELETE FROM t; -- \"", false, false},
        {"SELECT 1 AS \"a\"\";b\" FROM t", true, true},
        {"SELECT 'a\\'; DELETE FROM t; --' AS \"n\"", true, false},
        {"SELECT \"a;b\" FROM t;", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSingleStatement(c.sql, SqlDialect::MySql, {.backslashEscapes = true, .ansiQuotes = true}),
                  c.escapes)
            << c.sql;
        EXPECT_EQ(IsSingleStatement(c.sql, SqlDialect::MySql, {.ansiQuotes = true}), c.noEscapes) << c.sql;
    }
    // Without ANSI_QUOTES the first is one text, as the server reads it then.
    EXPECT_TRUE(IsSingleStatement(cases[0].sql, SqlDialect::MySql, {.backslashEscapes = true}));
}

// A NUL byte ends the text for some clients and not for others.
TEST(SqlStatementCheck, TextWithANulByteIsRefused) {
    const std::string sql("SELECT 1 # \0\n; DELETE FROM t", 28);
    for (const SqlDialect dialect : {SqlDialect::SqlServer, SqlDialect::MySql, SqlDialect::Access})
        EXPECT_FALSE(IsSingleStatement(sql, dialect, {.backslashEscapes = true}));
}

}  // namespace
}  // namespace kav::model

/*
 * Checks that table and column settings survive being written to JSON text and read back, first as
 * single objects and then as a whole document. SaveElement and SaveElement_clo write a string,
 * OdbfJson::parse turns it into input for readElement and readElement_clo, and WriteOdbfDocument
 * and ReadOdbfDocument do the same for a table together with its columns. Defaults belong to a
 * newly built object: reading replaces them, even where a key is missing. Stored passwords also
 * depend on the program folder in force.
 */
#include "player/model/databasetable/table_settings.h"

#include <gtest/gtest.h>

#include "common/passwords/password_seal.h"
#include "testing/temp_program_folder.h"

namespace kav::model {
namespace {

using kav::testing::TempProgramFolder;

// The whole text is compared, so a renamed, moved or added key fails here. The odd spellings are
// part of the format. A set flag is written as -1 and a cleared one as 0; 16777215 is 0xFFFFFF,
// white.
TEST(TableSettings, NewTableObjectWritesItsDefaultsInKeyOrder) {
    TempProgramFolder home;
    Ttable_property table;
    std::string text;
    table.SaveElement(text);
    EXPECT_EQ(text,
              "{\"Table_Connnect_ProviderName\":\"\",\"Table_Connnect_Server\":\"\",\"Table_Connnect_"
              "Username\":\"\","
              "\"Table_Connnect_Password\":\"\",\"Table_Connnect_Database\":\"\",\"Table_Connnect_Port\":0,"
              "\"Table_Sql\":\"\",\"Table_CustomSqlId\":-1,\"Table_Headerheight\":22,\"Table_RowHeight\":22,"
              "\"Table_Gridline_Color\":16777215,\"Table_Gridline_Hwidth\":1,\"Table_Gridline_Vwidth\":1,"
              "\"Table_Showheader\":-1,\"Table_Lockheader\":-1,\"Table_Transparent\":-1,"
              "\"Table_header_Font_name\":\"tahoma\",\"Table_header_Font_color\":16777215,"
              "\"Table_header_Font_size\":12,\"Table_header_Font_align\":1,\"Table_header_Font_bold\":0,"
              "\"Table_header_Font_italic\":0,\"Table_header_Font_underline\":0,\"Table_CustomSql_list\":[],"
              "\"Table_Column_list\":[]}");
}

TEST(TableSettings, ColumnPriceAtIndexThreeWritesItsDefaults) {
    // The name fills both Cloumn_Id and Cloumn_Name, and the number becomes Cloumn_Index.
    Tcloumn_property column("Price", 3);
    std::string text;
    column.SaveElement_clo(text);
    EXPECT_EQ(text,
              "{\"Cloumn_Index\":3,\"Cloumn_Id\":\"Price\",\"Cloumn_Name\":\"Price\",\"Cloumn_show\":-1,"
              "\"Cloumn_width\":60,\"Cloumn_fieldtype\":\"\",\"Cloumn_Color_bkOddrow\":0,"
              "\"Cloumn_Color_bkevenrow\":0,\"Cloumn_Color_fontOddrow\":16777215,"
              "\"Cloumn_Color_fontevenrow\":16777215,\"Ccloumn_Font_name\":\"Tahoma\",\"Cloumn_Alignment\":1,"
              "\"Cloumn_Font_size\":12,\"Cloumn_Font_bold\":0,\"Cloumn_Font_italic\":0,"
              "\"Cloumn_Font_underline\":0}");
}

TEST(TableSettings, TitlesAreEscapedAndSurviveAWriteAndARead) {
    struct Case {
        std::string title;
        std::string escaped;
    };
    const Case cases[] = {
        {"a\"b\\c", "a\\\"b\\\\c"},
        {"t\tn\nf\fr\r", "t\\tn\\nf\\fr\\r"},
        {std::string("x\by\x01z"), "x\\u0008y\\u0001z"},
        {"caf\xC3\xA9 \xE4\xBB\xB7", "caf\\u00E9 \\u4EF7"},
        {"~\x7F", "~\\u007F"},
    };
    for (const auto& c : cases) {
        Tcloumn_property column("f", 0);
        column.cloumn_name = c.title;
        std::string text;
        column.SaveElement_clo(text);
        EXPECT_NE(text.find("\"Cloumn_Name\":\"" + c.escaped + "\""), std::string::npos) << text;
        // Starts with another name and index than the written column, so the title can match only
        // if it was read, and the index would turn from 5 to 0 if the text's Cloumn_Index were
        // taken over.
        Tcloumn_property back("g", 5);
        back.readElement_clo(OdbfJson::parse(text));
        EXPECT_EQ(back.cloumn_name, c.title);
        EXPECT_EQ(back.cloumn_index, 5) << "reading sets no index";
    }
}

TEST(TableSettings, TruthValuesAndMissingKeysReadByTheFileRules) {
    struct Case {
        const char* json;
        bool showHeader;
    };
    // A new table has its header shown, so the false cases also prove that reading overwrites the
    // default instead of leaving it.
    const Case cases[] = {
        {R"({"Table_Showheader":true})", true},
        {R"({"Table_Showheader":5})", true},
        {R"({"Table_Showheader":-1})", true},
        {R"({"Table_Showheader":"x"})", true},
        {R"({"Table_Showheader":0})", false},
        {R"({"Table_Showheader":""})", false},
        {R"({"Table_Showheader":null})", false},
        {R"({"Table_Showheader":false})", false},
        {R"({})", false},
    };
    for (const auto& c : cases) {
        Ttable_property table;
        table.readElement(OdbfJson::parse(c.json));
        EXPECT_EQ(table.Table_Showheader, c.showHeader) << c.json;
    }
    Ttable_property table;
    // Values of another type are converted: the text "30" gives 30, 2.6 is rounded to 3, the
    // number 12 becomes the text "12", and "big", which is no number, gives 0.
    table.readElement(OdbfJson::parse(R"({"Table_Headerheight":"30","Table_Gridline_Hwidth":2.6,
        "Table_Sql":12,"Table_header_Font_size":"big"})"));
    EXPECT_EQ(table.Table_RowHeight, 0) << "a missing key reads 0, not the default";
    EXPECT_EQ(table.Table_CustomSqlId, 0);
    EXPECT_EQ(table.Table_header_Font_name, "");
    EXPECT_EQ(table.Table_HeaderHeight, 30);
    EXPECT_EQ(table.Table_Gridline_Hwidth, 3);
    EXPECT_EQ(table.Table_sql, "12");
    EXPECT_EQ(table.Table_header_Font_size, 0);
}

TEST(TableSettings, DocumentRoundTripKeepsColumnsInOrderAndCustomSql) {
    TempProgramFolder home;
    Ttable_property table;
    table.Table_connect_ProviderName = "SQLite";
    table.Table_sql = "SELECT * FROM goods";
    // The second entry has another equals sign inside its SQL, which has to come back unchanged.
    table.Table_Customsqllist = {"Manual-1=SELECT 1", "Manual-2=SELECT a=b FROM t"};
    // The indexes run against the list order on purpose: Name must come back first with index 1,
    // so reading does not sort by index.
    std::vector<Tcloumn_property> columns{{"Name", 1}, {"Price", 0}};
    columns[1].cloumn_width = 80;
    const std::string doc = WriteOdbfDocument(table, columns);
    // The loop variable is unsigned because a plain char may be signed; a byte such as 0xC3 would
    // then be negative and pass the test below 128.
    for (unsigned char ch : doc)
        ASSERT_LT(ch, 128) << "the file is plain ASCII";
    EXPECT_EQ(doc.find("\"ProgramVersion\": \"3.0\""), doc.find("\"ProgramVersion\""));
    const OdbfContent read = ReadOdbfDocument(doc);
    ASSERT_TRUE(read.hasColumns);
    ASSERT_EQ(read.columns.size(), 2u);
    EXPECT_EQ(read.columns[0].cloumn_ID, "Name");
    EXPECT_EQ(read.columns[0].cloumn_index, 1);
    EXPECT_EQ(read.columns[1].cloumn_width, 80);
    ASSERT_TRUE(read.table);
    EXPECT_EQ(read.table->Table_sql, "SELECT * FROM goods");
    EXPECT_EQ(read.table->Table_Customsqllist, table.Table_Customsqllist);
    // A missing key would read 0, so 22 shows that the untouched default was written into the
    // document as well.
    EXPECT_EQ(read.table->Table_RowHeight, 22);
}

TEST(TableSettings, DocumentWithoutColumnListIsNotReadAndOnlyTheFirstTableCounts) {
    EXPECT_FALSE(ReadOdbfDocument(R"({"TableList":[{"Table_Sql":"x"}]})").hasColumns);
    const OdbfContent two =
        ReadOdbfDocument(R"({"CloumnList":[],"TableList":[{"Table_Sql":"first"},{"Table_Sql":"second"}]})");
    ASSERT_TRUE(two.table);
    EXPECT_EQ(two.table->Table_sql, "first");
    // An empty column list is enough for a document to be read; without a TableList the table is
    // simply absent.
    EXPECT_FALSE(ReadOdbfDocument(R"({"CloumnList":[]})").table);
    // Nesting 100000 levels deep has to end in an exception instead of using up the call stack.
    EXPECT_ANY_THROW(
        ReadOdbfDocument("{\"CloumnList\":" + std::string(100000, '[') + std::string(100000, ']') + "}"));
}

TEST(TableSettings, PasswordIsStoredSealedAndAnOldClearValueIsSealedOnTheNextSave) {
    TempProgramFolder home;
    Ttable_property old;
    old.readElement(OdbfJson::parse(R"({"Table_Connnect_Password":"s3cret"})"));
    EXPECT_EQ(old.Table_connect_Password, "s3cret");
    std::string text;
    old.SaveElement(text);
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    // Reads the stored value from the JSON itself, because readElement would hand back the opened
    // password.
    const std::string stored = OdbfText(OdbfJson::parse(text), "Table_Connnect_Password");
    EXPECT_TRUE(kav::common::PasswordSealer::IsSealed(stored));
    Ttable_property again;
    again.readElement(OdbfJson::parse(text));
    EXPECT_EQ(again.Table_connect_Password, "s3cret");
    EXPECT_FALSE(again.PasswordUnreadable());
    std::string second;
    again.SaveElement(second);
    EXPECT_EQ(second, text) << "an unchanged password keeps its sealed text";

    // Under this second program folder the text sealed under the first cannot be opened: the
    // password reads as empty and PasswordUnreadable reports it.
    TempProgramFolder otherInstallation;
    Ttable_property foreign;
    foreign.readElement(OdbfJson::parse(text));
    EXPECT_TRUE(foreign.PasswordUnreadable());
    EXPECT_EQ(foreign.Table_connect_Password, "");
}

}  // namespace
}  // namespace kav::model

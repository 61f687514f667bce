#pragma once
// The settings of a database-table element, kept in its ".odbf" file: Ttable_property (connection,
// SQL text and table layout) and Tcloumn_property (one shown result column). Each writes itself as
// one JSON object text with the file's fixed key spellings and reads itself back by the file's value
// rules (missing keys read as 0, false or empty text, not as the defaults).
//
// The password is held in clear in memory only; the object text carries it sealed with the
// installation's key. A clear value from an older file is still read and is sealed on the next save.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kav::model {

using OdbfJson = nlohmann::ordered_json;

// Readers by the ".odbf" value rules. A truth value is true for JSON true, a non-zero number and a
// non-empty text; an integer reads a fractional number rounded and a text by the number it spells
// (else 0); a text reads a number as its decimal text.
bool OdbfTruth(const OdbfJson& object, const char* key);
int32_t OdbfInt(const OdbfJson& object, const char* key);
std::string OdbfText(const OdbfJson& object, const char* key);

class Ttable_property {
  public:
    // `keyFile` holds the installation's sealing key (made when missing); by default the program
    // folder's key file.
    explicit Ttable_property(std::optional<std::filesystem::path> keyFile = std::nullopt);

    // Fills every stored field from a table settings object by the value rules; the custom SQL list
    // is emptied first.
    void readElement(const OdbfJson& jsonstr);
    // The table settings object text, keys in the file's order, on one line.
    void SaveElement(std::string& jsonstr);

    // True when the last read found a sealed password that this installation cannot open; the
    // password then reads as empty.
    bool PasswordUnreadable() const { return passwordUnreadable_; }

    // Owned by the object's user (one thread at a time).
    bool Table_Transparent = true;
    std::string Table_connect_ProviderName;
    bool Table_connect_UseUnicode = false;  // not stored
    std::string Table_connect_Server;
    std::string Table_connect_Username;
    std::string Table_connect_Password;  // clear
    std::string Table_connect_Database;
    int32_t Table_connect_Port = 0;
    std::string Table_sql;
    int32_t Table_CustomSqlId = -1;
    std::vector<std::string> Table_Customsqllist;
    int32_t Table_HeaderHeight = 22;
    int32_t Table_RowHeight = 22;
    int32_t Table_Gridline_Color = 16777215;
    int32_t Table_Gridline_Hwidth = 1;
    int32_t Table_Gridline_Vwidth = 1;
    bool Table_Showheader = true;
    bool Table_Lockheader = true;
    std::string Table_header_Font_name = "tahoma";
    int32_t Table_header_Font_color = 16777215;
    int32_t Table_header_Font_size = 12;
    int32_t Table_header_Font_align = 1;
    bool Table_header_Font_bold = false;
    bool Table_header_Font_italic = false;
    bool Table_header_Font_underline = false;

  private:
    std::string StoredPassword();
    std::filesystem::path KeyFile() const;

    std::optional<std::filesystem::path> keyFile_;
    std::string sealedFor_;  // the clear password that sealed_ holds
    std::string sealed_;
    bool passwordUnreadable_ = false;
};

class Tcloumn_property {
  public:
    // A column for field `sName` at result position `sID`: `sName` is its field name and its title.
    Tcloumn_property(std::string sName, int32_t sID);

    // Fills every stored field except the index from a column object.
    void readElement_clo(const OdbfJson& jsonstr);
    // The column object text, keys in the file's order, on one line.
    void SaveElement_clo(std::string& jsonstr_clo) const;

    int32_t cloumn_index = 0;
    std::string cloumn_Fieldtype;
    std::string cloumn_jsontype;  // not stored
    std::string cloumn_ID;
    std::string cloumn_name;
    bool cloumn_show = true;
    int32_t cloumn_width = 60;
    int32_t cloumn_background_Oddrow = 0;
    int32_t cloumn_background_evenrow = 0;
    int32_t cloumn_font_Oddrow = 16777215;
    int32_t cloumn_font_evenrow = 16777215;
    std::string cloumn_font_name = "Tahoma";
    int32_t cloumn_alignment = 1;
    int32_t cloumn_font_size = 12;
    bool cloumn_font_bold = false;
    bool cloumn_font_italic = false;
    bool cloumn_font_underline = false;
};

// The whole ".odbf" document: the table settings and the columns in drawing order, as indented
// plain-ASCII JSON text.
std::string WriteOdbfDocument(Ttable_property& table, const std::vector<Tcloumn_property>& columns);

// What a read of a document found. Without "CloumnList" nothing is taken (`columns` empty and
// `hasColumns` false); without "TableList" there are no table settings.
struct OdbfContent {
    bool hasColumns = false;
    std::vector<Tcloumn_property> columns;
    std::optional<Ttable_property> table;
};
// Throws for text that is not JSON or that nests too deeply.
OdbfContent ReadOdbfDocument(const std::string& text,
                             std::optional<std::filesystem::path> keyFile = std::nullopt);

// Writes the document to `path` through a temporary name, so that a crash never leaves half a file.
void SaveOdbfFile(const std::filesystem::path& path, Ttable_property& table,
                  const std::vector<Tcloumn_property>& columns);

}  // namespace kav::model

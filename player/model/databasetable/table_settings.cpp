/*
 * Turns the settings of a database table and its columns into JSON text and back. For writing,
 * each settings object builds its own one-line text with OdbfWriter, and WriteOdbfDocument parses
 * those texts into one root that is printed indented. For reading, the nesting depth is checked,
 * the text is parsed, and each object pulls its fields through OdbfText, OdbfInt and OdbfTruth,
 * which answer a missing or unsuitable value with empty text, 0 or false instead of an error. Both
 * directions share a small cache in Ttable_property that keeps the sealed password next to the
 * clear one.
 */
#include "player/model/databasetable/table_settings.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "common/jsontext/indented_json.h"
#include "common/jsontext/nesting_depth.h"
#include "common/passwords/password_seal.h"
#include "platform/win/atomic_file.h"
#include "player/model/core/json_text.h"

namespace kav::model {

namespace {

// The file's string escaping: the project's, except that backspace is written as \u0008 (only tab,
// line feed, form feed and carriage return have short escapes).
std::string EscapeOdbf(std::string_view text) {
    std::string out;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\b') {
            out += EscapeJsonText(text.substr(start, i - start));
            if (i < text.size()) out += "\\u0008";
            start = i + 1;
        }
    }
    return out;
}

// One object text on one line with the file's value forms.
class OdbfWriter {
  public:
    OdbfWriter& Int(const char* key, int64_t value) {
        Key(key);
        text_ += std::to_string(value);
        return *this;
    }
    // True is stored as -1, which OdbfTruth reads back as true because it accepts any non-zero
    // number.
    OdbfWriter& Truth(const char* key, bool value) { return Int(key, value ? -1 : 0); }
    OdbfWriter& Text(const char* key, std::string_view value) {
        Key(key);
        text_ += '"' + EscapeOdbf(value) + '"';
        return *this;
    }
    // The value goes in as it stands, so it must already be valid JSON, such as a finished array;
    // Text would turn it into a quoted string.
    OdbfWriter& Raw(const char* key, std::string_view json) {
        Key(key);
        text_ += json;
        return *this;
    }
    // Adds the closing brace to a copy and leaves text_ open. Returning by value also lets a whole
    // chain run on a temporary writer, since nothing refers to the writer afterwards.
    std::string Finish() const { return text_ + "}"; }

  private:
    // Puts a comma before each key but the first. The key is not escaped, so it must hold no
    // quote, backslash or control character.
    void Key(const char* key) {
        if (!first_) text_ += ',';
        first_ = false;
        text_ += '"';
        text_ += key;
        text_ += "\":";
    }
    std::string text_ = "{";
    bool first_ = true;
};

// Gives null for a missing key and also when the value is not an object, so the readers can be
// called on any JSON value. A key that holds JSON null still counts as found. The pointer reaches
// into `object` and is valid only while that stays alive and unchanged.
const OdbfJson* Member(const OdbfJson& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3. The limits are checked before
// the cast because converting an out-of-range double to an integer is undefined; 3e9 ends as
// 2147483647. NaN and the infinities give 0.
int32_t ClampToInt(double v) {
    if (!std::isfinite(v)) return 0;
    const double r = std::round(v);
    if (r > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (r < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

}  // namespace

bool OdbfTruth(const OdbfJson& object, const char* key) {
    const OdbfJson* v = Member(object, key);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number_integer()) return v->get<int64_t>() != 0;
    if (v->is_number_float()) return v->get<double>() != 0.0;
    // Only the length counts, so the texts "0" and "false" both read as true.
    if (v->is_string()) return !v->get_ref<const std::string&>().empty();
    return false;
}

int32_t OdbfInt(const OdbfJson& object, const char* key) {
    const OdbfJson* v = Member(object, key);
    if (!v) return 0;
    if (v->is_number_integer()) {
        const int64_t n = v->get<int64_t>();
        // A double holds each int32_t value exactly, so the detour changes nothing within range.
        return ClampToInt(static_cast<double>(n));
    }
    if (v->is_number_float()) return ClampToInt(v->get<double>());
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        int64_t n = 0;
        const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
        // The number must fill the whole text: 42 is taken, while 12px, 1.5 and a leading space or
        // plus sign give 0. A number beyond int32_t is clamped, but one beyond int64_t makes
        // from_chars fail and gives 0.
        if (error == std::errc() && end == s.data() + s.size()) return ClampToInt(static_cast<double>(n));
    }
    return 0;
}

std::string OdbfText(const OdbfJson& object, const char* key) {
    const OdbfJson* v = Member(object, key);
    if (!v || v->is_null()) return {};
    if (v->is_string()) return v->get<std::string>();
    if (v->is_number_integer()) return std::to_string(v->get<int64_t>());
    // Fractions and truth values keep their JSON spelling, such as 1.5 or true; arrays and objects
    // fall through to empty text.
    if (v->is_number() || v->is_boolean()) return v->dump();
    return {};
}

// ---------------------------------------------------------------------------------------------------

Ttable_property::Ttable_property(std::optional<std::filesystem::path> keyFile)
    : keyFile_(std::move(keyFile)) {}

// Resolved at each use, so the default path is not asked for until a password has to be sealed or
// opened.
std::filesystem::path Ttable_property::KeyFile() const {
    return keyFile_ ? *keyFile_ : kav::common::DefaultPasswordKeyFile();
}

// Seals only when the clear password differs from the one sealed_ was made for, so saving an
// unchanged password writes the same sealed text again. An empty password stays empty and needs no
// key file.
std::string Ttable_property::StoredPassword() {
    if (Table_connect_Password.empty()) return {};
    if (sealed_.empty() || sealedFor_ != Table_connect_Password) {
        const kav::common::PasswordSealer sealer(KeyFile());
        sealed_ = sealer.Seal(Table_connect_Password);
        // Set after Seal has returned: if sealing throws, the old pair still matches and the next
        // call tries again.
        sealedFor_ = Table_connect_Password;
    }
    return sealed_;
}

void Ttable_property::readElement(const OdbfJson& o) {
    // Keys are matched letter by letter, so the odd spellings, such as Connnect with three n, must
    // stay the same here and in SaveElement; a changed one would read as missing.
    Table_connect_ProviderName = OdbfText(o, "Table_Connnect_ProviderName");
    Table_connect_Server = OdbfText(o, "Table_Connnect_Server");
    Table_connect_Username = OdbfText(o, "Table_Connnect_Username");
    const std::string stored = OdbfText(o, "Table_Connnect_Password");
    // The object may be read into more than once, so the flag and the cached seal of an earlier
    // password are dropped first.
    passwordUnreadable_ = false;
    sealed_.clear();
    sealedFor_.clear();
    if (stored.empty() || !kav::common::PasswordSealer::IsSealed(stored)) {
        Table_connect_Password = stored;  // an older file's clear value: sealed at the next save
    } else {
        std::optional<std::string> clear;
        // An exception from the key file or the sealer counts the same as a seal that does not
        // open: the password becomes empty, passwordUnreadable_ is set, and the other settings
        // still load.
        try {
            clear = kav::common::PasswordSealer(KeyFile()).Open(stored);
        } catch (const std::exception&) {
            clear.reset();
        }
        passwordUnreadable_ = !clear;
        Table_connect_Password = clear.value_or(std::string());
        // Only a successfully opened seal enters the cache, which lets StoredPassword hand the
        // stored text back without sealing again.
        if (clear) {
            sealed_ = stored;
            sealedFor_ = *clear;
        }
    }
    Table_connect_Database = OdbfText(o, "Table_Connnect_Database");
    Table_connect_Port = OdbfInt(o, "Table_Connnect_Port");
    Table_sql = OdbfText(o, "Table_Sql");
    Table_CustomSqlId = OdbfInt(o, "Table_CustomSqlId");
    Table_HeaderHeight = OdbfInt(o, "Table_Headerheight");
    Table_RowHeight = OdbfInt(o, "Table_RowHeight");
    Table_Gridline_Color = OdbfInt(o, "Table_Gridline_Color");
    Table_Gridline_Hwidth = OdbfInt(o, "Table_Gridline_Hwidth");
    Table_Gridline_Vwidth = OdbfInt(o, "Table_Gridline_Vwidth");
    Table_Showheader = OdbfTruth(o, "Table_Showheader");
    Table_Lockheader = OdbfTruth(o, "Table_Lockheader");
    Table_Transparent = OdbfTruth(o, "Table_Transparent");
    Table_header_Font_name = OdbfText(o, "Table_header_Font_name");
    Table_header_Font_color = OdbfInt(o, "Table_header_Font_color");
    Table_header_Font_size = OdbfInt(o, "Table_header_Font_size");
    Table_header_Font_align = OdbfInt(o, "Table_header_Font_align");
    Table_header_Font_bold = OdbfTruth(o, "Table_header_Font_bold");
    Table_header_Font_italic = OdbfTruth(o, "Table_header_Font_italic");
    Table_header_Font_underline = OdbfTruth(o, "Table_header_Font_underline");
    Table_Customsqllist.clear();
    // Each array item adds one entry, an empty one if it is not an object or lacks the key, so
    // later entries keep their positions. A missing or non-array value leaves the list empty.
    if (const OdbfJson* list = Member(o, "Table_CustomSql_list"); list && list->is_array()) {
        for (const auto& item : *list)
            Table_Customsqllist.push_back(OdbfText(item, "Table_CustomSql_Item"));
    }
}

// Not const, because StoredPassword may refill the seal cache. `jsonstr` is replaced as a whole,
// and only once the complete text exists.
void Ttable_property::SaveElement(std::string& jsonstr) {
    // Joined by hand because OdbfWriter builds objects only. Entries a and b give
    // [{"Table_CustomSql_Item":"a"},{"Table_CustomSql_Item":"b"}], and no entries give [].
    std::string customList = "[";
    for (size_t i = 0; i < Table_Customsqllist.size(); ++i) {
        if (i > 0) customList += ',';
        customList += OdbfWriter().Text("Table_CustomSql_Item", Table_Customsqllist[i]).Finish();
    }
    customList += ']';
    jsonstr = OdbfWriter()
                  .Text("Table_Connnect_ProviderName", Table_connect_ProviderName)
                  .Text("Table_Connnect_Server", Table_connect_Server)
                  .Text("Table_Connnect_Username", Table_connect_Username)
                  .Text("Table_Connnect_Password", StoredPassword())
                  .Text("Table_Connnect_Database", Table_connect_Database)
                  .Int("Table_Connnect_Port", Table_connect_Port)
                  .Text("Table_Sql", Table_sql)
                  .Int("Table_CustomSqlId", Table_CustomSqlId)
                  .Int("Table_Headerheight", Table_HeaderHeight)
                  .Int("Table_RowHeight", Table_RowHeight)
                  .Int("Table_Gridline_Color", Table_Gridline_Color)
                  .Int("Table_Gridline_Hwidth", Table_Gridline_Hwidth)
                  .Int("Table_Gridline_Vwidth", Table_Gridline_Vwidth)
                  .Truth("Table_Showheader", Table_Showheader)
                  .Truth("Table_Lockheader", Table_Lockheader)
                  .Truth("Table_Transparent", Table_Transparent)
                  .Text("Table_header_Font_name", Table_header_Font_name)
                  .Int("Table_header_Font_color", Table_header_Font_color)
                  .Int("Table_header_Font_size", Table_header_Font_size)
                  .Int("Table_header_Font_align", Table_header_Font_align)
                  .Truth("Table_header_Font_bold", Table_header_Font_bold)
                  .Truth("Table_header_Font_italic", Table_header_Font_italic)
                  .Truth("Table_header_Font_underline", Table_header_Font_underline)
                  .Raw("Table_CustomSql_list", customList)
                  .Raw("Table_Column_list", "[]")
                  .Finish();
}

// ---------------------------------------------------------------------------------------------------

Tcloumn_property::Tcloumn_property(std::string sName, int32_t sID)
    : cloumn_index(sID), cloumn_ID(sName), cloumn_name(std::move(sName)) {}

// Values missing from the object replace the member defaults too: without Cloumn_show the column
// is hidden, and without Cloumn_width its width is 0, not 60.
void Tcloumn_property::readElement_clo(const OdbfJson& o) {
    cloumn_ID = OdbfText(o, "Cloumn_Id");
    cloumn_name = OdbfText(o, "Cloumn_Name");
    cloumn_show = OdbfTruth(o, "Cloumn_show");
    cloumn_width = OdbfInt(o, "Cloumn_width");
    cloumn_Fieldtype = OdbfText(o, "Cloumn_fieldtype");
    cloumn_background_Oddrow = OdbfInt(o, "Cloumn_Color_bkOddrow");
    cloumn_background_evenrow = OdbfInt(o, "Cloumn_Color_bkevenrow");
    cloumn_font_Oddrow = OdbfInt(o, "Cloumn_Color_fontOddrow");
    cloumn_font_evenrow = OdbfInt(o, "Cloumn_Color_fontevenrow");
    // This key begins with a double C, in SaveElement_clo as well.
    cloumn_font_name = OdbfText(o, "Ccloumn_Font_name");
    cloumn_alignment = OdbfInt(o, "Cloumn_Alignment");
    cloumn_font_size = OdbfInt(o, "Cloumn_Font_size");
    cloumn_font_bold = OdbfTruth(o, "Cloumn_Font_bold");
    cloumn_font_italic = OdbfTruth(o, "Cloumn_Font_italic");
    cloumn_font_underline = OdbfTruth(o, "Cloumn_Font_underline");
}

// Writes the index although readElement_clo does not read it; ReadOdbfDocument passes it to the
// constructor instead.
void Tcloumn_property::SaveElement_clo(std::string& jsonstr_clo) const {
    jsonstr_clo = OdbfWriter()
                      .Int("Cloumn_Index", cloumn_index)
                      .Text("Cloumn_Id", cloumn_ID)
                      .Text("Cloumn_Name", cloumn_name)
                      .Truth("Cloumn_show", cloumn_show)
                      .Int("Cloumn_width", cloumn_width)
                      .Text("Cloumn_fieldtype", cloumn_Fieldtype)
                      .Int("Cloumn_Color_bkOddrow", cloumn_background_Oddrow)
                      .Int("Cloumn_Color_bkevenrow", cloumn_background_evenrow)
                      .Int("Cloumn_Color_fontOddrow", cloumn_font_Oddrow)
                      .Int("Cloumn_Color_fontevenrow", cloumn_font_evenrow)
                      .Text("Ccloumn_Font_name", cloumn_font_name)
                      .Int("Cloumn_Alignment", cloumn_alignment)
                      .Int("Cloumn_Font_size", cloumn_font_size)
                      .Truth("Cloumn_Font_bold", cloumn_font_bold)
                      .Truth("Cloumn_Font_italic", cloumn_font_italic)
                      .Truth("Cloumn_Font_underline", cloumn_font_underline)
                      .Finish();
}

// ---------------------------------------------------------------------------------------------------

std::string WriteOdbfDocument(Ttable_property& table, const std::vector<Tcloumn_property>& columns) {
    // The ordered JSON type keeps keys in insertion order, so this list fixes their order in the
    // file.
    OdbfJson root = {{"ProgramVersion", "3.0"},
                     {"FileStyle", "DATABASE"},
                     {"TableList", OdbfJson::array()},
                     {"CloumnList", OdbfJson::array()}};
    std::string text;
    table.SaveElement(text);
    // Parsing the element text back makes it part of the tree, so the indentation of the whole
    // document comes from one writer. Parsing also undoes the escapes, which is why the callback
    // below applies EscapeOdbf again.
    root["TableList"].push_back(OdbfJson::parse(text));
    for (const auto& column : columns) {
        column.SaveElement_clo(text);
        root["CloumnList"].push_back(OdbfJson::parse(text));
    }
    return kav::common::WriteIndentedJson(root, [](std::string& out, std::string_view s) {
        out += '"';
        out += EscapeOdbf(s);
        out += '"';
    });
}

OdbfContent ReadOdbfDocument(const std::string& text, std::optional<std::filesystem::path> keyFile) {
    // A settings file is outside input: one that nests too deeply is refused before it is parsed.
    if (!kav::common::JsonDepthWithin(text))
        throw std::runtime_error("database table settings nest too deeply");
    const OdbfJson root = OdbfJson::parse(text);
    OdbfContent content;
    const OdbfJson* columns = Member(root, "CloumnList");
    // A root that is not an object, such as [], also ends here with empty content and no
    // exception. An empty CloumnList passes and gives hasColumns with no columns.
    if (!columns || !columns->is_array()) return content;
    content.hasColumns = true;
    for (const auto& item : *columns) {
        // The index has to be given here, since readElement_clo leaves it alone; the ID and name
        // are read again by that call.
        Tcloumn_property column(OdbfText(item, "Cloumn_Id"), OdbfInt(item, "Cloumn_Index"));
        column.readElement_clo(item);
        content.columns.push_back(std::move(column));
    }
    // Only the first entry is used; WriteOdbfDocument writes just one.
    if (const OdbfJson* tables = Member(root, "TableList"); tables && tables->is_array()) {
        content.table.emplace(std::move(keyFile));
        // An empty list gives settings with every value read as missing.
        content.table->readElement(tables->empty() ? OdbfJson::object() : tables->front());
    }
    return content;
}

void SaveOdbfFile(const std::filesystem::path& path, Ttable_property& table,
                  const std::vector<Tcloumn_property>& columns) {
    // The document text is complete before the write starts, so an exception while building it
    // leaves an existing file untouched.
    kav::win::WriteFileAtomically(path, WriteOdbfDocument(table, columns));
}

}  // namespace kav::model

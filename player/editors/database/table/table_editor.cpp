/*
 * Keeps the settings of a database table element: the chosen query, its result columns and the
 * look of the grid. FormShow must come first: it opens the connection, lists the queries, loads or
 * creates the settings and sends a preview. Choosing another query rebuilds the columns, while the
 * setters change values in place and leave the preview to updatedbjson. Table queries and custom
 * names share one list, queries_, split at tableCount_, with selectedQuery_ as the index into it.
 * FormClose ends the session.
 */
#include "player/editors/database/table/table_editor.h"

#include <QPainter>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

#include "player/editors/database/table/custom_sql.h"
#include "player/model/database/database_element.h"

namespace kav::editors::database {

using kav::model::Tcloumn_property;
using kav::model::Ttable_property;

namespace {

// Accepts a whole number with spaces around it: " 12 " gives 12, while "12pt", blank text and a
// value beyond int32_t give no result. from_chars stops at the first character that does not fit,
// hence the test that it reached the end.
std::optional<int32_t> NumberOf(const std::string& text) {
    int32_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && *begin == ' ')
        ++begin;
    while (end > begin && end[-1] == ' ')
        --end;
    const auto [at, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || at != end || begin == end) return std::nullopt;
    return value;
}

}  // namespace

// The text doubles as the table's identity: FormShow compares it with the stored Table_sql to find
// the saved choice again, so a change in quoting or wording would stop saved files from matching.
std::string TableQueryText(const std::string& providerName, const std::string& table) {
    const kav::model::TableProvider provider = kav::model::ProviderOf(providerName);
    return "select * from " + kav::model::QuoteIdentifier(provider, table);
}

// host_ is declared ahead of the other members that need limits, so they can be read from it after
// the move. The settings made at once let Table() be used before FormShow.
SelDbEdit::SelDbEdit(SelDbEditHost host)
    : host_(std::move(host)), FConnection({}, host_.limits), fdatabaseshow({}, std::nullopt, host_.limits) {
    tablelist.emplace();
}

std::string SelDbEdit::Tr(const std::string& text) const {
    return host_.translate ? host_.translate(text) : text;
}

bool SelDbEdit::FontInstalled(const std::string& family) const {
    return !host_.fontInstalled || host_.fontInstalled(family);
}

kav::model::TableConnectionSettings SelDbEdit::ElementConnection() const {
    kav::model::TableConnectionSettings s;
    if (!FMdatabase) return s;
    s.providerName = FMdatabase->FProviderName;
    s.server = FMdatabase->FServer;
    s.username = FMdatabase->FUsername;
    s.password = FMdatabase->FPassword;
    s.database = FMdatabase->FDatabase;
    s.port = FMdatabase->FPort;
    return s;
}

bool SelDbEdit::setsqlconnect() {
    return FConnection.Open(ElementConnection());
}

void SelDbEdit::gettablelist() {
    queries_.clear();
    const std::string provider = FMdatabase ? FMdatabase->FProviderName : std::string();
    for (const std::string& table : FConnection.Tables())
        queries_.push_back(TableQueryText(provider, table));
    // Taken before custom names are appended, because this length is the border between tables and
    // custom queries.
    tableCount_ = static_cast<int32_t>(queries_.size());
}

bool SelDbEdit::FormShow() {
    if (!FMdatabase) return false;
    if (!setsqlconnect()) {
        if (host_.tell) host_.tell(Tr("Datebase Connect fail!"));
        return false;
    }
    gettablelist();
    // A table file that is missing or unreadable is started afresh, as for a new element.
    if (ed_mode == TableEditMode::Edit && readdbfile()) {
        for (const std::string& entry : tablelist->Table_Customsqllist)
            queries_.push_back(CustomEntryName(entry));
        int32_t select = -1;
        // A negative id means a table was chosen, which is found by its query text. Otherwise the
        // id counts from the first custom row: with 3 tables, id 1 is row 4. An id past the list
        // leaves select at -1.
        if (tablelist->Table_CustomSqlId < 0) {
            for (int32_t i = 0; i < tableCount_; ++i)
                if (queries_[static_cast<size_t>(i)] == tablelist->Table_sql) select = i;
        } else if (tablelist->Table_CustomSqlId <
                   static_cast<int32_t>(tablelist->Table_Customsqllist.size())) {
            select = tableCount_ + tablelist->Table_CustomSqlId;
        }
        // A query found again is marked directly, since Cmb_tablelistChange would replace the
        // columns just read from the file with default ones. If the saved query is gone, those
        // columns no longer apply and row 0 is chosen the full way.
        if (select >= 0)
            selectedQuery_ = select;
        else if (!queries_.empty())
            Cmb_tablelistChange(0);
    } else {
        newdbfile();
    }
    if (!FontInstalled(tablelist->Table_header_Font_name)) tablelist->Table_header_Font_name = "tahoma";
    SelectColumn(cloumnlist.empty() ? -1 : 0);
    updatedbjson();
    return true;
}

bool SelDbEdit::readdbfile() {
    std::ifstream in(db_FileName, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    try {
        kav::model::OdbfContent content = kav::model::ReadOdbfDocument(text.str());
        // Nothing is assigned until the document is parsed and has both parts, so a failure leaves
        // the current settings alone and FormShow falls back to newdbfile.
        if (!content.hasColumns || !content.table) return false;
        cloumnlist = std::move(content.columns);
        tablelist.emplace(std::move(*content.table));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void SelDbEdit::newdbfile() {
    tablelist.emplace();
    const kav::model::TableConnectionSettings s = ElementConnection();
    tablelist->Table_connect_ProviderName = s.providerName;
    tablelist->Table_connect_Server = s.server;
    tablelist->Table_connect_Username = s.username;
    tablelist->Table_connect_Password = s.password;
    tablelist->Table_connect_Database = s.database;
    tablelist->Table_connect_Port = s.port;
    cloumnlist.clear();
    tablelist->Table_CustomSqlId = -1;
    // queries_ holds tables alone at this point, so row 0 is the first table. A database without
    // tables ends with no columns.
    if (queries_.empty()) return;
    selectedQuery_ = 0;
    tablelist->Table_sql = queries_[0];
    setsqlstring(tablelist->Table_sql);
}

// Makes one column per result field, numbered from 0 in result order. The old columns go before
// the fields are asked for, so a failing query leaves none, while an empty query leaves them as
// they are.
void SelDbEdit::setsqlstring(const std::string& query) {
    if (query.empty()) return;
    cloumnlist.clear();
    std::vector<kav::model::ResultField> fields;
    if (!FConnection.Fields(query, fields)) return;  // no columns, no message
    for (size_t i = 0; i < fields.size(); ++i) {
        Tcloumn_property column(fields[i].name, static_cast<int32_t>(i));
        column.cloumn_Fieldtype = fields[i].fieldType;
        column.cloumn_jsontype = fields[i].jsonType;
        column.cloumn_show = true;
        cloumnlist.push_back(std::move(column));
    }
}

void SelDbEdit::Cmb_tablelistChange(int32_t index) {
    if (!tablelist || index < 0 || index >= static_cast<int32_t>(queries_.size())) return;
    selectedQuery_ = index;
    if (index < tableCount_) {
        tablelist->Table_CustomSqlId = -1;
        tablelist->Table_sql = queries_[static_cast<size_t>(index)];
    } else {
        // With 3 tables, row 4 gives id 1. The row itself holds just the custom name, so the query
        // text comes from the table's own list.
        tablelist->Table_CustomSqlId = index - tableCount_;
        tablelist->Table_sql =
            CustomEntryQuery(tablelist->Table_Customsqllist[static_cast<size_t>(index - tableCount_)]);
    }
    setsqlstring(tablelist->Table_sql);
    SelectColumn(cloumnlist.empty() ? -1 : 0);
}

Tcloumn_property SelDbEdit::NoColumn() {
    Tcloumn_property none("", 0);
    none.cloumn_background_Oddrow = 0;
    none.cloumn_background_evenrow = 0;
    none.cloumn_font_Oddrow = 0xFFFFFF;
    none.cloumn_font_evenrow = 0xFFFFFF;
    none.cloumn_font_name = "Tahoma";
    none.cloumn_font_size = 10;
    none.cloumn_alignment = 0;
    none.cloumn_width = 0;
    return none;
}

// An index out of range clears the selection. A font that is not installed is replaced in the
// column itself, so the substitute is what later gets saved.
void SelDbEdit::SelectColumn(int32_t index) {
    selid_ = index >= 0 && index < static_cast<int32_t>(cloumnlist.size()) ? index : -1;
    if (selid_ < 0) return;
    Tcloumn_property& column = cloumnlist[static_cast<size_t>(selid_)];
    if (!FontInstalled(column.cloumn_font_name)) column.cloumn_font_name = "Tahoma";
}

void SelDbEdit::CheckColumn(int32_t index, bool shown) {
    if (index >= 0 && index < static_cast<int32_t>(cloumnlist.size()))
        cloumnlist[static_cast<size_t>(index)].cloumn_show = shown;
}

// For columns a (0) and b (1), moving b up gives b (0) and a (1): whole records are swapped, then
// the two cloumn_index values are swapped back.
void SelDbEdit::MoveUP(int32_t index) {
    if (index <= 0 || index >= static_cast<int32_t>(cloumnlist.size())) return;
    auto& a = cloumnlist[static_cast<size_t>(index - 1)];
    auto& b = cloumnlist[static_cast<size_t>(index)];
    std::swap(a, b);
    std::swap(a.cloumn_index, b.cloumn_index);  // the settings move, the positions stay
    SelectColumn(index - 1);
}

void SelDbEdit::MoveDown(int32_t index) {
    if (index < 0 || index + 1 >= static_cast<int32_t>(cloumnlist.size())) return;
    MoveUP(index + 1);
    // MoveUP leaves the selection on the neighbour, so it is put back on the moved column: for
    // index 0, MoveUP(1) selects 0 and this selects 1.
    SelectColumn(index + 1);
}

void SelDbEdit::EditColumn(const std::function<void(Tcloumn_property&)>& change) {
    if (selid_ >= 0 && selid_ < static_cast<int32_t>(cloumnlist.size()))
        change(cloumnlist[static_cast<size_t>(selid_)]);
}

bool SelDbEdit::SetColumnFontSize(const std::string& text) {
    const auto size = NumberOf(text);
    if (!size) return false;
    EditColumn([&](Tcloumn_property& c) { c.cloumn_font_size = *size; });
    return true;
}

bool SelDbEdit::SetHeaderFontSize(const std::string& text) {
    const auto size = NumberOf(text);
    if (!size || !tablelist) return false;
    tablelist->Table_header_Font_size = *size;
    return true;
}

std::string SelDbEdit::createdbjson() {
    return kav::model::WriteOdbfDocument(*tablelist, cloumnlist);
}

void SelDbEdit::updatedbjson() {
    if (!tablelist || !FMdatabase) return;
    const std::string text = createdbjson();
    fdatabaseshow.TableFilename = db_FileName;
    fdatabaseshow.TableAreaW = FMdatabase->Width();
    fdatabaseshow.TableAreaH = FMdatabase->Height();
    fdatabaseshow.TablePosition = FMdatabase->FPosition;
    fdatabaseshow.readdbjsonstream(text);
    fdatabaseshow.gettabledata();
    // An element without width or height would give a null QImage that cannot be painted on, hence
    // the minimum of 1 by 1.
    QImage bitmap(std::max(1, FMdatabase->Width()), std::max(1, FMdatabase->Height()), QImage::Format_RGB888);
    bitmap.fill(Qt::black);
    {
        // The inner block ends the painter before bitmap is moved away; a painter must not outlive
        // the image it draws on.
        QPainter painter(&bitmap);
        painter.drawImage(0, 0, fdatabaseshow.drawTable(1));
    }
    if (host_.previewBitmap) host_.previewBitmap(ed_element_index, std::move(bitmap));
}

void SelDbEdit::savedbfile() {
    if (!tablelist) return;
    std::error_code error;
    std::filesystem::create_directories(db_FileName.parent_path(), error);
    kav::model::SaveOdbfFile(db_FileName, *tablelist, cloumnlist);
}

void SelDbEdit::SaveClick() {
    savedbfile();
}

// Also runs after SaveClick, where the file is normally present and is not written twice. Closing
// a new element without saving still leaves a file behind, while an existing file keeps its
// contents.
void SelDbEdit::FormClose() {
    std::error_code error;
    if (!std::filesystem::exists(db_FileName, error)) savedbfile();
    FConnection.Close();
}

// Looks for names made of the translated base, a dash and 1 to 4 digits. With Manual-1 and
// Manual-3 in the list the result is 2. rfind lets the base itself contain a dash, and the limit
// of 4 digits keeps stoi within range, so Manual-12345 is passed over.
int32_t SelDbEdit::getmanulsqlid() const {
    if (!tablelist) return 1;
    const std::string base = Tr("Manual");
    std::vector<int32_t> used;
    for (const std::string& entry : tablelist->Table_Customsqllist) {
        const std::string name = CustomEntryName(entry);
        const auto dash = name.rfind('-');
        if (dash == std::string::npos || name.substr(0, dash) != base) continue;
        const std::string digits = name.substr(dash + 1);
        if (digits.empty() || digits.size() > 4 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        used.push_back(std::stoi(digits));
    }
    for (int32_t n = 1; n < 9999; ++n)
        if (std::find(used.begin(), used.end(), n) == used.end()) return n;
    return 9999;
}

void SelDbEdit::CustomAdd() {
    if (!tablelist || !host_.customSql) return;
    CustomSqlRequest request;
    request.Customname = Tr("Manual") + "-" + std::to_string(getmanulsqlid());
    request.feditindex = -1;
    request.connection = ElementConnection();
    // Points into tablelist, which therefore must not be emplaced again while the dialog is open.
    request.FselTable = &*tablelist;
    const size_t before = tablelist->Table_Customsqllist.size();
    host_.customSql(request);
    if (tablelist->Table_Customsqllist.size() != before + 1) return;
    queries_.push_back(CustomEntryName(tablelist->Table_Customsqllist.back()));
    Cmb_tablelistChange(static_cast<int32_t>(queries_.size()) - 1);
}

void SelDbEdit::CustomEdit() {
    if (!tablelist || !host_.customSql || !CustomEditEnabled()) return;
    const int32_t custom = selectedQuery_ - tableCount_;
    auto& list = tablelist->Table_Customsqllist;
    if (custom >= static_cast<int32_t>(list.size())) return;
    CustomSqlRequest request;
    request.Customname = CustomEntryName(list[static_cast<size_t>(custom)]);
    request.sql = CustomEntryQuery(list[static_cast<size_t>(custom)]);
    request.feditindex = custom;
    request.connection = ElementConnection();
    request.FselTable = &*tablelist;
    const size_t before = list.size();
    host_.customSql(request);
    // The list's length tells the outcome: unchanged means the entry is still there, perhaps
    // renamed or rewritten, and one less means it was deleted.
    if (list.size() == before) {
        queries_[static_cast<size_t>(selectedQuery_)] = CustomEntryName(list[static_cast<size_t>(custom)]);
        Cmb_tablelistChange(selectedQuery_);
    } else if (list.size() + 1 == before) {
        const int32_t removed = selectedQuery_;
        queries_.erase(queries_.begin() + removed);
        selectedQuery_ = -1;
        tablelist->Table_CustomSqlId = -1;
        // The row above takes over: with 3 tables and custom queries in rows 3 and 4, deleting row
        // 4 selects row 3, and deleting row 3 selects the last table.
        if (removed > 0) Cmb_tablelistChange(removed - 1);
    }
}

}  // namespace kav::editors::database

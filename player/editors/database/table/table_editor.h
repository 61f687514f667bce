#pragma once
// TfrmSelDbEdit's logic ("Database table settings"): which query feeds a database element (one of
// the database's tables or a named custom query), which result columns it shows in which order and
// style, how the grid and header look, the element's ".odbf" table file, and the preview of the
// first page handed to the edit canvas. The form (table_editor_form.h) shows the state and forwards
// the operator's input.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "player/model/databasetable/table_connection.h"
#include "player/model/databasetable/table_settings.h"
#include "player/model/databasetable/table_source.h"

namespace kav::model {
class TMDatabase;
}

namespace kav::editors::database {

enum class TableEditMode : int32_t { New = 0, Edit = 1 };

// What the editor asks of the custom query dialog for one use.
struct CustomSqlRequest {
    std::string Customname;
    std::string sql;
    int32_t feditindex = -1;
    kav::model::TableConnectionSettings connection;
    kav::model::Ttable_property* FselTable = nullptr;
};

struct SelDbEditHost {
    std::function<void(const std::string&)> tell;
    // WM_PREVIEW_BITMAP: the area index and a 24-bit picture of the element's size.
    std::function<void(int32_t, QImage)> previewBitmap;
    // Shows the custom query dialog modally; it changes the request's table settings only.
    std::function<void(CustomSqlRequest&)> customSql;
    // Whether a font family is installed (all are when unset).
    std::function<bool(const std::string&)> fontInstalled;
    std::function<std::string(const std::string&)> translate;
    kav::model::TableConnectionLimits limits;
};

// The text of the query that reads a whole table, its name quoted for the provider's SQL.
std::string TableQueryText(const std::string& providerName, const std::string& table);

class SelDbEdit {
  public:
    explicit SelDbEdit(SelDbEditHost host);

    // --- Inputs, set before FormShow (UI thread)
    TableEditMode ed_mode = TableEditMode::New;
    kav::model::TMDatabase* FMdatabase = nullptr;  // not owned
    std::filesystem::path db_FileName;
    int32_t ed_element_index = 0;
    // The receiver of the preview (the edit renderer's play window).
    void SetPreviewReceiver(std::function<void(int32_t, QImage)> receiver) {
        host_.previewBitmap = std::move(receiver);
    }

    // Connects, fills the query list, reads or makes the settings, selects the first column and
    // sends the preview. False when the database cannot be opened (the editor does not open).
    bool FormShow();

    // The query list: the tables' queries, then the custom names.
    const std::vector<std::string>& Queries() const { return queries_; }
    int32_t TableCount() const { return tableCount_; }
    int32_t SelectedQuery() const { return selectedQuery_; }
    // Choosing an entry rebuilds the columns with default styles, also for the entry already chosen.
    void Cmb_tablelistChange(int32_t index);

    // The columns in display order and the selected one (-1 none).
    const std::vector<kav::model::Tcloumn_property>& Columns() const { return cloumnlist; }
    int32_t selid() const { return selid_; }
    void SelectColumn(int32_t index);
    void CheckColumn(int32_t index, bool shown);
    // Exchange the column's settings with its neighbour's; the selection follows. Nothing at the ends.
    void MoveUP(int32_t index);
    void MoveDown(int32_t index);
    // Changes the selected column; nothing without a selection.
    void EditColumn(const std::function<void(kav::model::Tcloumn_property&)>& change);
    // A typed size; false (and nothing changes) when it is not a number.
    bool SetColumnFontSize(const std::string& text);
    bool SetHeaderFontSize(const std::string& text);
    // The column controls' values with nothing selected.
    static kav::model::Tcloumn_property NoColumn();

    // The table settings; the table controls change them directly.
    kav::model::Ttable_property& Table() { return *tablelist; }

    // "Preview": the settings drawn into page 1 and sent.
    void updatedbjson();
    // The document as saving writes it.
    std::string createdbjson();
    void savedbfile();
    // "Save" (saves, the form closes) and any other close (saves only a file that does not exist yet).
    void SaveClick();
    void FormClose();

    // The custom query menu.
    bool CustomEditEnabled() const { return selectedQuery_ >= tableCount_; }
    void CustomAdd();
    void CustomEdit();
    // The smallest free number of the default name "Manual-N".
    int32_t getmanulsqlid() const;

  private:
    std::string Tr(const std::string& text) const;
    bool FontInstalled(const std::string& family) const;
    bool setsqlconnect();
    void gettablelist();
    bool readdbfile();
    void newdbfile();
    void setsqlstring(const std::string& query);
    void SelectAndBuild(int32_t index);
    void RefreshColumnSelection();
    kav::model::TableConnectionSettings ElementConnection() const;

    // --- UI thread only
    SelDbEditHost host_;
    kav::model::TableConnection FConnection;
    std::optional<kav::model::Ttable_property> tablelist;
    std::vector<kav::model::Tcloumn_property> cloumnlist;
    std::vector<std::string> queries_;
    int32_t tableCount_ = 0;
    int32_t selectedQuery_ = -1;
    int32_t selid_ = -1;
    kav::model::TvDatabase fdatabaseshow;
};

}  // namespace kav::editors::database

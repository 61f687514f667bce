#pragma once
// TfrmSelDbType's logic ("Select Database Type"): the kind of database with its field layout, the
// source browser, the server's database list, the input check and the connection test, and the
// settings written into the new database element when the test connects. The form
// (sel_db_type_form.h) shows View() and forwards the operator's input.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "player/editors/database/connection/db_kinds.h"
#include "player/model/databasetable/table_connection.h"

namespace kav::model {
class TMDatabase;
}

namespace kav::editors::database {

struct SelDbTypeHost {
    // A message box with the translated text.
    std::function<void(const std::string&)> tell;
    // The open dialog (caption, filter) and the folder browser (title); nothing when cancelled.
    std::function<std::optional<std::string>(const std::string&, const std::string&)> chooseFile;
    std::function<std::optional<std::string>(const std::string&)> chooseFolder;
    std::function<std::string(const std::string&)> translate;
    // Time limits of the test and listing connections.
    kav::model::TableConnectionLimits limits;
};

// Everything the form shows.
struct SelDbTypeView {
    int32_t kind = 0;
    std::string source;
    std::string user;
    std::string password;
    std::string server;
    int32_t port = 0;
    std::string database;
    std::vector<std::string> databases;  // the database combo's items
    bool sourceVisible = true;
    std::string sourceLabel;
    std::string browseHint;
    bool loginEnabled = true;
    bool serverEnabled = false;
    bool portEnabled = false;
    bool databaseVisible = false;
    bool databaseEnabled = false;
};

// How "Next Step" ended.
enum class NextStep { StayOpen, Connected, Failed };

class SelDbType {
  public:
    static constexpr int32_t kMaxPort = 99999;

    explicit SelDbType(SelDbTypeHost host);

    // --- UI thread. The element that receives the settings (not owned); set before FormShow.
    kav::model::TMDatabase* seldatabase = nullptr;

    // On show: "Access" with its layout.
    void FormShow();
    const SelDbTypeView& View() const { return view_; }

    // The operator's edits.
    void cmb_DBstyleChange(int32_t index);
    void SetSource(std::string text) { view_.source = std::move(text); }
    void SetUser(std::string text) { view_.user = std::move(text); }
    void SetPassword(std::string text) { view_.password = std::move(text); }
    void SetServer(std::string text) { view_.server = std::move(text); }
    void SetPort(int32_t port);
    void SetDatabase(std::string text) { view_.database = std::move(text); }

    // "....." browses for the source of the file kinds.
    void BitBtn1Click();
    // Opening the database drop-down lists the server's databases.
    void cmb_dbnameDropDown();
    // The connection test for kind `style`.
    bool connectdb(int32_t style);
    // "Next Step": the input check, the test, the element's settings. The dialog closes unless the
    // result is StayOpen.
    NextStep Button1Click();
    // "Cancel".
    void Button2Click();

  private:
    std::string Tr(const std::string& text) const;
    // The database the dialog stores and tests for `kind`: the source for the file kinds, the
    // database name for SQL Server and MySQL, nothing for Oracle.
    std::string DatabaseFor(const DbKindLayout& kind) const;
    bool InputValid() const;
    kav::model::TableConnectionSettings Settings(const DbKindLayout& kind, std::string database) const;

    // --- UI thread only
    SelDbTypeHost host_;
    SelDbTypeView view_;
};

}  // namespace kav::editors::database

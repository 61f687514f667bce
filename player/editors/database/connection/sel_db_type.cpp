/*
 * Runs the logic of the database connection dialog on a plain view_ struct, reaching file
 * choosers, messages and translation through host callbacks. Choosing a kind applies its row of
 * the layout table, and the remaining handlers read view_.kind to decide which fields count.
 * Button1Click checks the input, tries the connection and copies the settings into seldatabase if
 * that succeeds.
 */
#include "player/editors/database/connection/sel_db_type.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "player/model/database/database_element.h"

namespace kav::editors::database {

SelDbType::SelDbType(SelDbTypeHost host) : host_(std::move(host)) {}

// Without a translate callback the text is returned as it is.
std::string SelDbType::Tr(const std::string& text) const {
    return host_.translate ? host_.translate(text) : text;
}

void SelDbType::FormShow() {
    cmb_DBstyleChange(static_cast<int32_t>(DbKind::Access));
}

// Resets user and server to the kind's defaults, so MySQL starts with "root" and "localhost". The
// password is cleared for file and folder kinds and kept for the server kinds. Source, port and
// chosen database are left alone. view_.kind takes the clamped value, which makes it a valid index
// later.
void SelDbType::cmb_DBstyleChange(int32_t index) {
    const DbKindLayout& kind = LayoutOf(index);
    view_.kind = static_cast<int32_t>(kind.kind);
    view_.sourceVisible = kind.source != SourceKind::None;
    view_.sourceLabel = kind.sourceLabel ? Tr(kind.sourceLabel) : std::string();
    view_.browseHint = kind.browseHint ? Tr(kind.browseHint) : std::string();
    view_.loginEnabled = kind.loginEnabled;
    view_.user = kind.defaultUser ? kind.defaultUser : "";
    if (!kind.keepPassword) view_.password.clear();
    view_.serverEnabled = kind.serverEnabled;
    view_.server = kind.defaultServer ? kind.defaultServer : "";
    view_.portEnabled = kind.portEnabled;
    view_.databaseVisible = kind.databaseVisible;
    view_.databaseEnabled = kind.databaseEnabled;
}

void SelDbType::SetPort(int32_t port) {
    view_.port = std::clamp(port, 0, kMaxPort);
}

// A cancelled chooser returns no value and the current source stays. Kinds without a source field
// fall through both branches.
void SelDbType::BitBtn1Click() {
    const DbKindLayout& kind = LayoutOf(view_.kind);
    if (kind.source == SourceKind::File) {
        const bool access = kind.kind == DbKind::Access;
        const std::string filter = access ? Tr("Access File") + "(mdb,accdb)| *.mdb;*.accdb"
                                          : Tr("Sqlite File") + "(db,sqlite)| *.db;*.sqlite";
        if (!host_.chooseFile) return;
        if (auto file = host_.chooseFile(Tr(kind.browseHint), filter)) view_.source = *file;
    } else if (kind.source == SourceKind::Folder) {
        if (!host_.chooseFolder) return;
        if (auto folder = host_.chooseFolder(Tr(kind.browseHint)))
            view_.source = WithTrailingSeparator(*folder);
    }
}

// The database is passed in because the callers differ: listing connects without one, while
// connectdb uses the one that fits the kind.
kav::model::TableConnectionSettings SelDbType::Settings(const DbKindLayout& kind,
                                                        std::string database) const {
    kav::model::TableConnectionSettings s;
    s.providerName = kind.name;
    s.server = view_.server;
    s.username = view_.user;
    s.password = view_.password;
    s.database = std::move(database);
    s.port = view_.port;
    return s;
}

void SelDbType::cmb_dbnameDropDown() {
    const DbKindLayout& kind = LayoutOf(view_.kind);
    kav::model::TableConnectionSettings s = Settings(kind, "");
    // A port left over from another kind is not passed on when this kind has no port field.
    if (!kind.portEnabled) s.port = 0;
    kav::model::TableConnection connection({}, host_.limits);
    if (!connection.Open(s)) {
        if (host_.tell) host_.tell(Tr("Datebase Connect fail!"));
        return;  // the combo keeps its items
    }
    view_.databases = connection.Databases();
}

// File and folder kinds use the path in the source field as their database, server kinds the
// chosen name. Oracle has none here.
std::string SelDbType::DatabaseFor(const DbKindLayout& kind) const {
    switch (kind.kind) {
        case DbKind::Access:
        case DbKind::SQLite:
        case DbKind::DBF:
            return view_.source;
        case DbKind::SqlServer:
        case DbKind::MySQL:
            return view_.database;
        case DbKind::Oracle:
            return {};
    }
    return {};
}

// Just a trial: the connection is closed again whether or not it opened, and the result is kept
// from before the close. A failure is reported here, so callers needn't show a message of their
// own.
bool SelDbType::connectdb(int32_t style) {
    const DbKindLayout& kind = LayoutOf(style);
    kav::model::TableConnection connection({}, host_.limits);
    const bool connected = connection.Open(Settings(kind, DatabaseFor(kind)));
    connection.Close();
    if (!connected && host_.tell) host_.tell(Tr("Datebase Connect fail!"));
    return connected;
}

bool SelDbType::InputValid() const {
    // With an error code, the file checks return false on a file system error, such as a denied
    // folder, where the other overloads would throw.
    std::error_code error;
    switch (LayoutOf(view_.kind).kind) {
        case DbKind::Access:
        case DbKind::SQLite:
            return !view_.source.empty() && std::filesystem::is_regular_file(view_.source, error);
        case DbKind::SqlServer:
        case DbKind::MySQL:
            return !view_.database.empty();
        case DbKind::DBF:
            return !view_.source.empty() && std::filesystem::is_directory(view_.source, error);
        case DbKind::Oracle:
            return true;
    }
    return false;
}

NextStep SelDbType::Button1Click() {
    if (!InputValid()) {
        if (host_.tell) host_.tell(Tr("The database information is incorrect!"));
        return NextStep::StayOpen;
    }
    const DbKindLayout& kind = LayoutOf(view_.kind);
    const bool connected = connectdb(view_.kind);
    // Without an element the button still tests the connection and returns the result.
    if (seldatabase) {
        if (connected) {
            kav::model::TMDatabase& e = *seldatabase;
            e.FProviderName = kind.name;
            e.FServer = view_.server;
            e.FUsername = view_.user;
            e.FPassword = view_.password;  // sealed when the project or table file is written
            // Oracle has no database name, so the element's earlier value is left in place.
            if (kind.kind != DbKind::Oracle) e.FDatabase = DatabaseFor(kind);
            e.FPort = view_.port;
        }
        // Set on failure too, while the element's other connection fields then keep their previous
        // values.
        seldatabase->FFirstConnect = connected;
    }
    return connected ? NextStep::Connected : NextStep::Failed;
}

// Clears the connected mark and leaves the element's stored settings untouched.
void SelDbType::Button2Click() {
    if (seldatabase) seldatabase->FFirstConnect = false;
}

}  // namespace kav::editors::database

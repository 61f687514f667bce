#pragma once
// TvDatabase: a database-table element's settings turned into table pages. It reads the element's
// ".odbf" document, opens the connection, runs the SQL text into a row store held in memory, works out
// how many rows fit into the area and how many pages they need, and draws any page into an area-sized
// picture: grid lines, the optional header with the column titles, cell backgrounds in odd and even
// row colours and the cell texts. Pure black is the transparent colour of the pages.
//
// One thread uses an object at a time; the connection belongs to the thread that read the settings.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include <nlohmann/json.hpp>

#include "player/model/databasetable/table_connection.h"
#include "player/model/databasetable/table_geometry.h"
#include "player/model/databasetable/table_settings.h"

namespace kav::model {

class TvDatabase {
  public:
    using LogLine = std::function<void(std::string_view)>;

    // `keyFile` opens stored passwords (the program folder's key by default).
    explicit TvDatabase(LogLine log = {}, std::optional<std::filesystem::path> keyFile = std::nullopt,
                        TableConnectionLimits limits = {});
    ~TvDatabase();
    TvDatabase(const TvDatabase&) = delete;
    TvDatabase& operator=(const TvDatabase&) = delete;

    // Reads the document of TableFilename (or `text`) and sets up connection and pages. A document
    // without "CloumnList" changes nothing. Throws for a file that is not JSON.
    void readdbfile();
    void readdbjsonstream(const std::string& text);
    // The play side's query: runs the SQL text whenever connected, then closes the connection.
    void gettabledataPlay();
    // The dialogs' query: runs the SQL text only when it changed since the previous read.
    void gettabledata();
    // Page `pageid` (from 1) in an area-sized picture; valid until the next call.
    const QImage& drawTable(int32_t pageid);

    // Published properties.
    std::filesystem::path TableFilename;
    int32_t TableAreaW = 0;
    int32_t TableAreaH = 0;
    int32_t TablePosition = 1;
    bool TableinitConnect = false;
    int32_t TablePageCount() const { return fpagecounts; }
    int32_t TablePageWidth() const { return geometry_.pageWidth; }
    int32_t TablePageHeight() const { return geometry_.pageHeight; }

    // Read-only views, for the preview and tests.
    int32_t RowCount() const { return fpagerows; }
    int32_t RowsPerPage() const { return geometry_.rowsPerPage; }
    const TableGeometry& Geometry() const { return geometry_; }
    const nlohmann::ordered_json& Rows() const { return rows_; }
    const std::vector<Tcloumn_property>& Columns() const { return fcloumnlist; }
    const std::optional<Ttable_property>& Table() const { return ftablelist; }
    // How many queries ran (successful or not).
    int32_t QueryCount() const { return queryCount_; }

  private:
    void ReadDocument(const std::string& text);
    void initpage();
    bool setconnect();
    // Steps 2 to 4 of a query: a new row store built aside, taken only when the whole query succeeded.
    bool RunQuery();
    void drawbackbmp();
    TableLayout Layout() const;
    std::vector<const Tcloumn_property*> ShownColumns() const;

    LogLine log_;
    std::optional<std::filesystem::path> keyFile_;
    TableConnection FConnection;

    // The settings of the last read.
    std::vector<Tcloumn_property> fcloumnlist;
    std::optional<Ttable_property> ftablelist;
    std::string fsqlstr;
    bool fdatachange = false;
    bool fshowheader = true;
    int32_t fHeaderHeight = 0, fRowHeight = 0, fGridline_Color = 0, fGridline_Hwidth = 0,
            fGridline_Vwidth = 0;

    // Pages.
    TableGeometry geometry_;
    int32_t fpagecounts = 0;
    int32_t fpagerows = 0;
    nlohmann::ordered_json rows_ = nlohmann::ordered_json::array();
    int32_t queryCount_ = 0;
    QImage Fbackbmp;
    QImage Fpagebmp;
};

}  // namespace kav::model

class QPainter;
class QRect;
class QString;

namespace kav::model {

// Draws `text` into `rect` of `painter`'s picture: word-wrapped, centred down when lower than the
// rectangle (else from its top and cut at its bottom), aligned 0 left, 1 centre, 2 right; any other
// alignment draws nothing.
void drawcelltext(QPainter& painter, const QRect& rect, const QString& text, int32_t alignment);

}  // namespace kav::model

/*
 * Shows the result of an SQL query as pages of a drawn table. ReadDocument takes over columns and
 * settings, and initpage then opens the connection, works out the page geometry and draws the
 * background with grid and header. gettabledata or gettabledataPlay fetches the rows into rows_
 * and sets the page count, and drawTable paints one page from those rows without using the
 * connection. The order is therefore read, fetch, draw; when no connection could be opened,
 * TableinitConnect is false and the result is one black page.
 */
#include "player/model/databasetable/table_source.h"

#include <fstream>
#include <sstream>

#include <QFont>
#include <QPainter>

#include "player/model/databasetable/table_values.h"

namespace kav::model {

namespace {

// The lowest byte is red, then green, then blue: 255 is pure red and 16777215 is white. The top
// byte is ignored, and the unsigned cast keeps the shifts plain for negative values.
QColor GdiColor(int32_t c) {
    const auto v = static_cast<uint32_t>(c);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

QFont CellFont(const std::string& face, int32_t points, bool bold, bool italic, bool underline) {
    QFont font(QString::fromStdString(face));
    // Converts points to pixels at 96 dots per inch, with 36 added to round: 10 points give 996 /
    // 72 = 13 pixels. A size of 0, as a missing key reads, would give 0, which Qt does not accept,
    // hence the minimum of 1.
    font.setPixelSize(std::max(1, (points * 96 + 36) / 72));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // Keyed pictures: no blended edge pixels around the letters.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Each side is at least 1 because a QImage with a zero side is null and cannot be painted on. The
// fill is needed, as a new QImage has undefined content.
QImage BlackPicture(int32_t w, int32_t h) {
    QImage image(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    image.fill(0xFF000000u);
    return image;
}

// The picture with its pure black pixels made transparent.
QImage KeyBlackOut(const QImage& source) {
    // Works on a converted copy with an alpha channel, so `source` is unchanged. Only exact black
    // is the key: a pixel of 0x010101 stays opaque, while letters in colour 0 vanish with the
    // background.
    QImage keyed = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == 0) line[x] = 0;
    }
    return keyed;
}

// Opened in binary so that the bytes arrive unchanged. An empty file gives an empty text, which
// ReadOdbfDocument refuses by throwing.
std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Draws wrapped text centred vertically in `rect`, aligned left (0), centre (1) or right (2); with
// another value it draws nothing.
void drawcelltext(QPainter& painter, const QRect& rect, const QString& text, int32_t alignment) {
    Qt::Alignment align;
    switch (alignment) {
        case 0:
            align = Qt::AlignLeft;
            break;
        case 1:
            align = Qt::AlignHCenter;
            break;
        case 2:
            align = Qt::AlignRight;
            break;
        default:
            return;
    }
    const int flags = Qt::TextWordWrap | Qt::AlignTop;
    // Measured in a very tall box to get the full wrapped height. Only the height is used, so the
    // horizontal alignment given here does not matter.
    const QRect measured = painter.boundingRect(QRect(rect.left(), rect.top(), rect.width(), 100000),
                                                flags | Qt::AlignHCenter, text);
    QRect target = rect;
    // Text 16 high in a cell 22 high moves down by 3. Text taller than the cell keeps its top at
    // the cell's top, and the clip cuts off the rest.
    if (measured.height() < rect.height()) target.translate(0, (rect.height() - measured.height()) / 2);
    // Saving and restoring keeps this cell's clip from applying to whatever the painter draws
    // next.
    painter.save();
    painter.setClipRect(rect);
    const QRect drawn = painter.boundingRect(target, flags | static_cast<int>(align), text);
    painter.fillRect(drawn.intersected(rect), Qt::black);  // text on an opaque black background
    painter.drawText(target, flags | static_cast<int>(align), text);
    painter.restore();
}

TvDatabase::TvDatabase(LogLine log, std::optional<std::filesystem::path> keyFile,
                       TableConnectionLimits limits)
    : log_(log), keyFile_(std::move(keyFile)), FConnection(std::move(log), limits) {
    // One black pixel each, so both pictures are valid images before the first document is read.
    Fbackbmp = BlackPicture(1, 1);
    Fpagebmp = BlackPicture(1, 1);
}

TvDatabase::~TvDatabase() = default;

void TvDatabase::readdbfile() {
    ReadDocument(ReadWholeFile(TableFilename));
}

void TvDatabase::readdbjsonstream(const std::string& text) {
    ReadDocument(text);
}

// Without a column list the previous table stays as it was and no new connection is tried. With
// columns but no table settings, the earlier SQL text and layout remain in use.
void TvDatabase::ReadDocument(const std::string& text) {
    OdbfContent content = ReadOdbfDocument(text, keyFile_);
    if (!content.hasColumns) return;
    fcloumnlist = std::move(content.columns);
    if (content.table) {
        const Ttable_property& t = *content.table;
        // Must be compared before fsqlstr is overwritten; gettabledata uses the flag to decide
        // whether to query.
        fdatachange = t.Table_sql != fsqlstr;
        fsqlstr = t.Table_sql;
        fshowheader = t.Table_Showheader;
        fHeaderHeight = t.Table_HeaderHeight;
        fRowHeight = t.Table_RowHeight;
        fGridline_Color = t.Table_Gridline_Color;
        fGridline_Hwidth = t.Table_Gridline_Hwidth;
        fGridline_Vwidth = t.Table_Gridline_Vwidth;
        // Moved last, because `t` refers into content.table.
        ftablelist = std::move(content.table);
    }
    initpage();
}

TableLayout TvDatabase::Layout() const {
    TableLayout l;
    l.areaWidth = TableAreaW;
    l.areaHeight = TableAreaH;
    l.headerHeight = fHeaderHeight;
    l.rowHeight = fRowHeight;
    // Negative grid widths count as no grid, so cells never overlap through a negative gap.
    l.hgrid = std::max(0, fGridline_Hwidth);
    l.vgrid = std::max(0, fGridline_Vwidth);
    l.showHeader = fshowheader;
    return l;
}

// The pointers reach into fcloumnlist, so they must not be kept once ReadDocument replaces that
// list.
std::vector<const Tcloumn_property*> TvDatabase::ShownColumns() const {
    std::vector<const Tcloumn_property*> shown;
    for (const auto& c : fcloumnlist)
        if (c.cloumn_show) shown.push_back(&c);
    return shown;
}

bool TvDatabase::setconnect() {
    if (!ftablelist) return false;  // nothing to connect with
    TableConnectionSettings s;
    s.providerName = ftablelist->Table_connect_ProviderName;
    s.server = ftablelist->Table_connect_Server;
    s.username = ftablelist->Table_connect_Username;
    s.password = ftablelist->Table_connect_Password;
    s.database = ftablelist->Table_connect_Database;
    s.port = ftablelist->Table_connect_Port;
    return FConnection.Open(s);
}

void TvDatabase::initpage() {
    TableinitConnect = setconnect();
    if (TableinitConnect) {
        std::vector<int32_t> widths;
        for (const auto* c : ShownColumns())
            widths.push_back(c->cloumn_width);
        // The geometry has to be set before drawbackbmp, which takes the page size and row count
        // from it.
        geometry_ = ComputeTableGeometry(Layout(), widths);
        drawbackbmp();
    } else {
        geometry_ = TableGeometry{};
        geometry_.pageWidth = TableAreaW;
        geometry_.pageHeight = TableAreaH;
    }
}

bool TvDatabase::RunQuery() {
    ++queryCount_;
    std::vector<std::string> names;
    // Hidden columns are asked for too, so rows_ holds their fields as well.
    for (const auto& c : fcloumnlist)
        names.push_back(c.cloumn_ID);
    // Filled apart from rows_, so a failed query leaves the earlier rows and their count in place.
    nlohmann::ordered_json fresh = nlohmann::ordered_json::array();
    if (!FConnection.Query(fsqlstr, names, fresh)) return false;
    rows_ = std::move(fresh);
    fpagerows = static_cast<int32_t>(rows_.size());
    return true;
}

// Queries on every call, whether or not the SQL changed, and closes the connection on success and
// failure alike. After a failure the earlier page count stays.
void TvDatabase::gettabledataPlay() {
    if (!TableinitConnect) {
        fpagecounts = 1;
        return;
    }
    const bool ok = RunQuery();
    FConnection.Close();
    if (ok)
        fpagecounts = kav::model::TablePageCount(geometry_, fpagerows);
    else if (log_)
        log_("database table: the query of " + TableFilename.filename().string() + " failed");
}

void TvDatabase::gettabledata() {
    if (!TableinitConnect) {
        fpagecounts = 1;
        return;
    }
    // With unchanged SQL the rows already held are used again. The page count is still worked out
    // anew, since a new layout may fit a different number of rows on a page.
    if (fdatachange && !RunQuery()) return;
    fpagecounts = kav::model::TablePageCount(geometry_, fpagerows);
}

void TvDatabase::drawbackbmp() {
    const TableLayout l = Layout();
    const TableGeometry& g = geometry_;
    QImage page = BlackPicture(g.pageWidth, g.pageHeight);
    {
        QPainter p(&page);
        const QColor grid = GdiColor(fGridline_Color);
        const int32_t Hw = l.hgrid, Vw = l.vgrid, Hh = l.headerHeight, Rh = l.rowHeight;
        const int32_t r = g.rowsPerPage;
        if (Hw > 0) {
            p.fillRect(QRect(0, 0, g.pageWidth, Hw), grid);
            if (l.showHeader) {
                // The count r includes the header, so r lines close the header and r - 1 data
                // rows. With header 30, rows 22, grid 1 and r = 4 they lie at 31, 54, 77 and 100,
                // below the top line at 0.
                int32_t y = Hh + Hw;
                for (int32_t k = 0; k < r; ++k, y += Rh + Hw)
                    p.fillRect(QRect(0, y, g.pageWidth, Hw), grid);
            } else {
                for (int32_t k = 1; k <= r; ++k)
                    p.fillRect(QRect(0, k * (Rh + Hw), g.pageWidth, Hw), grid);
            }
        }
        const auto shown = ShownColumns();
        if (Vw > 0) {
            p.fillRect(QRect(0, 0, Vw, g.pageHeight), grid);
            int32_t x = 0;
            // Widths 60 and 40 with a grid of 1 put the lines at 0, 61 and 102, so the cells start
            // at 1 and 62, the same steps the header and data cells take.
            for (const auto* c : shown) {
                x += c->cloumn_width + Vw;
                p.fillRect(QRect(x, 0, Vw, g.pageHeight), grid);
            }
        }
        if (l.showHeader && !shown.empty() && ftablelist) {
            const Ttable_property& t = *ftablelist;
            p.setFont(CellFont(t.Table_header_Font_name, t.Table_header_Font_size, t.Table_header_Font_bold,
                               t.Table_header_Font_italic, t.Table_header_Font_underline));
            p.setPen(GdiColor(t.Table_header_Font_color));
            int32_t x = Vw;
            for (const auto* c : shown) {
                drawcelltext(p, QRect(x, Hw, c->cloumn_width, Hh), QString::fromStdString(c->cloumn_name),
                             t.Table_header_Font_align);
                x += c->cloumn_width + Vw;
            }
        }
    }
    Fbackbmp = page;
}

// `pageid` counts from 1. The returned reference is to a member that the next call paints over, so
// a caller that wants to keep the page must copy it.
const QImage& TvDatabase::drawTable(int32_t pageid) {
    Fpagebmp = BlackPicture(TableAreaW, TableAreaH);
    if (!TableinitConnect) return Fpagebmp;
    const TableLayout l = Layout();
    const TableGeometry& g = geometry_;
    // Compared with at least 1 because BlackPicture never makes a smaller image; a zero page size
    // would otherwise redraw the background on every call.
    if (Fbackbmp.width() != std::max(1, g.pageWidth) || Fbackbmp.height() != std::max(1, g.pageHeight))
        drawbackbmp();
    // Text gets its own picture because drawcelltext puts black behind the letters; KeyBlackOut
    // removes that black later so the cell colours show through.
    QImage text = BlackPicture(g.pageWidth, g.pageHeight);
    {
        QPainter back(&Fbackbmp);
        QPainter front(&text);
        const int32_t n = g.dataRowsPerPage;
        for (int32_t i = 0; i < n; ++i) {
            // With 20 data rows, row 5 of page 3 is record 2 * 20 + 5 = 45. The 64-bit product
            // cannot overflow, and a page before the first or after the last just finds no
            // records.
            const int64_t record = static_cast<int64_t>(pageid - 1) * n + i;
            const bool exists = record >= 0 && record < static_cast<int64_t>(rows_.size());
            const int32_t y = DataRowTop(l, i);
            // The first row, i = 0, counts as odd. Striping follows the place on the page, not the
            // record number, so each page starts with the odd colours.
            const bool odd = i % 2 == 0;
            int32_t x = l.vgrid;
            for (const auto* c : ShownColumns()) {
                const QRect cell(x, y, c->cloumn_width, l.rowHeight);
                // Painted straight into the kept background, even for rows without a record, so
                // colours from the previous page never remain and the grid lines stay untouched.
                back.fillRect(cell,
                              GdiColor(odd ? c->cloumn_background_Oddrow : c->cloumn_background_evenrow));
                if (exists) {
                    const auto& row = rows_[static_cast<size_t>(record)];
                    const auto it = row.find(c->cloumn_ID);
                    const std::string value = it == row.end() ? std::string() : CellText(*it);
                    if (!value.empty()) {
                        front.setFont(CellFont(c->cloumn_font_name, c->cloumn_font_size, c->cloumn_font_bold,
                                               c->cloumn_font_italic, c->cloumn_font_underline));
                        front.setPen(GdiColor(odd ? c->cloumn_font_Oddrow : c->cloumn_font_evenrow));
                        drawcelltext(front, cell, QString::fromStdString(value), c->cloumn_alignment);
                    }
                }
                x += c->cloumn_width + l.vgrid;
            }
        }
    }
    const PagePlacement at = PlacePage(l, g, TablePosition);
    {
        QPainter p(&Fpagebmp);
        // The background goes first, then the keyed text at the same place; whatever reaches
        // beyond the area is cut off by the picture's edge.
        p.drawImage(at.x, at.y, Fbackbmp);
        p.drawImage(at.x, at.y, KeyBlackOut(text));
    }
    return Fpagebmp;
}

}  // namespace kav::model

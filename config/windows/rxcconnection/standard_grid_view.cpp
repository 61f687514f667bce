/*
 * Paints the receiving-card grid straight from callbacks instead of table items. During a repaint
 * the delegate asks the look source for each cell it draws, and once the cells are done the view
 * asks the chain source for the connector lines and draws them on top. Nothing is cached here, so
 * a change in the underlying data shows only after the viewport is repainted.
 */
#include "config/windows/rxcconnection/standard_grid_view.h"

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>

namespace kav::cfgwin {
namespace {

// fromRgb ignores the alpha byte, so a plain 0xRRGGBB value comes out opaque.
QColor Rgb(std::uint32_t rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

class TCellDelegate : public QStyledItemDelegate {
  public:
    TCellDelegate(const TStandardGridView& view, QObject* parent)
        : QStyledItemDelegate(parent), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The look source gets zero-based model indexes, while the connector geometry counts cells
        // from 1.
        const TCellLook look = view_.Looks()(index.row(), index.column());
        const QRect rect = option.rect;
        painter->save();
        painter->fillRect(rect, Rgb(look.background));
        if (look.lines.empty()) {
            // An empty place: crossed out.
            painter->setPen(QPen(QColor(200, 200, 200), 1));
            painter->drawLine(rect.topLeft() + QPoint(6, 6), rect.bottomRight() - QPoint(6, 6));
            painter->drawLine(rect.topRight() + QPoint(-6, 6), rect.bottomLeft() + QPoint(6, -6));
        } else {
            QStringList lines;
            for (const std::string& line : look.lines)
                lines << QString::fromStdString(line);
            painter->setPen(Rgb(look.text));
            painter->drawText(rect, Qt::AlignCenter, lines.join('\n'));
        }
        // Marks are 16 pixels square at the right edge; tops of 1 and 21 cover rows 1-16 and
        // 21-36, so both fit without overlapping.
        const auto mark = [&](int top, const QString& text, QColor colour) {
            const QRect box(rect.right() - 17, rect.top() + top, 16, 16);
            painter->fillRect(box, colour);
            painter->setPen(Qt::white);
            painter->drawText(box, Qt::AlignCenter, text);
        };
        if (look.swapMark) mark(1, "S", QColor(0, 120, 215));
        if (look.offsetMark) mark(21, "O", QColor(200, 100, 0));
        if (option.state & QStyle::State_Selected) {
            painter->setPen(QPen(QColor(0, 0, 255), 2));
            // Inset by one pixel so that the two-pixel pen stays inside the cell.
            painter->drawRect(rect.adjusted(1, 1, -1, -1));
        }
        painter->restore();
    }

  private:
    const TStandardGridView& view_;
};

}  // namespace

TStandardGridView::TStandardGridView(LookSource looks, ChainSource chains, QWidget* parent)
    : QTableWidget(parent), looks_(std::move(looks)), chains_(std::move(chains)) {
    // The view does not own a delegate set this way; passing the view as parent ties its lifetime
    // to the view it refers to.
    setItemDelegate(new TCellDelegate(*this, this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    horizontalHeader()->setDefaultSectionSize(kCellWidth);
    verticalHeader()->setDefaultSectionSize(kCellHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void TStandardGridView::SetGridSize(int rows, int cols) {
    setRowCount(rows);
    setColumnCount(cols);
    // The looks may have changed even when the counts have not, so a repaint is requested
    // regardless.
    viewport()->update();
}

void TStandardGridView::SetShowConnectors(bool on) {
    showConnectors_ = on;
    viewport()->update();
}

void TStandardGridView::paintEvent(QPaintEvent* event) {
    QTableWidget::paintEvent(event);
    if (!showConnectors_ || !chains_) return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    // The geometry counts the fixed header band in: the viewport starts right of and below it.
    const double band = kConnectorHeader;
    // Cancels the band that cellRect adds: with a band of 30, a cell at viewport x 112 is reported
    // at 142 and painted at 112 again.
    painter.translate(-band, -band);
    const auto cellRect = [this, band](int row, int col) {
        // Takes one-based places, so (1, 1) is model index (0, 0); visualRect follows scrolling,
        // which keeps the lines on their cells.
        const QRect r = visualRect(model()->index(row - 1, col - 1));
        return TRectF{r.x() + band, r.y() + band, static_cast<double>(r.width()),
                      static_cast<double>(r.height())};
    };
    QFont font = painter.font();
    font.setPixelSize(24);
    painter.setFont(font);
    for (const TConnectorChain& chain : chains_()) {
        const TConnectorPicture picture = DrawConnectorChain(chain, cellRect);
        const QColor colour = Rgb(picture.colour);
        painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
        for (const TConnectorSegment& s : picture.segments) {
            painter.drawLine(QPointF(s.from.x, s.from.y), QPointF(s.to.x, s.to.y));
            if (!s.arrow) continue;
            painter.drawLine(QPointF(s.to.x, s.to.y), QPointF(s.arrowA.x, s.arrowA.y));
            painter.drawLine(QPointF(s.to.x, s.to.y), QPointF(s.arrowB.x, s.arrowB.y));
        }
        // drawText positions the baseline, so the 24-pixel font height is added to put the
        // character below the mark's point.
        for (const TConnectorMark& m : picture.marks)
            painter.drawText(QPointF(m.at.x, m.at.y + 24), QString(QChar(m.text)));
    }
}

}  // namespace kav::cfgwin

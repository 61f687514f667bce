#pragma once
// The pictures of the connection editor as geometry and text, without a painter: the connector lines
// of the standard grid (each port's cable through its cards), the cell texts and colours of the grid,
// and the connection diagram shown on the LED screen.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/model/screen/rxc_grid.h"
#include "config/model/screen/tx.h"

namespace kav::cfgwin {

struct TPointF {
    double x = 0;
    double y = 0;
    bool operator==(const TPointF&) const = default;
};

struct TRectF {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    TPointF Centre() const { return {left + width / 2, top + height / 2}; }
};

// One card of a drawn connector chain: its number and its grid place (1-based row and column).
struct tag_ConnectionLine {
    std::int32_t nOrd = 0;
    std::int32_t nRow = 0;
    std::int32_t nCol = 0;
};

struct TConnectorChain {
    cfg::TTxcPort port;
    std::vector<tag_ConnectionLine> cards;  // by number
};

// The chain of every sending card and port that has numbered, non-empty cards, ordered by port.
std::vector<TConnectorChain> ConnectorChains(const cfg::TRxcGrid& grid);

// Colour (0xRRGGBB) of a port's connector: by (sending card + 1) x (port + 1), 1 to 16.
std::uint32_t ConnectorColour(cfg::TTxcPort port);

// One drawn piece of a chain: a segment, with the two strokes of its arrowhead when its end shows.
struct TConnectorSegment {
    TPointF from;
    TPointF to;
    bool arrow = false;
    TPointF arrowA;
    TPointF arrowB;
};

struct TConnectorMark {
    TPointF at;  // where the text starts
    char text = 'S';
};

struct TConnectorPicture {
    std::vector<TConnectorSegment> segments;
    std::vector<TConnectorMark> marks;
    std::uint32_t colour = 0;
};

inline constexpr double kConnectorHeader = 30;  // the fixed header's band at the grid's top and left
inline constexpr double kConnectorBoxWidth = 16;
inline constexpr double kConnectorBoxHeight = 28;

// The lines of a chain from cell rectangles (`cellRect` of a 1-based row and column, in the grid's
// pixels): centre to centre; the first segment starts and the last ends where the line leaves a
// 16 x 28 box on its card; an arrowhead at each segment's end; "S" and "E" at the first and last card;
// anything under the fixed header band is cut off at its edge.
TConnectorPicture DrawConnectorChain(const TConnectorChain& chain,
                                     const std::function<TRectF(int row, int col)>& cellRect);

// The arrowhead strokes at `end` of a line coming from `start`.
std::pair<TPointF, TPointF> ArrowHead(TPointF start, TPointF end);

// --- cell texts of the standard grid ---

struct TCellLook {
    std::vector<std::string> lines;       // empty for an empty card
    std::uint32_t background = 0xFFFFFF;  // 0xRRGGBB
    std::uint32_t text = 0x000000;
    bool swapMark = false;    // the output mapping is not the default
    bool offsetMark = false;  // the card has output offsets
};

TCellLook CellLook(const cfg::TRxc& card, cfg::Tx_Mode mode);

// --- the connection diagram on the LED screen ---

struct TDiagramCard {
    TRectF rect;  // relative to the screen's X, Y
    bool selected = false;
    std::vector<std::string> labels;  // one every 18 pixels from 2, 2
};

struct TDiagram {
    int width = 0;  // the extent; 0 closes the window
    int height = 0;
    std::vector<TDiagramCard> cards;
};

// The numbered, non-empty own cards of the screen as the diagram shows them; `selected` is the index
// in the screen's card list of the selected card (none: -1).
TDiagram BuildDiagram(const cfg::TScreen& screen, cfg::Tx_Mode mode, int selected);

// Places a standard screen's own cards row by row from the screen's X, Y (counted from the port
// origin of the first card's port when the sending-card areas are custom); copy-screen cards take the
// place of the card they copy. Complex screens and screens set to keep their places are left alone.
void PlaceStandardCards(cfg::TScreen& screen, const cfg::TTx& tx);

}  // namespace kav::cfgwin

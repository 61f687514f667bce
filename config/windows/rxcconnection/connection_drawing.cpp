/*
 * Turns receiving cards into geometry and text for a painter; nothing here draws. For the grid,
 * ConnectorChains groups the cards by port and DrawConnectorChain turns one such chain into cut
 * segments, arrowheads and marks, while CellLook gives a cell's lines and colours. For the LED
 * screen, BuildDiagram reads the X and Y of the cards, which PlaceStandardCards writes for
 * standard screens, so the places must be current before a diagram is built.
 */
#include "config/windows/rxcconnection/connection_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "platform/win/gettext.h"

namespace kav::cfgwin {

namespace {

// The system writes colours blue-green-red; the pictures take red-green-blue.
constexpr std::uint32_t Bgr(std::uint32_t bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

constexpr std::array<std::uint32_t, 16> kConnectorColours = {
    Bgr(0x5F1EE2), Bgr(0x4CB122), Bgr(0x14A3EE), Bgr(0xB15252), Bgr(0xF40EF1), Bgr(0x5E814F),
    Bgr(0x1E64FF), Bgr(0xA60505), Bgr(0x2003FC), Bgr(0x047722), Bgr(0x086CD0), Bgr(0x672424),
    Bgr(0x320789), Bgr(0x20482B), Bgr(0x043BB5), Bgr(0x761078)};
constexpr std::array<std::uint32_t, 4> kCardBackgrounds = {Bgr(0xB0E4EF), Bgr(0xFFFF80), Bgr(0xFFD2FF),
                                                           Bgr(0xE4CBCB)};
constexpr std::array<std::uint32_t, 4> kPortTexts = {Bgr(0xFF0080), Bgr(0x761078), Bgr(0x7200E3),
                                                     Bgr(0x0EA701)};

// Where the line from `centre` towards `toward` leaves the connector box on the card.
TPointF LeaveBox(TPointF centre, TPointF toward) {
    const double dx = toward.x - centre.x;
    const double dy = toward.y - centre.y;
    // t is the part of the way at which the line meets the first box side, at most 1 so that it
    // does not pass `toward`. From (100, 50) towards (200, 50) it is 8 / 100, which gives (108,
    // 50); equal points give the centre.
    double t = 1;
    if (dx != 0) t = std::min(t, (kConnectorBoxWidth / 2) / std::abs(dx));
    if (dy != 0) t = std::min(t, (kConnectorBoxHeight / 2) / std::abs(dy));
    return {centre.x + t * dx, centre.y + t * dy};
}

bool UnderHeader(TPointF p) {
    return p.x < kConnectorHeader || p.y < kConnectorHeader;
}

// Cuts the segment to the part right of and below the header band; false when nothing is left.
bool ClipToBody(TPointF& a, TPointF& b, bool& endCut) {
    // The kept part runs from t0 to t1: a limit that the line enters raises t0, one that it leaves
    // lowers t1. From x = 10 to x = 50, below the top band, the first limit gives -20 / -40, so t0
    // = 0.5 and the start moves to x = 30.
    double t0 = 0;
    double t1 = 1;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // Half-planes x >= header and y >= header: p t <= q.
    const std::array<std::pair<double, double>, 2> limits = {std::pair{-dx, a.x - kConnectorHeader},
                                                             std::pair{-dy, a.y - kConnectorHeader}};
    for (const auto& [p, q] : limits) {
        // Parallel to this edge: the line is wholly inside the band or not limited by it, and the
        // division below would be by zero.
        if (p == 0) {
            if (q < 0) return false;
            continue;
        }
        const double r = q / p;
        if (p < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    // Both ends in the band, say x from 10 to 20, push t0 to 2, past t1.
    if (t0 > t1) return false;
    endCut = t1 < 1;
    const TPointF start{a.x + t0 * dx, a.y + t0 * dy};
    b = {a.x + t1 * dx, a.y + t1 * dy};
    a = start;
    return true;
}

std::string Labelled(const char* label, const std::string& value) {
    return win::_(label) + ": " + value;
}

}  // namespace

std::vector<TConnectorChain> ConnectorChains(const cfg::TRxcGrid& grid) {
    // The map's key order gives the order of the result: by sending card, then by port.
    std::map<std::pair<std::uint32_t, std::uint32_t>, TConnectorChain> chains;
    for (int r = 0; r < grid.RowCount(); ++r) {
        for (int c = 0; c < grid.ColCount(); ++c) {
            const cfg::TRxc& card = grid.At(r, c);
            if (!card.Seted || card.Empty || card.CopyScreenOrd != 0) continue;
            auto& chain = chains[{card.TxcOrd, card.TxcPortOrd}];
            chain.port = {card.TxcOrd, card.TxcPortOrd};
            chain.cards.push_back({static_cast<std::int32_t>(card.SetOrd), r + 1, c + 1});
        }
    }
    std::vector<TConnectorChain> out;
    for (auto& [key, chain] : chains) {
        // Stable, so cards with equal numbers keep the grid order, row by row.
        std::stable_sort(
            chain.cards.begin(), chain.cards.end(),
            [](const tag_ConnectionLine& a, const tag_ConnectionLine& b) { return a.nOrd < b.nOrd; });
        out.push_back(std::move(chain));
    }
    return out;
}

std::uint32_t ConnectorColour(cfg::TTxcPort port) {
    // Ports can share a colour: txc 1 with port 2 gives 2 x 3 = 6, the sixth entry, and so does
    // txc 2 with port 1; products above 16 take the last.
    const std::uint32_t product = (port.txc + 1) * (port.port + 1);
    return kConnectorColours[std::clamp<std::uint32_t>(product, 1, 16) - 1];
}

// Goes back 10 pixels from the end along the line and 5 to each side: for (0, 0) to (100, 0) the
// strokes end at (90, -5) and (90, 5). A line without length has no direction, so both strokes
// shrink to the end point.
std::pair<TPointF, TPointF> ArrowHead(TPointF start, TPointF end) {
    const double dx = start.x - end.x;
    const double dy = start.y - end.y;
    const double length = std::hypot(dx, dy);
    if (length == 0) return {end, end};
    const double k = 10 / length;
    const double px = -dy;  // d turned by a right angle
    const double py = dx;
    return {TPointF{end.x + k * (dx + px / 2), end.y + k * (dy + py / 2)},
            TPointF{end.x + k * (dx - px / 2), end.y + k * (dy - py / 2)}};
}

TConnectorPicture DrawConnectorChain(const TConnectorChain& chain,
                                     const std::function<TRectF(int row, int col)>& cellRect) {
    TConnectorPicture picture;
    picture.colour = ConnectorColour(chain.port);
    const auto& cards = chain.cards;
    std::vector<TPointF> centres;
    centres.reserve(cards.size());
    for (const auto& card : cards)
        centres.push_back(cellRect(card.nRow, card.nCol).Centre());
    for (std::size_t i = 1; i < centres.size(); ++i) {
        TPointF from = centres[i - 1];
        TPointF to = centres[i];
        // Inner joints stay at the card centres; a chain of two cards is trimmed at both ends of
        // its one segment.
        if (i == 1) from = LeaveBox(centres[0], centres[1]);
        if (i == centres.size() - 1) to = LeaveBox(centres[i], centres[i - 1]);
        // The start before cutting still gives the arrow its direction if the cut leaves a segment
        // without length.
        const TPointF direction = from;
        bool endCut = false;
        if (!ClipToBody(from, to, endCut)) continue;
        TConnectorSegment segment{from, to, !endCut, {}, {}};
        if (segment.arrow) std::tie(segment.arrowA, segment.arrowB) = ArrowHead(direction, to);
        picture.segments.push_back(segment);
    }
    if (!centres.empty()) {
        const auto mark = [&](TPointF centre, char text) {
            if (!UnderHeader(centre)) picture.marks.push_back({{centre.x - 6, centre.y - 12}, text});
        };
        mark(centres.front(), 'S');
        // A chain of one card has no segments and carries the S alone.
        if (centres.size() > 1) mark(centres.back(), 'E');
    }
    return picture;
}

TCellLook CellLook(const cfg::TRxc& card, cfg::Tx_Mode mode) {
    TCellLook look;
    if (card.Empty) return look;
    const bool numbered = card.Seted;
    // Cards without a number keep their labels with nothing after the colon, so the lines below
    // stay in place.
    const auto blankUnless = [&](std::string value) { return numbered ? value : std::string(); };
    look.lines.push_back(Labelled("Rxc", blankUnless(std::to_string(card.SetOrd))));
    if (mode != cfg::Nic_Mode) {
        look.lines.push_back(Labelled("Net port", blankUnless(std::to_string(card.TxcOrd + 1) + " - " +
                                                              std::to_string(card.TxcPortOrd + 1))));
    }
    look.lines.push_back(Labelled("W", std::to_string(card.Width)));
    look.lines.push_back(Labelled("H", std::to_string(card.Height)));
    static constexpr std::array<const char*, 7> kSplits = {
        "Two split", "Three split", "Four split", "Five split", "Six split", "Seven split", "Eight split"};
    if (card.DoorNum >= 2 && card.DoorNum <= 8) look.lines.push_back(win::_(kSplits[card.DoorNum - 2]));
    if (numbered) {
        // Sending cards from the fourth on share the last background, and ports from the fourth on
        // share the last text colour.
        look.background = kCardBackgrounds[std::min<std::uint32_t>(card.TxcOrd, 3)];
        look.text = kPortTexts[std::min<std::uint32_t>(card.TxcPortOrd, 3)];
    }
    look.swapMark = !card.Rxc_ChMux().Normal;
    look.offsetMark = !card.Data_Offset_None;
    return look;
}

TDiagram BuildDiagram(const cfg::TScreen& screen, cfg::Tx_Mode mode, int selected) {
    TDiagram diagram;
    for (int i = 0; i < screen.RxcCount(); ++i) {
        const cfg::TRxc& card = screen.GetRxc(i);
        // Skipped cards still count in i, so `selected` stays an index in the full list.
        if (card.CopyScreenOrd != 0 || !card.Seted || card.Empty) continue;
        // Subtracted as double, so a card left of or above the screen's origin gets a negative
        // place.
        const double x = static_cast<double>(card.X) - screen.X;
        const double y = static_cast<double>(card.Y) - screen.Y;
        diagram.width = std::max(diagram.width, static_cast<int>(x + card.Width));
        diagram.height = std::max(diagram.height, static_cast<int>(y + card.Height));
        TDiagramCard shown{
            {x, y, static_cast<double>(card.Width), static_cast<double>(card.Height)}, i == selected, {}};
        const auto line = [&](const char* label, std::uint32_t value) {
            shown.labels.push_back(win::_(label) + ":" + std::to_string(value));
        };
        line("Rxc", card.SetOrd);
        if (mode == cfg::Sync_Mode) {
            line("Send card", card.TxcOrd + 1);
            line("Net port", card.TxcPortOrd + 1);
        } else if (mode == cfg::QIV_Mode) {
            line("Video processor", card.TxcOrd + 1);
            line("Net port", card.TxcPortOrd + 1);
        }
        line("W", card.Width);
        line("H", card.Height);
        diagram.cards.push_back(std::move(shown));
    }
    // The minimum size applies only when the diagram has an extent; without this test an empty one
    // would grow to 1024 x 512 and the window would not close.
    if (mode == cfg::Nic_Mode && diagram.width > 0 && diagram.height > 0) {
        diagram.width = std::max(diagram.width, 1024);
        diagram.height = std::max(diagram.height, 512);
    }
    if (diagram.width <= 0 || diagram.height <= 0) diagram.width = diagram.height = 0;
    return diagram;
}

void PlaceStandardCards(cfg::TScreen& screen, const cfg::TTx& tx) {
    if (screen.Connect == cfg::Complex_Connect || screen.ConnectStanded_Ad) return;
    std::uint32_t originX = screen.X;
    std::uint32_t originY = screen.Y;
    if (tx.TxcArea_Custom && screen.RxcCount() > 0) {
        const cfg::TRxc& first = screen.GetRxc(0);
        if (static_cast<int>(first.TxcOrd) < tx.TxcCount()) {
            const cfg::TTxc& txc = tx.GetTxc(static_cast<int>(first.TxcOrd));
            const std::array<std::pair<std::uint16_t, std::uint16_t>, 4> origins = {
                std::pair{txc.Port1_X, txc.Port1_Y}, std::pair{txc.Port2_X, txc.Port2_Y},
                std::pair{txc.Port3_X, txc.Port3_Y}, std::pair{txc.Port4_X, txc.Port4_Y}};
            // Ports beyond the fourth have no origin here and count from the screen's own X, Y.
            if (first.TxcPortOrd < 4) {
                originX += origins[first.TxcPortOrd].first;
                originY += origins[first.TxcPortOrd].second;
            }
        }
    }
    const int perCopy = static_cast<int>(screen.RowCount * screen.ColCount);
    const int own = std::min(perCopy, screen.ScreenRxcCount());
    // Two columns of 128 x 64 cards from (0, 0) put card 1 at (128, 0) and card 2 at (0, 64).
    std::uint32_t y = originY;
    for (std::uint32_t row = 0; row < screen.RowCount; ++row) {
        std::uint32_t x = originX;
        std::uint32_t rowHeight = 0;
        for (std::uint32_t col = 0; col < screen.ColCount; ++col) {
            const int i = static_cast<int>(row * screen.ColCount + col);
            if (i >= own) break;
            cfg::TRxc& card = screen.GetRxc(i);
            card.X = x;
            card.Y = y;
            x += card.Width;
            rowHeight = card.Height;
        }
        y += rowHeight;
    }
    // Runs after the own cards, whose final places it copies. With own = 4, cards 4 and 8 take the
    // place of card 0, and card 9 that of card 1.
    for (int i = own; i < screen.RxcCount(); ++i) {
        cfg::TRxc& copy = screen.GetRxc(i);
        const int source = own > 0 ? (i - own) % own : 0;
        // Holds only when own is 0: then there is no card to copy from.
        if (source >= own) continue;
        copy.X = screen.GetRxc(source).X;
        copy.Y = screen.GetRxc(source).Y;
    }
}

}  // namespace kav::cfgwin

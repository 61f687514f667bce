/*
 * Two bound handlers append each received record to a vector in order of arrival, for a test to
 * inspect later, and RectOf turns a rectangle record into comparable edges.
 */
#pragma once
// Test helper: a message window standing in for the main window, recording 42769 and 42770.
#include <vector>

#include "platform/win/messages.h"
#include "player/render/canvas/canvas_records.h"

namespace kav::render::canvas::testing {

struct MainWindowSink {
    MainWindowSink() {
        // LParam holds the address of the sender's record, so the handler stores a copy that
        // outlives the send.
        window.Bind(kMsgAreaSelect, [this](kav::win::WParam, kav::win::LParam l) {
            selects.push_back(*reinterpret_cast<const TAreaSelectMsg*>(l));
            return kav::win::LResult{0};
        });
        window.Bind(kMsgAreaRect, [this](kav::win::WParam, kav::win::LParam l) {
            rects.push_back(*reinterpret_cast<const TAreaRectMsg*>(l));
            return kav::win::LResult{0};
        });
    }
    kav::win::MessageWindow window;
    std::vector<TAreaSelectMsg> selects;
    std::vector<TAreaRectMsg> rects;
};

inline EdgeRect RectOf(const TAreaRectMsg& m) {
    return {m.Left, m.Top, m.Right, m.Bottom};
}

}  // namespace kav::render::canvas::testing

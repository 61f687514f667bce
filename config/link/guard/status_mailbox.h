#pragma once
// Reports posted to windows. A report is a copy of the status record, kept here under an id until the
// window's handler takes it; the id travels in the message's lParam. Reports for windows that are gone
// are dropped when the next one is posted.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

#include "config/link/guard/link_messages.h"
#include "platform/win/messages.h"

namespace kav::link {

class StatusMailbox {
  public:
    // Keeps the report and posts `message` to the window (wParam = the record's kind or 0, lParam =
    // the id). False, and nothing kept, when the handle names no live window.
    bool Post(win::WindowHandle window, uint32_t message, TStatusReport report);
    // Hands over the report with the id once; nothing for an unknown or already taken id.
    std::optional<TStatusReport> Take(win::LParam id);
    // A copy of the report with the id, left in place for the one who takes it.
    std::optional<TStatusReport> Peek(win::LParam id) const;
    std::size_t Pending() const;

  private:
    struct Entry {
        win::WindowHandle window = 0;
        TStatusReport report;
    };
    mutable std::mutex mutex_;
    std::map<win::LParam, Entry> entries_;
    win::LParam nextId_ = 1;
};

}  // namespace kav::link

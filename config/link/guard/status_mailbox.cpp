/*
 * Hands status reports to window handlers, with only an id travelling in the message. Post stores
 * a report and announces it, Peek copies it, and Take removes it; one mutex guards the map and the
 * id counter.
 */
#include "config/link/guard/status_mailbox.h"

#include <iterator>

namespace kav::link {

bool StatusMailbox::Post(win::WindowHandle window, uint32_t message, TStatusReport report) {
    if (!win::IsWindow(window)) return false;
    // Read before the report is moved into the map.
    const win::WParam kind = report.Record ? report.Record->Kind : 0;
    win::LParam id = 0;
    {
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end();) {
            it = win::IsWindow(it->second.window) ? std::next(it) : entries_.erase(it);
        }
        id = nextId_++;
        entries_.emplace(id, Entry{window, std::move(report)});
    }
    // Stored first, posted second: the handler may run at once on another thread and must find the
    // entry. The mutex is free by then, so its Take does not wait on the posting.
    if (win::PostMessage(window, message, kind, id)) return true;
    std::lock_guard lock(mutex_);
    // No message will announce this id, so the entry would otherwise stay until its window is
    // gone.
    entries_.erase(id);
    return false;
}

std::optional<TStatusReport> StatusMailbox::Take(win::LParam id) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(id);
    if (it == entries_.end()) return std::nullopt;
    TStatusReport report = std::move(it->second.report);
    entries_.erase(it);
    return report;
}

std::optional<TStatusReport> StatusMailbox::Peek(win::LParam id) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(id);
    if (it == entries_.end()) return std::nullopt;
    return it->second.report;
}

std::size_t StatusMailbox::Pending() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace kav::link

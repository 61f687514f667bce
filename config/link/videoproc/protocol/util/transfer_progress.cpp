/*
 * Builds the progress text of a transfer and, once some bytes are through and some remain, appends
 * an estimate of the time left. The estimate assumes that the average rate since the start holds.
 */
#include "config/link/videoproc/protocol/util/transfer_progress.h"

#include <algorithm>
#include <cstdio>

#include "platform/win/gettext.h"

namespace kav::vp {

namespace {

std::string OneDecimal(double value, const char* unit) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f%s", value, unit);
    return text;
}

}  // namespace

std::string FormatTransferProgress(uint32_t done, uint32_t total) {
    if (total > 1048576)
        return OneDecimal(done / 1048576.0, " MBytes") + "/" + OneDecimal(total / 1048576.0, " MBytes");
    if (total <= 10240) return std::to_string(done) + " Bytes/" + std::to_string(total) + " Bytes";
    return OneDecimal(done / 1024.0, " KBytes") + "/" + OneDecimal(total / 1024.0, " KBytes");
}

std::string FormatTransferTime(uint32_t done, uint32_t total, std::chrono::system_clock::time_point now,
                               std::chrono::system_clock::time_point start) {
    const std::string progress = FormatTransferProgress(done, total);
    // Keeps the division below from a zero divisor and the unsigned total - done from wrapping.
    if (done == 0 || done >= total) return progress;
    const int64_t elapsed =
        std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count());
    // Multiplied in 64 bits before dividing, to keep the milliseconds: 3000 * 25000 / 1000 =
    // 75000.
    int64_t rest = static_cast<int64_t>(total - done) * elapsed / done;
    std::string left;
    if (rest > 60000) {
        left = std::to_string(rest / 60000) + win::_(" Min");
        rest %= 60000;
    }
    // Tests milliseconds, not seconds, so a remainder of 15 ms still prints " 0 S".
    if (rest != 0) left += " " + std::to_string(rest / 1000) + win::_(" S");
    return progress + " (" + win::_("About") + " " + left + ")";
}

}  // namespace kav::vp

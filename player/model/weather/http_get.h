#pragma once
// One blocking HTTP GET on the calling thread, bounded by a time-out measured on the injected clock.
#include <chrono>
#include <functional>
#include <string>

#include "platform/win/clock.h"

namespace kav::model {

// Fetches `url` (plain http only) with caching switched off. The body lands in `Html`, inflated
// when `cpmpress` is set (gzip, zlib or raw deflate). False on any failure: bad address, no
// connection, a status other than 2xx, an over-long reply, a decompression error or the time-out.
bool HttpGet(const std::string& url, std::string& Html, bool cpmpress, const kav::win::Clock& clock,
             std::chrono::milliseconds timeout);

// Inflates gzip-, zlib-wrapped or raw deflate data; false when it is none of them.
bool InflateBody(const std::string& compressed, std::string& out);

// The form in which the weather source makes its requests (tests may give their own).
using HttpGetter = std::function<bool(const std::string& url, std::string& Html, bool cpmpress)>;

}  // namespace kav::model

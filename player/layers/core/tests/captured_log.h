#pragma once
// Test helper: captures the program logger's lines while it lives.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

namespace kav::layers::testing {

class CapturedLog {
  public:
    // Keeps the last `capacity` lines.
    explicit CapturedLog(std::size_t capacity = 32)
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(capacity)) {
        spdlog::drop("DataExchange");
        auto logger = std::make_shared<spdlog::logger>("DataExchange", sink_);
        logger->set_pattern("%v");
        spdlog::register_logger(logger);
    }
    ~CapturedLog() { spdlog::drop("DataExchange"); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // The lines without their line ends, oldest first.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines = sink_->last_formatted();
        for (std::string& line : lines) {
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
        }
        return lines;
    }

  private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

}  // namespace kav::layers::testing

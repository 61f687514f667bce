#pragma once
// A brightness schedule for the tests: level 5 from 06:00, level 12 from 18:00 (and on past midnight).
#include <memory>

#include "config/model/screen/tx.h"

namespace kav::link::testing {

inline void AddEveningSchedule(cfg::TTx& tx) {
    for (const auto& [hour, level] : {std::pair<uint8_t, uint8_t>{6, 5}, {18, 12}}) {
        auto point = std::make_unique<cfg::TTimerBright>();
        point->Hour = hour;
        point->Minute = 0;
        point->BrightLevel = level;
        tx.AddTimerBright(std::move(point));
    }
}

}  // namespace kav::link::testing

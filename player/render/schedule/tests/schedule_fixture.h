/*
 * Builds the programs that schedule tests run on and pins the time they see. SetUp fixes the time
 * zone and the manual clock, then a test fills programs_ through AddProgram, narrows a program
 * with SetWindow and reads the resulting order back with Ids.
 */
#pragma once
// Programs with areas and schedule periods, built in memory, and a test clock in UTC.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "player/model/core/play_page.h"

namespace kav::render::testing {

inline kav::win::Clock::WallTime UtcTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    // std::tm counts years from 1900 and months from 0, so December is passed as 12 and stored as
    // 11.
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // timegm reads the fields as UTC whatever TZ says, where mktime would apply the local zone.
    return std::chrono::system_clock::from_time_t(timegm(&t));
}

class ScheduleFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Local time conversions now give the same hours as UtcTime. The setting belongs to the
        // process and outlasts the test.
        setenv("TZ", "UTC0", 1);
        tzset();
        clock_.SetNow(UtcTime(2026, 12, 16, 12, 0, 0));  // a Wednesday
    }

    kav::model::TPlayD3DBillList& AddProgram(const std::string& id, int kind = kav::model::kNormalProgram,
                                             int areas = 1) {
        auto program = std::make_unique<kav::model::TPlayD3DBillList>(id, kind, clock_);
        program->FPlayUniqustr = id;
        for (int i = 0; i < areas; ++i) {
            program->fPlayAreaList.push_back(std::make_unique<kav::model::TElementContainer>(
                "picture", i, i, id, id, "area", 0, 0, 16, 16, factory_));
        }
        programs_.push_back(std::move(program));
        // The reference survives later AddProgram calls, since the vector moves only the owning
        // pointers, not the programs.
        return *programs_.back();
    }

    static void SetWindow(kav::model::TPlayD3DBillList& p, int h1, int m1, int s1, int h2, int m2, int s2) {
        p.ftime_Period = true;
        p.ftime_Period_startHour = h1;
        p.ftime_Period_startmin = m1;
        p.ftime_Period_startsec = s1;
        p.ftime_Period_endHour = h2;
        p.ftime_Period_endmin = m2;
        p.ftime_Period_endsec = s2;
    }

    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const auto& p : programs_)
            ids.push_back(p->FPlayUniqustr);
        return ids;
    }

    // Declared before programs_ and so destroyed after it: the programs are built with this clock
    // and their areas with factory_.
    kav::win::ManualClock clock_;
    kav::model::ElementFactory factory_;
    std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>> programs_;
};

}  // namespace kav::render::testing

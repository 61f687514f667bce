/*
 * Stateless decisions on the values passed in: the new play count and flags come back in the
 * result, and nothing here stores or applies them.
 */
#include "player/controllers/scroll/scroll_rules.h"

namespace kav::controllers {

std::optional<ScrollEffect> ScrollEffectFor(int32_t direction, int32_t rotate) {
    const ScrollEffect left{"Continuous_left", kScrollStuntLeft};
    const ScrollEffect right{"Continuous_right", kScrollStuntRight};
    switch (direction) {
        case 0:
            if (rotate == 0) return left;
            if (rotate == 1) return right;
            return std::nullopt;
        case 1:
            if (rotate == 0) return right;
            if (rotate == 1) return left;
            return std::nullopt;
        // Rotation is not looked at here, so quarter turns get this effect too.
        case 2:
            return ScrollEffect{"static_art", kScrollStuntStaticArt};
        default:
            return std::nullopt;
    }
}

HeadTailAppend HeadTailAppendFor(int32_t direction) {
    if (direction == 0 || direction == 2) return HeadTailAppend::LeftToRight;
    if (direction == 1) return HeadTailAppend::RightToLeft;
    return HeadTailAppend::Nothing;
}

ScrollPlayResult DecideScrollPlayResult(const PlayCountState& s, bool stopFlag) {
    ScrollPlayResult r;
    r.FPlayTimes = s.FPlayTimes;
    if (s.FPlaymode == 0) return r;
    if (s.FPlaymode == 1) {
        if (s.fPlayZoneUsid != s.fzoneid) return r;
        r.FPlayTimes = s.FPlayTimes + 1;
        // The count is not reset in this mode: with FZoneTimes 2 and two programs, counts 2, 3 and
        // on report play-over.
        r.playOver = r.FPlayTimes >= s.FZoneTimes && s.FProCount > 1;
        return r;
    }
    // With FmainTimes 3, counts 0 and 1 become 1 and 2; the third list end resets to 0 and reports
    // play-over.
    if (s.FPlayTimes + 1 < s.FmainTimes) {
        r.FPlayTimes = s.FPlayTimes + 1;
        return r;
    }
    r.FPlayTimes = 0;
    r.playOver = true;
    // A single program keeps answer false, so its list restarts despite the play-over.
    if (s.FProCount < 2) return r;
    r.answer = s.FAreaCount == 1 ? true : stopFlag;
    return r;
}

}  // namespace kav::controllers

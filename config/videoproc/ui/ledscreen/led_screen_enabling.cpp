/*
 * Works out the page's enabled flags from the previous ones, overwriting just those that the mode
 * and the splicing status decide.
 */
#include "config/videoproc/ui/ledscreen/led_screen_enabling.h"

namespace kav::vp {

TLedScreenEnabled EnableLEDScreenControls(bool on, std::uint16_t mode, std::uint16_t unequal,
                                          const TLedScreenEnabled& was) {
    if (!on) return TLedScreenEnabled{};
    TLedScreenEnabled e = was;
    e.send = e.frequency = true;
    const auto outputsOff = [&e] {
        for (auto& o : e.out)
            o = TLedOutputEnabled{};
    };
    if (mode == 0 || mode == 4) {
        e.mode = mode == 4;
        e.equal = e.unequal = false;
        e.ledW = e.ledH = true;
        outputsOff();
        return e;
    }
    e.mode = e.equal = e.unequal = true;
    // Equal splicing derives the outputs from the total, so only the total is open; unequal
    // splicing derives the total from the outputs, so it is the other way round. Another status
    // keeps the earlier total and output flags.
    if (unequal == 0) {
        e.ledW = e.ledH = true;
        outputsOff();
    } else if (unequal == 1) {
        e.ledW = e.ledH = false;
        for (auto& o : e.out)
            o.x = o.y = false;
        e.out[0].w = e.out[0].h = true;
        switch (mode) {
            case 1:
                // Outputs 1 and 4 fix the whole 2x2 grid: output 2 has the width of 4 and the
                // height of 1, output 3 the reverse.
                e.out[1].w = e.out[1].h = e.out[2].w = e.out[2].h = false;
                e.out[3].w = e.out[3].h = true;
                break;
            case 2:
            case 3:
                for (int k = 1; k < 4; ++k) {
                    e.out[k].h = mode == 2;
                    e.out[k].w = mode == 3;
                }
                break;
            default:
                break;
        }
    }
    return e;
}

}  // namespace kav::vp

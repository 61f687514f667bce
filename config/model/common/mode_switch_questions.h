#pragma once
// The questions asked before the screen configuration changes to another kind of send device, when a
// search found a different kind than the one configured.
#include <string>

namespace kav::cfg {

enum class TModeSwitchQuestion {
    VideoProcessorOverSendCard,  // found a video processor, configured for a send card
    VideoProcessorOverGigabit,   // found a video processor, configured for gigabit ethernet
    SendCardOverVideoProcessor,  // found a send card, configured for a video processor
    SendCardOverGigabit,         // found a send card, configured for gigabit ethernet
    GigabitOverSendCard,         // chose gigabit ethernet, configured for a send card
    GigabitOverVideoProcessor,   // chose gigabit ethernet, configured for a video processor
};

// The translated question.
std::string ModeSwitchText(TModeSwitchQuestion question);

}  // namespace kav::cfg

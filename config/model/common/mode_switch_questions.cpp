/*
 * Builds a two-part confirmation question from the kind of device found and the kind configured.
 * The switch picks one sentence for the mismatch and one of three shared sentences for the
 * consequence; both are only marked for translation there and are looked up when they are joined
 * at the end.
 */
#include "config/model/common/mode_switch_questions.h"

#include "platform/win/gettext.h"

namespace kav::cfg {

std::string ModeSwitchText(TModeSwitchQuestion question) {
    const char* first = nullptr;
    const char* second = nullptr;
    // These literals are also the lookup keys of the translations, so their odd spacing and
    // wording must stay as they are or the translated text is no longer found. The ending depends
    // only on the mode being switched to, so each one serves two cases.
    constexpr const char* kToVideoProcessor = win::N_(
        " if switching to video processor mode, the system  parameters will be empty, sure to switch to "
        "video "
        "processor mode?");
    constexpr const char* kToSendCard = win::N_(
        " if switching to send card mode, the system  parameters will be empty, sure to switch to send card "
        "mode?");
    constexpr const char* kToGigabit = win::N_(
        " if switch to gigabit ethernet mode, the exist system parameters  will be clearance, sure to switch "
        "to "
        "gigabit ethernet mode?");
    // There is no default branch: a new enumerator must set both pointers, which otherwise stay
    // null up to the return.
    switch (question) {
        case TModeSwitchQuestion::VideoProcessorOverSendCard:
            first = win::N_(
                "Detected as video processor mode, inconsistencies with send card mode for system settings ");
            second = kToVideoProcessor;
            break;
        case TModeSwitchQuestion::VideoProcessorOverGigabit:
            first = win::N_(
                "Detected as video processor mode,  inconsistencies with  gigabit ethernet mode for system "
                "settings ");
            second = kToVideoProcessor;
            break;
        case TModeSwitchQuestion::SendCardOverVideoProcessor:
            first = win::N_(
                "Detected as send card mode, inconsistencies with video processor mode for system settings ");
            second = kToSendCard;
            break;
        case TModeSwitchQuestion::SendCardOverGigabit:
            first = win::N_(
                "Detected as send card mode,  inconsistencies with  gigabit ethernet mode for system "
                "settings ");
            second = kToSendCard;
            break;
        case TModeSwitchQuestion::GigabitOverSendCard:
            first = win::N_("Detected as gigabit ethernet mode, inconsistencies with the send card mode ");
            second = kToGigabit;
            break;
        case TModeSwitchQuestion::GigabitOverVideoProcessor:
            first =
                win::N_("Detected as gigabit ethernet mode, inconsistencies with the video processor mode ");
            second = kToGigabit;
            break;
    }
    return win::_(first) + win::_(second);
}

}  // namespace kav::cfg

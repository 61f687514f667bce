/*
 * Moves the editable options between the program settings and the dialog's own SoftwareOptions,
 * and checks them in between. OptionsOf makes the copy to edit, CheckOptions names the first
 * fault, and ApplyOptions writes the copy back and reports what changed. ApplyOptions does no
 * checking itself, so CheckOptions should have passed first. The number of screens travels apart
 * from the other fields, because the settings keep a list of screens.
 */
#include "player/dialogs/softset/software_options.h"

#include <cctype>

#include "platform/win/gettext.h"

namespace kav::dialogs {

using kav::win::N_;

namespace {

// The fields the dialog edits, in one list for reading and applying.
template <typename From, typename To>
void CopyFields(const From& f, To& t) {
    // Used in both directions, as the two types share these field names. An option missing from
    // this list would neither reach the dialog nor be saved. screenCount is absent on purpose:
    // OptionsOf and ApplyOptions deal with it.
    t.ExitYesNo = f.ExitYesNo;
    t.AutoloadFile = f.AutoloadFile;
    t.gAutoLoadfilePlay = f.gAutoLoadfilePlay;
    t.gAutoStart = f.gAutoStart;
    t.gAutoStartDelay = f.gAutoStartDelay;
    t.gAutoHide = f.gAutoHide;
    t.PlayMainMinimized = f.PlayMainMinimized;
    t.UseVigilo = f.UseVigilo;
    t.gStaticTime = f.gStaticTime;
    t.ProjectNullTime = f.ProjectNullTime;
    t.AreaNullTime = f.AreaNullTime;
    t.ProOneRewind = f.ProOneRewind;
    t.Showframeborder = f.Showframeborder;
    t.AreaFillColor = f.AreaFillColor;
    t.HeadtailSpace = f.HeadtailSpace;
    t.Videoloadbefore = f.Videoloadbefore;
    t.Deinterlace = f.Deinterlace;
    t.BackGroundMusic = f.BackGroundMusic;
    t.BackGroundMusicVolue = f.BackGroundMusicVolue;
    t.Shutdown = f.Shutdown;
    t.ShutdownTime = f.ShutdownTime;
    t.Restart = f.Restart;
    t.RestartTime = f.RestartTime;
    t.RestartResponse = f.RestartResponse;
    t.ProBackup = f.ProBackup;
    t.ProBackupTime = f.ProBackupTime;
    t.Gigabit = f.Gigabit;
    t.GigabitRenderMs = f.GigabitRenderMs;
    t.CapScreenHide = f.CapScreenHide;
}

// Both limits belong to the range.
bool InRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

}  // namespace

SoftwareOptions OptionsOf(const foundation::KavrinovaSettings& settings) {
    SoftwareOptions options;
    CopyFields(settings, options);
    options.screenCount = static_cast<int32_t>(settings.screens.size());
    // WndRectCount is used just when the settings list no screens.
    if (options.screenCount == 0) options.screenCount = settings.WndRectCount;
    return options;
}

// Accepts 00:00:00 to 23:59:59 with two digits in each part: "24:00:00" fails on the hour, and
// "8:00:00" fails because it has seven characters.
bool IsClockTime(const std::string& text) {
    // The length is tested first, which makes the fixed positions used below valid.
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
    // The cast matters for bytes above 127, since isdigit is undefined for negative values.
    for (size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    const int hours = (text[0] - '0') * 10 + (text[1] - '0');
    const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
    const int seconds = (text[6] - '0') * 10 + (text[7] - '0');
    return hours < 24 && minutes < 60 && seconds < 60;
}

// Returns the first fault in the order below, or nullopt when there is none. The text is marked
// for translation but not translated; the caller does that when showing it.
std::optional<std::string> CheckOptions(const SoftwareOptions& o, int32_t maxScreens) {
    if (!InRange(o.screenCount, 1, maxScreens)) return N_("The number of screens is out of range");
    if (!InRange(o.gAutoStartDelay, 0, kMaxStartDelaySeconds)) return N_("The start delay is out of range");
    if (!InRange(o.gStaticTime, 1, kMaxPlaySeconds) || !InRange(o.ProjectNullTime, 1, kMaxPlaySeconds) ||
        !InRange(o.AreaNullTime, 1, kMaxPlaySeconds))
        return N_("A play time is out of range");
    if (!InRange(o.HeadtailSpace, 0, kMaxHeadtailSpace)) return N_("The head-to-tail space is out of range");
    if (!InRange(o.BackGroundMusicVolue, 0, 100)) return N_("The music volume is out of range");
    // A time is tested just when its switch is on, so an empty or half-typed time does not block
    // the dialog while the function is off. The backup interval below follows the same rule.
    if (o.Shutdown && !IsClockTime(o.ShutdownTime)) return N_("The shutdown time is not a time (hh:mm:ss)");
    if (o.Restart && !IsClockTime(o.RestartTime)) return N_("The restart time is not a time (hh:mm:ss)");
    if (o.ProBackup && !InRange(o.ProBackupTime, 1, kMaxBackupMinutes))
        return N_("The backup interval is out of range");
    if (!InRange(o.GigabitRenderMs, kMinRenderMs, kMaxRenderMs)) return N_("The frame time is out of range");
    return std::nullopt;
}

OptionsChange ApplyOptions(const SoftwareOptions& options, foundation::KavrinovaSettings& settings) {
    OptionsChange change;
    // The comparison has to come before CopyFields, which overwrites the old values and would make
    // it come out false each time.
    change.restartChanged = settings.Restart != options.Restart ||
                            settings.RestartTime != options.RestartTime ||
                            settings.RestartResponse != options.RestartResponse;
    // This is the length of the screen list, so it is 0 for an empty list even where OptionsOf
    // offered WndRectCount.
    change.screensBefore = static_cast<int32_t>(settings.screens.size());
    change.screensAfter = options.screenCount;
    // The screen list itself is not resized here; the caller gets the old and new counts in the
    // returned change.
    CopyFields(options, settings);
    return change;
}

}  // namespace kav::dialogs

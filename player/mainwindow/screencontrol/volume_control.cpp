/*
 * Finds the ALSA mixer element that carries a sound line and sets its mute switch or its volume.
 * Each call opens the default card's mixer, tries the line's names in order, changes the first
 * element that has the needed switch or volume, and closes the mixer on return. No handle is kept
 * between calls, and a mixer that does not open, a line without a usable element and a refused
 * change all come back as false.
 */
#include "player/mainwindow/screencontrol/volume_control.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>

namespace kav::mainwindow {
namespace {

using namespace std::string_view_literals;

constexpr std::array kSpeakers{"Master"sv, "Speaker"sv};
constexpr std::array kMicrophone{"Capture"sv, "Mic"sv};
constexpr std::array kWave{"PCM"sv, "Master"sv};
constexpr std::array kSynthesizer{"Synth"sv, "MIDI"sv};

using MixerPtr = std::unique_ptr<snd_mixer_t, int (*)(snd_mixer_t*)>;

MixerPtr OpenDefaultMixer() {
    snd_mixer_t* raw = nullptr;
    if (snd_mixer_open(&raw, 0) < 0) return MixerPtr(nullptr, snd_mixer_close);
    // Owned from here on, so the failing return below closes the handle; a null MixerPtr does not
    // call its deleter.
    MixerPtr mixer(raw, snd_mixer_close);
    if (snd_mixer_attach(raw, "default") < 0 || snd_mixer_selem_register(raw, nullptr, nullptr) < 0 ||
        snd_mixer_load(raw) < 0)
        return MixerPtr(nullptr, snd_mixer_close);
    return mixer;
}

// Runs `apply` on the first control of `line` that `usable` accepts; false when none does.
bool OnLine(VolumeLine line, const std::function<bool(snd_mixer_elem_t*)>& usable,
            const std::function<bool(snd_mixer_elem_t*)>& apply) {
    // Has to outlive `apply`, because the elements belong to this mixer and go with it.
    const MixerPtr mixer = OpenDefaultMixer();
    if (!mixer) return false;
    for (std::string_view name : VolumeControlNames(line)) {
        snd_mixer_selem_id_t* id = nullptr;
        // Stack memory that is released when the function returns, not per round; the name lists
        // hold two entries each, so it stays small.
        snd_mixer_selem_id_alloca(&id);
        snd_mixer_selem_id_set_index(id, 0);
        const std::string text(name);
        snd_mixer_selem_id_set_name(id, text.c_str());
        snd_mixer_elem_t* element = snd_mixer_find_selem(mixer.get(), id);
        // An element without the needed ability is passed over: if "PCM" has a volume but no
        // switch, muting the wave line goes on to "Master". A failing `apply` is final and does
        // not lead to the next name.
        if (element != nullptr && usable(element)) return apply(element);
    }
    return false;
}

}  // namespace

std::span<const std::string_view> VolumeControlNames(VolumeLine line) {
    switch (line) {
        case VolumeLine::Speakers:
            return kSpeakers;
        case VolumeLine::Microphone:
            return kMicrophone;
        case VolumeLine::Wave:
            return kWave;
        case VolumeLine::Synthesizer:
            return kSynthesizer;
    }
    // A value outside the enumeration gets no names, so OnLine returns false for it.
    return {};
}

bool IsCaptureLine(VolumeLine line) {
    return line == VolumeLine::Microphone;
}

bool TVolume::SetVolumeMute(VolumeLine line, bool mute) const {
    // An ALSA switch at 1 lets the sound through, hence the inversion.
    const int on = mute ? 0 : 1;
    if (IsCaptureLine(line))
        return OnLine(
            line, [](snd_mixer_elem_t* e) { return snd_mixer_selem_has_capture_switch(e) != 0; },
            [on](snd_mixer_elem_t* e) { return snd_mixer_selem_set_capture_switch_all(e, on) == 0; });
    return OnLine(
        line, [](snd_mixer_elem_t* e) { return snd_mixer_selem_has_playback_switch(e) != 0; },
        [on](snd_mixer_elem_t* e) { return snd_mixer_selem_set_playback_switch_all(e, on) == 0; });
}

bool TVolume::SetVolume(VolumeLine line, int32_t percent) const {
    const long share = std::clamp(percent, 0, 100);
    // Multiplies before dividing and drops the fraction: for a range of 0 to 87, a share of 50
    // gives 4350 / 100 = 43.
    auto scaled = [share](long low, long high) { return low + (high - low) * share / 100; };
    if (IsCaptureLine(line))
        return OnLine(
            line, [](snd_mixer_elem_t* e) { return snd_mixer_selem_has_capture_volume(e) != 0; },
            [&](snd_mixer_elem_t* e) {
                long low = 0, high = 0;
                snd_mixer_selem_get_capture_volume_range(e, &low, &high);
                return snd_mixer_selem_set_capture_volume_all(e, scaled(low, high)) == 0;
            });
    return OnLine(
        line, [](snd_mixer_elem_t* e) { return snd_mixer_selem_has_playback_volume(e) != 0; },
        [&](snd_mixer_elem_t* e) {
            long low = 0, high = 0;
            snd_mixer_selem_get_playback_volume_range(e, &low, &high);
            return snd_mixer_selem_set_playback_volume_all(e, scaled(low, high)) == 0;
        });
}

}  // namespace kav::mainwindow

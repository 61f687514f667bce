/*
 * Mutes or unmutes the default card's wave output by setting the playback switch of "PCM", or of
 * "Master" when "PCM" is missing or has no switch; the mixer is opened and closed within the call.
 */
#include "player/mainwindow/screencontrol/wave_mute.h"

#include <alsa/asoundlib.h>

#include <memory>

namespace kav::mainwindow {

bool SetWaveMuted(bool muted) {
    snd_mixer_t* raw = nullptr;
    if (snd_mixer_open(&raw, 0) < 0) return false;
    std::unique_ptr<snd_mixer_t, int (*)(snd_mixer_t*)> mixer(raw, snd_mixer_close);
    if (snd_mixer_attach(raw, "default") < 0 || snd_mixer_selem_register(raw, nullptr, nullptr) < 0 ||
        snd_mixer_load(raw) < 0)
        return false;
    for (const char* name : {"PCM", "Master"}) {
        snd_mixer_selem_id_t* id = nullptr;
        snd_mixer_selem_id_alloca(&id);
        snd_mixer_selem_id_set_index(id, 0);
        snd_mixer_selem_id_set_name(id, name);
        snd_mixer_elem_t* element = snd_mixer_find_selem(raw, id);
        if (element == nullptr || !snd_mixer_selem_has_playback_switch(element)) continue;
        // The first element with a switch decides, so a failure here is not followed by a try at
        // "Master".
        return snd_mixer_selem_set_playback_switch_all(element, muted ? 0 : 1) == 0;
    }
    return false;
}

}  // namespace kav::mainwindow

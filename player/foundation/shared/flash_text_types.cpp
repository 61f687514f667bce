/*
 * Supplies the flash-text effect names as a constant array of translation keys. The order is data:
 * an entry's index is its movie's number, so inserting, removing or sorting entries would attach
 * later names to the wrong movies. The spelling is data too, because a key such as "FW_foleing
 * show" has to match its catalog entry exactly. Callers receive the untranslated key and look up
 * the shown name themselves.
 */
#include "player/foundation/shared/flash_text_types.h"

#include <array>

#include "platform/win/gettext.h"

namespace kav::foundation {
namespace {

using kav::win::N_;

// The keys are marked for extraction: the catalogs give each effect its shown name, English included.
constexpr std::array<std::string_view, 73> kFlashEffectNames = {
    N_("FW_3d"),
    N_("FW_spirals"),
    N_("FW_nimbus"),
    N_("FW_radiation"),
    N_("FW_rebound"),
    N_("FW_pour appear under"),
    N_("FW_whereabouts"),
    N_("FW_fallen star"),
    N_("FW_snow"),
    N_("FW_stretch"),
    N_("FW_done"),
    N_("FW_optical scanning"),
    N_("FW_announcement"),
    N_("FW_aeparation"),
    N_("FW_half turn appear to fade"),
    N_("FW_stacked like emergent"),
    N_("FW_right"),
    N_("FW_blowing upward"),
    N_("FW_downward blowing"),
    N_("FW_downward scan"),
    N_("FW_drag left"),
    N_("FW_vertical merger"),
    N_("FW_explode"),
    N_("FW_rainbow"),
    N_("FW_thriller"),
    N_("FW_castle"),
    N_("FW_magnetic rotary"),
    N_("FW_spring"),
    N_("FW_fade"),
    N_("FW_reverse"),
    N_("FW_domino"),
    N_("FW_flip show"),
    N_("FW_wind"),
    N_("FW_floating"),
    N_("FW_scroll"),
    N_("FW_rolling stone"),
    N_("FW_scroll shadow"),
    N_("FW_waves"),
    N_("FW_rock"),
    N_("FW_flame"),
    N_("FW_laser"),
    N_("FW_somersault rotation"),
    N_("FW_falling"),
    N_("FW_neon lights"),
    N_("FW_run into ran"),
    N_("FW_bottle"),
    N_("FW_frog"),
    N_("FW_sharpen"),
    N_("FW_flash lamp"),
    N_("FW_flashing"),
    N_("FW_ray"),
    N_("FW_lamp"),
    N_("FW_leave"),
    N_("FW_random bounce"),
    N_("FW_random zoom"),
    N_("FW_random vibration"),
    N_("FW_jump"),
    N_("FW_radio waves"),
    N_("FW_extinguish lights"),
    N_("FW_a spark"),
    N_("FW_rotation appear"),
    N_("FW_rotational appear mobile"),
    N_("FW_cycle"),
    N_("FW_smokescreen"),
    N_("FW_swing"),
    N_("FW_shadow"),
    N_("FW_shadow explosion"),
    N_("FW_wings folded"),
    N_("FW_bomb"),
    N_("FW_foleing show"),
    N_("FW_vibration"),
    N_("FW_shaft rotation"),
    N_("FW_hit"),
};

}  // namespace

// The view covers static storage, so it stays valid for the life of the program. Its length is the
// declared 73, not the number of entries written: a dropped entry would leave an empty name at the
// end instead of a compile error.
std::span<const std::string_view> FlashEffectNames() {
    return kFlashEffectNames;
}

}  // namespace kav::foundation

/*
 * Each step here changes the area or a background record together with the matching view fields,
 * so the form can be refilled from the view alone. A row in the view's names and the same index in
 * ElementList must mean the same item, so moves and erasures touch both. Steps that index by the
 * selected row do not check it; the caller must have a valid selection first.
 */
#include "player/editors/framebase/play_item_frame.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "player/foundation/shared/transition_list.h"
#include "player/model/core/element_background.h"
#include "player/model/core/element_container.h"

namespace kav::editors::framebase {

std::string Translated(const Translate& translate, const std::string& text) {
    return translate ? translate(text) : text;
}

std::vector<std::string> TransitionNames(const Translate& translate) {
    // "Random" takes row 0, so transition n of the shared list sits at row n + 1; ShowTransition
    // subtracts that 1 again.
    std::vector<std::string> names{Translated(translate, "Random")};
    for (const auto& t : kav::foundation::SharedTransitionList().transitions)
        names.push_back(Translated(translate, t.TransitionName));
    return names;
}

int RememberedItem(const kav::model::TElementContainer& area, int count) {
    const int remembered = area.Selectindex();
    // A stale index such as 5 with 3 items gives 0. An empty list also gives 0, so the caller has
    // to handle that case itself.
    return remembered >= 0 && remembered < count ? remembered : 0;
}

// Leaves view.selected as it was, so it may now point past the end; the caller picks the next row.
void EraseSelected(kav::model::TElementContainer& area, PlayItemView& view) {
    const int index = view.selected;
    area.ElementList.erase(area.ElementList.begin() + index);
    view.names.erase(view.names.begin() + index);
}

bool RefreshListButtons(PlayItemView& view, int count) {
    const bool selected = view.selected >= 0 && view.selected < count;
    view.editEnabled = selected;
    view.deleteEnabled = selected;
    view.upEnabled = selected && view.selected > 0;
    view.downEnabled = selected && view.selected < count - 1;
    view.sameEnabled = selected && view.selected < count - 1;
    return selected;
}

void ShowTransition(PlayItemView& view, int index, const Translate& translate) {
    view.directions.clear();
    view.continuousSpeed = index >= kFirstContinuousSpeedStunt;
    view.holdEnabled = !view.continuousSpeed;
    view.directionEnabled = index != 0;
    if (index == 0) return;
    const auto& transitions = kav::foundation::SharedTransitionList().transitions;
    // The cast turns a negative index into a huge one, so this check stops both ends and leaves
    // the directions empty.
    if (static_cast<size_t>(index - 1) >= transitions.size()) return;
    const auto& directions = transitions[static_cast<size_t>(index - 1)].Direction;
    // With a single direction there is no "Random" row, so row 0 is valid in both cases.
    if (directions.size() > 1) view.directions.push_back(Translated(translate, "Random"));
    for (const auto& d : directions)
        view.directions.push_back(Translated(translate, d.Name));
}

void MoveSelected(kav::model::TElementContainer& area, PlayItemView& view, int step) {
    const int index = view.selected;
    if (step < 0)
        area.MoveUp(index);
    else
        area.MoveDown(index);
    // MoveUp and MoveDown take no distance, so step must be -1 or 1 for the names to keep matching
    // the area.
    std::swap(view.names[static_cast<size_t>(index)], view.names[static_cast<size_t>(index + step)]);
    view.selected = index + step;
    area.SetSelectindex(view.selected);
}

void ChooseBackgroundKind(kav::model::ElementBackground& background, PlayItemView& view, int index,
                          const ChoosePicture& choosePicture) {
    background.FBkShowMode = index;
    if (index == kav::model::kBackgroundPicture) {
        std::error_code error;
        // The error_code overload does not throw; a failed lookup counts as a missing file and
        // asks for a picture.
        if (background.FBkPicName.empty() || !std::filesystem::exists(background.FBkPicName, error)) {
            const std::optional<std::string> picture = choosePicture ? choosePicture() : std::nullopt;
            if (picture) {
                background.FBkPicName = *picture;
                background.FBkPicShowMode = view.bkPicShowMode;
            } else {
                background.FBkShowMode = kav::model::kBackgroundColour;  // no usable picture: plain colour
            }
        }
    }
    // Read back rather than copied from index, because a cancelled dialog has replaced the picture
    // kind with the plain colour.
    view.bkShowMode = background.FBkShowMode;
    view.bkPicName = background.FBkPicName;
}

bool ChooseBackgroundPicture(kav::model::ElementBackground& background, PlayItemView& view,
                             const ChoosePicture& choosePicture) {
    // Calling an empty std::function would throw.
    if (!choosePicture) return false;
    const std::optional<std::string> picture = choosePicture();
    if (!picture) return false;
    background.FBkPicName = *picture;
    background.FBkPicShowMode = view.bkPicShowMode;
    view.bkPicName = *picture;
    return true;
}

bool SetGradientColour(kav::model::ElementBackground& background, PlayItemView& view, int which,
                       int32_t bgr) {
    if (which < 0 || which > 6) return false;
    int32_t* colours[7] = {&background.FBKgradientA, &background.FBKgradientB, &background.FBKgradientC,
                           &background.FBKgradientD, &background.FBKgradientE, &background.FBKgradientF,
                           &background.FBKgradientG};
    *colours[which] = bgr;
    view.gradient[static_cast<size_t>(which)] = bgr;
    return true;
}

}  // namespace kav::editors::framebase

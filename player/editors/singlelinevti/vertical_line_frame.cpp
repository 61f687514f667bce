#include "player/editors/singlelinevti/vertical_line_frame.h"

#include <algorithm>

#include "player/editors/textedit/singleline_editor.h"
#include "player/foundation/shared/transition_list.h"
#include "player/model/core/element_container.h"
#include "player/model/singleline/single_line_element.h"

namespace kav::editors::singlelinevti {

using kav::editors::textedit::kFirstContinuousEffect;
using kav::model::TMSingleLine;

namespace {

// The transition list ends with the four continuous moves of horizontal areas; vertical areas scroll
// up and down instead.
constexpr size_t kHorizontalMoves = 4;

}  // namespace

std::vector<std::string> VerticalLineFrame::EffectNames() const {
    std::vector<std::string> names{Tr("Random")};
    const auto& transitions = kav::foundation::SharedTransitionList().transitions;
    const size_t pages = transitions.size() > kHorizontalMoves ? transitions.size() - kHorizontalMoves : 0;
    for (size_t i = 0; i < pages; ++i)
        names.push_back(Tr(transitions[i].TransitionName));
    names.push_back(Tr("Continuous moving upward"));
    names.push_back(Tr("Continuous moving downward"));
    return names;
}

void VerticalLineFrame::CBallconnectClick(bool checked) {
    if (!area_) return;
    area_->SetHeadtail(checked);
    view_.headtail = checked;
}

void VerticalLineFrame::ShowEffect(int effect, int hold) {
    const bool scroll = effect >= kFirstContinuousEffect;
    view_.continuousSpeed = scroll;
    view_.holdEnabled = !scroll;
    view_.speedEnabled = scroll;  // the "Run Speed" label
    view_.positionEnabled = !scroll;
    view_.interval = hold;
}

int VerticalLineFrame::EffectHold(int effect) const {
    return effect >= kFirstContinuousEffect ? kav::editors::singleline::kMovingHold
                                            : kav::editors::singleline::kDirectShowHold;
}

void VerticalLineFrame::CopySameMode(const TMSingleLine& from, TMSingleLine& to) const {
    SingleLineFrame::CopySameMode(from, to);
    to.SetStunt(from.Stunt());
}

}  // namespace kav::editors::singlelinevti

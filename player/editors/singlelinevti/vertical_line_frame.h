#pragma once
// TframSingleLineVti's logic: the items of a vertical text area ("singletextvti") as the single-line
// frame lists and edits them, with the vertical kind's effects: "Random", the page transitions and the
// continuous upward and downward scrolls. A transition pages with the sixteen-step speeds, the hold
// time and the alignment; a scroll runs with the eight-step speeds. Every item keeps its own effect
// (no head-to-tail lock).
#include "player/editors/singleline/single_line_frame.h"

namespace kav::editors::singlelinevti {

class VerticalLineFrame final : public kav::editors::singleline::SingleLineFrame {
  public:
    using SingleLineFrame::SingleLineFrame;

    std::vector<std::string> EffectNames() const override;
    // The check box is hidden for this kind: the flag is only stored.
    void CBallconnectClick(bool checked) override;

  protected:
    std::string_view ItemType() const override { return kav::model::kVerticalLineAreaType; }
    void ShowEffect(int effect, int hold) override;
    int EffectHold(int effect) const override;
    void AfterEffectChange(kav::model::TMSingleLine&) override {}
    bool LockedByHeadtail() const override { return false; }
    void CopySameMode(const kav::model::TMSingleLine& from, kav::model::TMSingleLine& to) const override;
};

}  // namespace kav::editors::singlelinevti

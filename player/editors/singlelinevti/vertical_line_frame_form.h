#pragma once
// TframSingleLineVti: the property frame of a vertical text area. The single-line frame's form with
// the vertical effect list, the eight-step scroll speeds beside the sixteen-step transition speeds,
// the hidden head-to-tail box and the vertical editor (TFrm_edittxtsVti).
#include "player/editors/singleline/single_line_frame_form.h"

namespace kav::editors::singlelinevti {

class TframSingleLineVti final : public kav::editors::singleline::TframSingleLine {
  public:
    TframSingleLineVti(kav::win::Prompter& prompter, kav::editors::singleline::SingleLineFrameWiring wiring,
                       QWidget* parent = nullptr);
};

}  // namespace kav::editors::singlelinevti

#include "player/editors/singlelinevti/vertical_line_frame_form.h"

#include "player/editors/singlelinevti/vertical_line_frame.h"

namespace kav::editors::singlelinevti {

using kav::editors::singleline::SingleLineFrame;
using kav::editors::singleline::SingleLineFrameHost;

namespace {

constexpr int kScrollSpeeds = 8;

}  // namespace

TframSingleLineVti::TframSingleLineVti(kav::win::Prompter& prompter,
                                       kav::editors::singleline::SingleLineFrameWiring wiring,
                                       QWidget* parent)
    : TframSingleLine(prompter, std::move(wiring), parent,
                      Kind{[](SingleLineFrameHost host) -> std::unique_ptr<SingleLineFrame> {
                               return std::make_unique<VerticalLineFrame>(std::move(host));
                           },
                           kav::model::kVerticalLineAreaType, "framSingleLineVti", kScrollSpeeds, true,
                           kav::editors::framebase::TextureOpener::SingleLineVertical}) {}

}  // namespace kav::editors::singlelinevti

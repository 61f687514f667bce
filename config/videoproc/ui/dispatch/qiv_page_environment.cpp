/*
 * Finds the shown device's working copy or read-back record by its index in the shared state, and
 * puts up the pages' message boxes.
 */
#include "config/videoproc/ui/dispatch/qiv_page_environment.h"

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"

namespace kav::vp {

// The index is loaded once, so the range check and the access use the same value even if it
// changes between them.
cfg::TQIV_para* TQIVPageEnvironment::WorkingCopy() const {
    const int index = shared.CurrentQIVDeviceIndex.load();
    if (index < 0 || index >= qiv.GetQIV_fileparaCount()) return nullptr;
    return &qiv.GetQIV_filepara(index);
}

cfg::TQIV_para* TQIVPageEnvironment::DeviceRecord() const {
    const int index = shared.CurrentQIVDeviceIndex.load();
    if (index < 0 || index >= qiv.GetQIV_paraCount()) return nullptr;
    return &qiv.GetQIV_para(index);
}

void TQIVPageEnvironment::Box(const std::string& text, win::PromptIcon icon) const {
    if (prompter == nullptr) return;
    prompter->Ask({text, Tr("Prompt"), win::PromptButtons::Ok, icon});
}

}  // namespace kav::vp

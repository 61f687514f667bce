/*
 * Holds one process-wide, non-owning pointer to the screen configuration behind the models' frame
 * rate.
 */
#include "config/model/registers/library_tx.h"

#include <atomic>

namespace kav::cfg {

namespace {
std::atomic<const TTx*> gLibraryTx{nullptr};
}

void SetLibraryTx(const TTx* tx) {
    gLibraryTx.store(tx);
}

const TTx* GetLibraryTx() {
    return gLibraryTx.load();
}

std::uint32_t LibraryFrameRate() {
    // One load, so the check and the use see the same pointer.
    const TTx* tx = GetLibraryTx();
    if (tx == nullptr || tx->TxcCount() == 0) return 0;
    return tx->GetTxc(0).DVI_Frame;
}

}  // namespace kav::cfg

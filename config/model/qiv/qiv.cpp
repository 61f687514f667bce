/*
 * Seeds the three lists, so index 0 is valid after construction.
 */
#include "config/model/qiv/qiv.h"

namespace kav::cfg {

Tqiv::Tqiv() {
    FParas.Add(std::make_unique<TQIV_para>());
    FFileParas.Add(std::make_unique<TQIV_para>());
    FTaskLists.Add(std::make_unique<TQIV_TaskList>());
}

}  // namespace kav::cfg

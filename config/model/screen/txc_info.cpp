/*
 * Copies the placement records of a card and its ports, and sums the receiving cards over whatever
 * port records the list holds.
 */
#include "config/model/screen/txc_info.h"

namespace kav::cfg {

void TTxcPortInfo::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TTxcPortInfo>(Source, *this);
    RealRxcCount = s.RealRxcCount;
    X = s.X;
    Y = s.Y;
    Right = s.Right;
    Bottom = s.Bottom;
}

TTxcInfo::TTxcInfo() {
    // The count is only a starting point: ports can be added or removed later, and Assign takes
    // over the source's list.
    for (int i = 0; i < 4; ++i)
        FPorts.Add(std::make_unique<TTxcPortInfo>());
}

TTxcInfo::~TTxcInfo() = default;

std::uint32_t TTxcInfo::RealRxcCount() const {
    std::uint32_t sum = 0;
    for (const auto& port : FPorts)
        sum += port->RealRxcCount;
    return sum;
}

void TTxcInfo::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TTxcInfo>(Source, *this);
    if (&s == this) return;
    X = s.X;
    Y = s.Y;
    Right = s.Right;
    Bottom = s.Bottom;
    FPorts.AssignCopies(s.FPorts);
}

}  // namespace kav::cfg

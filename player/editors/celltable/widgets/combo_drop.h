#pragma once
// Widens a combo box's drop-down list to its longest item (AdjustComboDropWidth's rule).
class QComboBox;

namespace kav::editors::celltable {

void AdjustComboDrop(QComboBox* box);

}  // namespace kav::editors::celltable

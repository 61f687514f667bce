#pragma once
// The three state pictures of the result rows (18 x 18): 0 passed, 1 warning, 2 failed.
#include <QIcon>

namespace kav::envcheck {

QIcon StateIcon(int state);

}  // namespace kav::envcheck

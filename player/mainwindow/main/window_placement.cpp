#include "player/mainwindow/main/window_placement.h"

#include <algorithm>

namespace kav::mainwindow {

QPoint WorkAreaCorner(const QRect& workArea, const QSize& client, const QMargins& frame) {
    const int outerWidth = client.width() + frame.left() + frame.right();
    const int outerHeight = client.height() + frame.top() + frame.bottom();
    // A frame larger than the work area keeps its title bar and left edge on the screen.
    return {std::max(workArea.left(), workArea.left() + workArea.width() - outerWidth),
            std::max(workArea.top(), workArea.top() + workArea.height() - outerHeight)};
}

}  // namespace kav::mainwindow

/*
 * Turns a colour into a style sheet on the status bar, which replaces the style sheet the bar had
 * before.
 */
#include "config/windows/statuscolour/status_bar_colour.h"

#include <QStatusBar>

namespace kav::cfgwin {

void ApplyStatusColor(QStatusBar* bar, TStatusColor colour) {
    switch (colour) {
        case TStatusColor::Blue:
            bar->setStyleSheet("color: blue");
            break;
        case TStatusColor::Red:
            bar->setStyleSheet("color: red");
            break;
        case TStatusColor::Black:
            bar->setStyleSheet("color: black");
            break;
        // No style sheet is set, so the colour of the last call stays.
        case TStatusColor::Keep:
            break;
    }
}

}  // namespace kav::cfgwin

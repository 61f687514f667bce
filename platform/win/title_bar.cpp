#include "platform/win/title_bar.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>
#include <QWidget>

namespace kav::win {

int TitleBarWidth(const QWidget& window) {
    // Room for the close, minimise and maximise buttons and the frame, as most window managers draw them.
    constexpr int kTitleButtonsWidth = 140;
    // As Qt hands the title to the window manager: the program's name is added unless the title ends
    // with it, and stands alone for an empty title.
    QString shown = window.windowTitle();
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty() && !shown.endsWith(program))
        shown += (shown.isEmpty() ? QString() : QStringLiteral(" \u2014 ")) + program;
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(shown) + kTitleButtonsWidth;
}

}  // namespace kav::win

/*
 * Turns the typed column and row counts into numbers within range and sends both to the editor in
 * one WM_GRID_NEW message.
 */
#include "player/editors/celltable/newtable/new_table_dialog.h"

#include <algorithm>

#include "player/editors/celltable/grid_messages.h"

namespace kav::editors::celltable {

namespace {

// Only lowers: with maximum 10, "12" becomes "10", but "0" and unreadable text stay as typed.
QString Clamp(const QString& text, int32_t maximum) {
    if (text.isEmpty()) return QStringLiteral("3");
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok && value > maximum) return QString::number(maximum);
    return text;
}

// Closes what Clamp leaves open: "0" is raised to 1, and text that is no number counts as 3.
int32_t Count(const QString& text, int32_t maximum) {
    bool ok = false;
    const int value = Clamp(text, maximum).toInt(&ok);
    return ok ? std::clamp(value, 1, maximum) : 3;
}

}  // namespace

QString NewTableDialog::ClampColumnsText(const QString& text) {
    return Clamp(text, kMaxColumns);
}

QString NewTableDialog::ClampRowsText(const QString& text) {
    return Clamp(text, kMaxRows);
}

void NewTableDialog::Ok(const QString& columns, const QString& rows) const {
    kav::win::SendMessage(editor_, WM_GRID_NEW, static_cast<kav::win::WParam>(Count(columns, kMaxColumns)),
                          Count(rows, kMaxRows));
}

}  // namespace kav::editors::celltable

/*
 * Filters the typing in a table's cell editors through two rules supplied by the owner. A key
 * press first stores the editor's text, then is swallowed if the key rule refuses it; the release
 * passes the new text and the stored one to the second rule, which may replace the text. The order
 * press, then release, is what makes the stored text the one before the key.
 */
#include "config/windows/outputoffset/digit_cell_delegate.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace kav::cfgwin {

TDigitCellDelegate::TDigitCellDelegate(KeyRule accepts, AfterKeyRule afterKey, QObject* parent)
    : QStyledItemDelegate(parent), accepts_(std::move(accepts)), afterKey_(std::move(afterKey)) {}

QWidget* TDigitCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The delegate is its own filter; the cast is needed because createEditor is const and
    // installEventFilter takes a non-const object.
    editor->installEventFilter(const_cast<TDigitCellDelegate*>(this));
    return editor;
}

bool TDigitCellDelegate::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit != nullptr && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        before_ = edit->text().toStdString();
        const QString text = key->text();
        char32_t code = 0;
        if (key->key() == Qt::Key_Backspace)
            code = 8;
        else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            code = 13;
        else if (!text.isEmpty())
            code = text.at(0).unicode();
        // Keys without text (arrows, Tab, Delete) move or edit as usual.
        if (code != 0 && !accepts_(code)) return true;
    } else if (edit != nullptr && event->type() == QEvent::KeyRelease) {
        const std::string corrected = afterKey_(edit->text().toStdString(), before_);
        // Written only on a real change, because setText moves the cursor to the end.
        if (corrected != edit->text().toStdString()) edit->setText(QString::fromStdString(corrected));
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

}  // namespace kav::cfgwin

#pragma once
// The typing rules of a table of numbers: the cell editor takes only the keys the rule lets through,
// and after each key the rule may correct the text (given the text before the key).
#include <functional>
#include <string>

#include <QStyledItemDelegate>

namespace kav::cfgwin {

class TDigitCellDelegate : public QStyledItemDelegate {
  public:
    using KeyRule = std::function<bool(char32_t key)>;
    using AfterKeyRule = std::function<std::string(const std::string& text, const std::string& before)>;

    TDigitCellDelegate(KeyRule accepts, AfterKeyRule afterKey, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Owned by the UI thread.
    KeyRule accepts_;
    AfterKeyRule afterKey_;
    std::string before_;  // the editor's text at the last key-down
};

}  // namespace kav::cfgwin

#pragma once
// The brightness box: a spin box that keeps what was typed when it lies outside its range (a plain
// spin box drops the key that leaves the range, so "250" became "25" without a word), so that the
// dialog's check can name the range. Leaving the box or pressing Enter does not correct such a text.
#include <QSpinBox>

namespace kav::dialogs {

class TLevelSpinBox : public QSpinBox {
  public:
    using QSpinBox::QSpinBox;

    // The level as typed: the value, or the typed number when it lies outside the range (-1 when the
    // text is no number).
    int TypedValue() const;

  protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Digits whose number lies outside the range.
    bool OutOfRange() const;
};

}  // namespace kav::dialogs

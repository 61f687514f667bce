#pragma once
// The base of the console's settings pages over a presenter: while the page is shown it looks at the
// console's state a few times a second (a request running or ending, a device read back or chosen),
// so that its enabling and values follow without the console calling the page; and it makes the
// numeric edits whose value the presenter checks when the user leaves them. Its content scrolls.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QTimer;

namespace kav::vp {

class TRzSpinEditEx;

class TQIVPageWidget : public QWidget {
  public:
    explicit TQIVPageWidget(QWidget* parent = nullptr);

    // The texts in the current language (the page calls it whenever it is shown).
    virtual void Translate() = 0;
    // The presenter's values now (the page calls it when shown and while shown).
    virtual void Sync() = 0;

  protected:
    // The page's content, inside a scroll area that fills the page (a tall page scrolls in a short
    // window, a page wider than the settings pane scrolls sideways); the page lays its controls out
    // on it.
    QWidget* Body() const { return body_; }
    // A spin edit over the full 16-bit range: the presenter holds the value within the model's
    // limits; `left` gets the typed value when the edit is left or Enter is pressed.
    TRzSpinEditEx* MakeValueEdit(const char* name, std::function<void(int)> left);
    // Puts `items` into a list unless it holds them already (the choice is left to the caller).
    static void FillList(QComboBox& list, const std::vector<std::string>& items);
    // True while the page writes its controls: their change handlers do nothing.
    bool Filling() const { return filling_; }
    void SetFilling(bool on) { filling_ = on; }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    // User-interface thread.
    QTimer* sync_ = nullptr;
    QWidget* body_ = nullptr;
    bool filling_ = false;
};

}  // namespace kav::vp

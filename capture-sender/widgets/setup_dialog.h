#pragma once
// The setup dialog: frame position and size, frame colours, scaling to the LED size, the adapter and
// the automatic start. Its logic is SetupPresenter's.
#include <QDialog>

#include "capture-sender/core/setup_presenter.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace kav::fencel {

class SetupDialog final : public QDialog {
  public:
    SetupDialog(FramePresenter& frame, QWidget* parent);

    // The edits (user thread), for tests that drive the dialog as a user would.
    QSpinBox* SpinEdit1 = nullptr;  // X
    QSpinBox* SpinEdit2 = nullptr;  // Y
    QSpinBox* SpinEdit3 = nullptr;  // Width
    QSpinBox* SpinEdit4 = nullptr;  // Height
    QSpinBox* SpinEdit5 = nullptr;  // Screen Width
    QSpinBox* SpinEdit6 = nullptr;  // Screen Height
    QPushButton* RzColorEdit1 = nullptr;
    QPushButton* RzColorEdit2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // Scale
    QCheckBox* CheckBox2 = nullptr;  // Auto start
    QComboBox* ComboBox1 = nullptr;  // Net Card

    SetupPresenter& presenter() { return presenter_; }
    // Sets a colour edit as the colour chooser would.
    void ChooseColor(QPushButton* edit, FrameColor color);

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    void Translate();
    void Load(const SetupValues& values);
    void ShowColor(QPushButton* edit, FrameColor color);
    void EnableScreenSize(bool enabled);

    // Owned by the user thread.
    SetupPresenter presenter_;
    QLabel* screenWidthLabel_ = nullptr;
    QLabel* screenHeightLabel_ = nullptr;
    std::vector<std::pair<QLabel*, const char*>> labels_;
    bool loading_ = false;  // change handlers are detached while the dialog loads its edits
};

// A colour of the settings file as a Qt colour, and back.
QColor ToQColor(FrameColor color);
FrameColor FromQColor(const QColor& color);

}  // namespace kav::fencel

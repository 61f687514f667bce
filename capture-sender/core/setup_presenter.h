#pragma once
// The logic of the setup dialog: loading its edits from the frame, moving and sizing the frame while
// the position edits change, and taking everything over (and writing the settings) when it closes.
#include <string>
#include <vector>

#include "capture-sender/core/frame_presenter.h"

namespace kav::fencel {

// The dialog's edits.
struct SetupValues {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
    FrameColor outerColor = kColorBlack;
    FrameColor middleColor = kColorRed;
    bool scale = false;
    int screenWidth = 512;
    int screenHeight = 384;
    int adapter = 0;
    bool autoStart = false;
    friend bool operator==(const SetupValues&, const SetupValues&) = default;
};

// Ranges of the LED size edits.
inline constexpr int kSetupMaxX = 1920;
inline constexpr int kSetupMaxY = 1080;

// The largest values of the position and size edits: the display's size, where the frame is kept.
struct SetupLimits {
    int maxX = kSetupMaxX;
    int maxY = kSetupMaxY;
    friend bool operator==(const SetupLimits&, const SetupLimits&) = default;
};

class SetupPresenter {
  public:
    explicit SetupPresenter(FramePresenter& frame) : frame_(frame) {}

    // Whether the "Net Card" list can be used (there is at least one adapter).
    bool AdapterListEnabled() const;
    const std::vector<std::string>& AdapterNames() const;
    // The ranges of the X, Y, Width and Height edits (1920 x 1080 when the display is unknown).
    SetupLimits Limits() const;
    // FormShow: the edits as loaded from the frame; loading them moves nothing.
    SetupValues FormShow();
    // Whether "Screen Width", "Screen Height" and their edits are enabled.
    bool ScreenSizeEnabled() const { return values_.scale; }

    // Change handlers while the dialog is open.
    void SpinEdit1Change(int x);
    void SpinEdit2Change(int y);
    void SpinEdit3Change(int width);
    void SpinEdit4Change(int height);
    void SpinEdit5Change(int screenWidth);
    void SpinEdit6Change(int screenHeight);
    void RzColorEdit1Change(FrameColor color);
    void RzColorEdit2Change(FrameColor color);
    void CheckBox1Click(bool scale);
    void CheckBox2Click(bool autoStart);
    void ComboBox1Change(int index);

    // FormClose: everything into the frame, the frame to the edits' place (kept on the display), the
    // settings written.
    void FormClose();

    const SetupValues& values() const { return values_; }

  private:
    void MoveFrame();

    FramePresenter& frame_;
    // Owned by the user thread.
    SetupValues values_;
};

}  // namespace kav::fencel

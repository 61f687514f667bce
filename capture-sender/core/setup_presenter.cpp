/*
 * Keeps a copy of the dialog's edits and passes changes on to the frame presenter at different
 * times. Position and size edits move the window at once, the LED size, scale, adapter and auto
 * start edits go straight into the shared settings, and colours wait for FormClose. FormShow has
 * to run first, because each move sends the whole copied rectangle and closing writes back the
 * whole copy.
 */
#include "capture-sender/core/setup_presenter.h"

#include <algorithm>

namespace kav::fencel {

bool SetupPresenter::AdapterListEnabled() const {
    return !frame_.adapters().displayNames.empty();
}

const std::vector<std::string>& SetupPresenter::AdapterNames() const {
    return frame_.adapters().displayNames;
}

SetupLimits SetupPresenter::Limits() const {
    const FrameRect display = frame_.view().DisplayRect();
    // std::clamp in FormShow needs an upper bound no lower than its lower one, so an unknown
    // display must not give a limit of 0; the default limits are returned instead.
    if (display.width < 1 || display.height < 1) return {};
    return {display.width, display.height};
}

SetupValues SetupPresenter::FormShow() {
    const FencelSettings& s = frame_.values();
    const FrameRect frame = frame_.view().Geometry();
    const SetupLimits limits = Limits();
    values_.x = std::clamp(frame.left, 0, limits.maxX);
    values_.y = std::clamp(frame.top, 0, limits.maxY);
    values_.width = std::clamp(frame.width, 1, limits.maxX);
    values_.height = std::clamp(frame.height, 1, limits.maxY);
    values_.scale = s.zoom;
    // Without scaling the LED size is loaded from the frame: a 400 x 300 frame shows 400 x 300
    // even where the settings hold 512 x 384, and FormClose stores what the edits hold.
    values_.screenWidth = s.zoom ? s.screenWidth : values_.width;
    values_.screenHeight = s.zoom ? s.screenHeight : values_.height;
    values_.outerColor = s.outerColor;
    values_.middleColor = s.middleColor;
    values_.adapter = s.adapter;
    values_.autoStart = s.autoStart;
    return values_;
}

void SetupPresenter::MoveFrame() {
    frame_.view().SetGeometry({values_.x, values_.y, values_.width, values_.height});
    // Refreshes the position text, which has to come after SetGeometry to show the new place.
    frame_.MouseMoved();
    frame_.view().Redraw();
}

void SetupPresenter::SpinEdit1Change(int x) {
    values_.x = x;
    MoveFrame();
}

void SetupPresenter::SpinEdit2Change(int y) {
    values_.y = y;
    MoveFrame();
}

void SetupPresenter::SpinEdit3Change(int width) {
    values_.width = width;
    MoveFrame();
}

void SetupPresenter::SpinEdit4Change(int height) {
    values_.height = height;
    MoveFrame();
}

void SetupPresenter::SpinEdit5Change(int screenWidth) {
    values_.screenWidth = screenWidth;
    frame_.values().screenWidth = screenWidth;
}

void SetupPresenter::SpinEdit6Change(int screenHeight) {
    values_.screenHeight = screenHeight;
    frame_.values().screenHeight = screenHeight;
}

void SetupPresenter::RzColorEdit1Change(FrameColor color) {
    values_.outerColor = color;  // shown when the dialog closes
}

void SetupPresenter::RzColorEdit2Change(FrameColor color) {
    values_.middleColor = color;
}

void SetupPresenter::CheckBox1Click(bool scale) {
    values_.scale = scale;
    frame_.values().zoom = scale;
}

void SetupPresenter::CheckBox2Click(bool autoStart) {
    values_.autoStart = autoStart;
    frame_.values().autoStart = autoStart;
}

void SetupPresenter::ComboBox1Change(int index) {
    values_.adapter = index;
    frame_.values().adapter = index;
}

void SetupPresenter::FormClose() {
    FencelSettings& s = frame_.values();
    s.left = values_.x;
    s.top = values_.y;
    s.width = values_.width;
    s.height = values_.height;
    s.screenWidth = values_.screenWidth;
    s.screenHeight = values_.screenHeight;
    s.outerColor = values_.outerColor;
    s.middleColor = values_.middleColor;
    if (values_.adapter >= 0) s.adapter = values_.adapter;
    s.autoStart = values_.autoStart;
    s.zoom = values_.scale;
    frame_.view().SetGeometry({s.left, s.top, s.width, s.height});
    // Each edit stays within the display, but a place and a size together may still reach past its
    // edge: the frame goes back onto it, as after a drag, and is saved where it is.
    frame_.PutFrameOnDisplay();
    // Saved only after the frame was put back onto the display, so that the file gets the
    // corrected place.
    frame_.saveSetupValue();
    frame_.view().Redraw();
}

}  // namespace kav::fencel

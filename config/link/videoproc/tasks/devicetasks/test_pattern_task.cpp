/*
 * Sends a test pattern to one video processor after the device check and, for parameter 62, after
 * making the wanted image the selected one. RunQIVTestPatternTask builds one TestPattern object
 * for one Run; when SelectImage returns false, Run ends before the pattern is written. The parts
 * share one step counter, and a branch that is skipped adds the steps it would have taken, so both
 * ways reach the same total.
 */
#include "config/link/videoproc/protocol/commands/command_codes.h"
#include "config/link/videoproc/protocol/commands/parameter_blocks.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/tasks/devicetasks/device_tasks.h"
#include "config/link/videoproc/tasks/screenwrite/write_task_helpers.h"

namespace kav::vp {

namespace {

// Replaces the first marker only and assumes it is two characters long, as %s and %d are. A text
// without the marker comes back unchanged.
std::string Replaced(std::string text, const char* marker, const std::string& with) {
    if (const auto at = text.find(marker); at != std::string::npos) text.replace(at, 2, with);
    return text;
}

// "Switch to image %d" with the image counted from 1.
std::string SwitchCaption(std::uint16_t image) {
    // The inner text is filled in first: image 1 gives "image 2", then "Switch to image 2".
    return Replaced(Tr("Switch to %s"), "%s", Replaced(Tr("image %d"), "%d", std::to_string(image + 1)));
}

class TestPattern {
  public:
    // With polls_ = 10 the total is 25 steps: 23 for selecting the image (three single steps and
    // two waits of 10), one for the final write and one left for the device check. polls_ has to
    // be declared before steps_, whose initializer uses it.
    TestPattern(QIVTaskEnv& env, const std::string& messageStr, std::uint16_t image,
                const QIVDeviceTarget& target, std::uint16_t value, std::uint8_t parameter)
        : env_(env),
          call_(env.call),
          messageStr_(messageStr),
          image_(image),
          target_(target),
          value_(value),
          parameter_(parameter),
          polls_(QIVIdlePolls(env.call)),
          steps_(env.call, 2 * polls_ + 5) {}

    bool Run() {
        cfg::tag_QIVVersion version;
        // A value here means the task is over, either way, and is its result; only an empty
        // optional lets the task go on.
        if (const std::optional<bool> ended = QIVCheckEnds(
                CheckQIVDevice(env_, target_.device, target_.type, target_.applyAll, steps_, version)))
            return *ended;
        if (parameter_ == kQIVSelectedImageIndex) {
            if (!SelectImage()) return false;
        } else {
            AddSteps(steps_, 2 * polls_ + 3);
        }
        call_.AddressDevice(target_.device);
        const bool sent =
            WriteQIVTestPattern(call_, QIVDeviceAddress(target_.device), messageStr_, parameter_, value_);
        call_.link.SendResult = sent ? cfg::seOK : cfg::seqivSetupErr;
        call_.status.szMessagestr = messageStr_ + (sent ? QIVTextOk() : QIVTextFailed());
        steps_.Step();
        call_.Report();
        return sent;
    }

  private:
    // The selected image read from the device; none when the read failed.
    std::optional<std::uint16_t> ReadSelected() {
        cfg::tag_QIVParameters read;
        if (!ReadQIVValues(call_, target_.device, kQIVSelectedImageIndex, 1, read)) return std::nullopt;
        return QIVValueOf(read, kQIVSelectedImageIndex);
    }

    // Brings the progress to its end before the failure text is reported, since the remaining
    // steps will not run.
    bool Fail(std::string text) {
        FinishSteps(steps_);
        SayQIVResult(call_, std::move(text), cfg::seqivSetupErr);
        return false;
    }

    // Makes the image the selected one; false (with the task's text and code) when it did not become so.
    bool SelectImage() {
        std::optional<std::uint16_t> selected = ReadSelected();
        steps_.Step();
        const std::string caption = SwitchCaption(image_);
        // An empty optional is unequal to every image, so a failed first read leads to a switch
        // and not to a failure.
        if (selected != image_) {
            if (!WaitQIVReady(call_, caption, target_.device, steps_)) return false;
            call_.AddressDevice(target_.device);
            if (!WriteQIVParameter(call_, QIVDeviceAddress(target_.device), caption,
                                   ToByte(QIVSubCommand::kWriteParameter), kQIVSelectedImageIndex, image_)) {
                return Fail(messageStr_ + QIVTextFailed() + QIVTextNotDone());
            }
            steps_.Step();
            // The result of this wait is not looked at; the read-back below decides whether the
            // switch took effect.
            WaitQIVFinished(call_, caption, target_.device, steps_);
            selected = ReadSelected();
            steps_.Step();
        } else {
            // The first step is already counted, so the two waits and two single steps of the
            // skipped switch remain.
            AddSteps(steps_, 2 * polls_ + 2);
        }
        if (selected.value_or(0) != image_) return Fail(caption + QIVTextFailed() + QIVTextNotDone());
        return true;
    }

    QIVTaskEnv& env_;
    TQIVCall& call_;
    // A reference to the caller's text, valid because the object lives only within the call of
    // RunQIVTestPatternTask.
    const std::string& messageStr_;
    std::uint16_t image_;
    QIVDeviceTarget target_;
    std::uint16_t value_;
    std::uint8_t parameter_;
    std::uint32_t polls_;
    TQIVSteps steps_;
};

}  // namespace

bool RunQIVTestPatternTask(QIVTaskEnv& env, const std::string& messageStr, std::uint16_t image,
                           const QIVDeviceTarget& target, std::uint16_t value, std::uint8_t parameter) {
    return TestPattern(env, messageStr, image, target, value, parameter).Run();
}

}  // namespace kav::vp

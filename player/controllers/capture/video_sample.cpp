/*
 * Reads samples from a capture device on a thread of its own and hands them to a callback.
 * StartVideo finds the device by name and RestartVideo opens it and starts the thread. Size, input
 * and standard are kept in request_, which counts only when the source is opened, so changing one
 * on a running stream means a restart. sourceLock_ guards the source and both handlers, while
 * state_ tells the thread to deliver or to idle. The thread ends on a stop request, or by itself
 * when the device fails or stays silent, and then calls the ended handler.
 */
#include "player/controllers/capture/video_sample.h"

#include <algorithm>

#include "player/model/capture/capture_devices.h"

namespace kav::controllers {

using namespace std::chrono_literals;

namespace {
// One read waits at most this long, so a stop request is seen soon.
constexpr auto kReadStep = 100ms;
// While paused the stream looks again after this pause.
constexpr auto kPauseStep = 20ms;
}  // namespace

TVideoSample::TVideoSample(std::shared_ptr<const CaptureBackend> backend, kav::win::Clock& clock,
                           std::function<void(std::string_view)> log)
    : backend_(std::move(backend)), clock_(clock), log_(std::move(log)) {}

TVideoSample::~TVideoSample() {
    StopStream();
}

// Stream copies the callback for each sample, so a new one counts from the next sample on, while a
// call already under way still finishes with the former one.
void TVideoSample::SetCallBack(TVideoSampleCallBack CB) {
    std::lock_guard guard(sourceLock_);
    CallBack_ = std::move(CB);
}

void TVideoSample::SetOnEnded(std::function<void()> onEnded) {
    std::lock_guard guard(sourceLock_);
    onEnded_ = std::move(onEnded);
}

CaptureHr TVideoSample::StartVideo(const std::string& CaptureDeviceName, bool /*Visible*/, bool interaudio,
                                   std::string& DeviceSelected) {
    // The former stream ends first, so after a failed start nothing plays. hasDevice_ stays false
    // until a device is found, which keeps RestartVideo from opening the previous one.
    StopStream();
    hasDevice_ = false;
    finteraudio_ = interaudio;
    if (!backend_) return CaptureHr::Fail;
    const std::vector<CaptureDeviceEntry> devices = backend_->Devices();
    const int32_t index = FindCaptureDevice(CaptureDeviceName, devices);
    if (index < 0) return CaptureHr::Refused;
    device_ = devices[static_cast<size_t>(index)];
    DeviceSelected = device_.name;
    hasDevice_ = true;
    // Choices made for the former device do not carry over to this one.
    request_ = {};
    FormatArr_ = backend_->Formats(device_);
    // The index given to SetVideoSizeByListIndex counts in this sorted order, not in the order the
    // backend lists the formats.
    SortFormats(FormatArr_);
    return RestartVideo();
}

CaptureHr TVideoSample::RestartVideo() {
    // Closes the old source before the same device is opened again. If the opening fails, the
    // sample stays stopped.
    StopStream();
    if (!hasDevice_) return CaptureHr::Fail;
    std::string error;
    std::unique_ptr<CaptureSource> source = backend_->Open(device_, request_, error);
    if (!source) {
        if (log_) log_("capture " + device_.name + " cannot be opened: " + error);
        return CaptureHr::Fail;
    }
    {
        std::lock_guard guard(sourceLock_);
        source_ = std::move(source);
    }
    // Both are set before the thread starts: cleared later, ended_ could wipe out an end the new
    // stream had already noted.
    ended_ = false;
    state_ = TPLAYSTATE::PS_Running;
    thread_ = std::jthread([this](std::stop_token stop) { Stream(stop); });
    // The device's own sound plays along when asked for; the picture goes on without it.
    if (finteraudio_) {
        if (const std::optional<AudioInput> input = backend_->AudioOf(device_)) {
            std::string audioError;
            audio_ = CaptureAudio::Start(*input, clock_, audioError);
            if (!audio_ && log_) log_("capture " + device_.name + " plays without sound: " + audioError);
        }
    }
    return CaptureHr::Ok;
}

// The source stays open; Stream sees the state and stops reading. A stopped sample refuses, since
// there is nothing to pause.
CaptureHr TVideoSample::PauseVideo() {
    if (state_ == TPLAYSTATE::PS_Paused) return CaptureHr::Ok;
    if (state_ != TPLAYSTATE::PS_Running) return CaptureHr::Refused;
    state_ = TPLAYSTATE::PS_Paused;
    if (audio_) audio_->Pause(true);
    return CaptureHr::Ok;
}

CaptureHr TVideoSample::ResumeVideo() {
    if (state_ == TPLAYSTATE::PS_Running) return CaptureHr::Ok;
    if (state_ != TPLAYSTATE::PS_Paused) return CaptureHr::Refused;
    state_ = TPLAYSTATE::PS_Running;
    if (audio_) audio_->Pause(false);
    return CaptureHr::Ok;
}

CaptureHr TVideoSample::StopVideo() {
    StopStream();
    // With the list empty, SetVideoSizeByListIndex refuses every index until StartVideo fills it
    // again.
    FormatArr_.clear();
    return CaptureHr::Ok;
}

// Joins the thread before taking sourceLock_, since Stream needs that lock to finish and would
// otherwise block forever. For the same reason the source is released only after the join. It must
// not be called from the callback or the ended handler, as the thread would then join itself. A
// second call does no harm.
void TVideoSample::StopStream() {
    audio_.reset();
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
    std::lock_guard guard(sourceLock_);
    source_.reset();
    state_ = TPLAYSTATE::PS_Stopped;
}

CaptureHr TVideoSample::GetStreamInfo(int32_t& Width, int32_t& Height, uint32_t& FourCC) const {
    Width = 0;
    Height = 0;
    // Stream holds this lock while it reads, so the call can wait for about one kReadStep.
    std::lock_guard guard(sourceLock_);
    if (!source_) return CaptureHr::Fail;
    Width = source_->Info().width;
    Height = source_->Info().height;
    FourCC = source_->Info().fourcc;
    return CaptureHr::Ok;
}

CaptureHr TVideoSample::SetVideoSizeByListIndex(int32_t ListIndex) {
    // Index 0 is a real choice, not a default: the device is reopened even if it already runs in
    // that format.
    if (ListIndex < 0 || ListIndex >= static_cast<int32_t>(FormatArr_.size())) return CaptureHr::Refused;
    const TFormatInfo& f = FormatArr_[static_cast<size_t>(ListIndex)];
    request_.width = f.Width;
    request_.height = f.Height;
    request_.fourcc = f.code;
    return RestartVideo();
}

void TVideoSample::GetListOfVideoSizes(std::vector<std::string>& VidSize) const {
    VidSize.clear();
    if (state_ == TPLAYSTATE::PS_Stopped) return;
    for (const TFormatInfo& f : FormatArr_) {
        // Cuts the code at its first zero byte, so an entry reads like "640*480  (YUY2)".
        const std::string code = f.FourCC.substr(0, f.FourCC.find('\0'));
        VidSize.push_back(std::to_string(f.Width) + "*" + std::to_string(f.Height) + "  (" + code + ")");
    }
}

CaptureHr TVideoSample::SetVideoInput(int32_t ListIndex) {
    // -1 leaves the input as it is, and an unchanged input avoids a needless restart. While
    // stopped the choice is only stored: RestartVideo would use it, but StartVideo clears it.
    if (ListIndex == -1 || ListIndex == request_.input) return CaptureHr::Ok;
    request_.input = ListIndex;
    return state_ == TPLAYSTATE::PS_Stopped ? CaptureHr::Ok : RestartVideo();
}

CaptureHr TVideoSample::SetPalInput(const std::string& ListIndex) {
    if (ListIndex.empty() || ListIndex == request_.standard) return CaptureHr::Ok;
    const auto& table = kav::model::TVStandards();
    const bool known =
        std::any_of(table.begin(), table.end(), [&](const auto& s) { return ListIndex == s.name; });
    // A name that is not in the table is ignored and still gives Ok, so a wrong setting does not
    // stop the picture.
    if (!known || !hasDevice_) return CaptureHr::Ok;
    // Only a device that offers the standard is switched to it.
    const std::vector<std::string> offered = backend_->Standards(device_);
    if (std::find(offered.begin(), offered.end(), ListIndex) == offered.end()) return CaptureHr::Ok;
    request_.standard = ListIndex;
    return state_ == TPLAYSTATE::PS_Stopped ? CaptureHr::Ok : RestartVideo();
}

void TVideoSample::GetListOfStandard(std::vector<std::string>& Standnard) const {
    Standnard.clear();
    if (hasDevice_) Standnard = backend_->Standards(device_);
}

void TVideoSample::Stream(std::stop_token stop) {
    std::vector<uint8_t> sample;
    // Reads in a row that brought nothing; each waits kReadStep.
    int64_t silentReads = 0;
    // Ten reads of 100 ms make up each second of allowed silence.
    const int64_t silentLimit = kCaptureSilence / kReadStep;
    const std::string name = device_.name;
    while (!stop.stop_requested()) {
        if (state_ == TPLAYSTATE::PS_Paused) {
            clock_.SleepFor(kPauseStep, stop);
            // Time spent paused does not count as silence, or a long pause would pass for a lost
            // device.
            silentReads = 0;
            continue;
        }
        CaptureSource::ReadResult result;
        std::chrono::microseconds period{0};
        {
            std::lock_guard guard(sourceLock_);
            if (!source_) break;
            period = source_->Info().framePeriod;
            result = source_->Read(sample, kReadStep);
        }
        if (result == CaptureSource::ReadResult::Sample) {
            silentReads = 0;
            TVideoSampleCallBack callBack;
            {
                std::lock_guard guard(sourceLock_);
                // Copied under the lock and called outside it, so the callback may itself use
                // methods that take sourceLock_.
                callBack = CallBack_;
            }
            // The state is checked again because a pause may have come during the read; that
            // sample is dropped, though still counted.
            if (state_ == TPLAYSTATE::PS_Running && callBack)
                callBack(sample.data(), static_cast<int32_t>(sample.size()));
            ++delivered_;
            // A recorded clip comes at its own frame rate, as a device would deliver it.
            if (period.count() > 0) clock_.SleepFor(period, stop);
            continue;
        }
        // Only a timeout raises the count, and any other result ends the stream at once. With a
        // limit of 10, nine timeouts in a row go round again and the tenth ends it.
        if (result == CaptureSource::ReadResult::TimedOut && ++silentReads < silentLimit) continue;
        // A stop asked for during the read is not a lost device: nothing is logged and the handler
        // is not called.
        if (stop.stop_requested()) break;
        ended_ = true;
        if (log_) log_("capture " + name + " stopped delivering; the capture ends");
        std::function<void()> onEnded;
        {
            std::lock_guard guard(sourceLock_);
            onEnded = onEnded_;
        }
        // Runs on this thread without the lock. The handler can only pass the news on; stopping
        // the capture has to happen on another thread.
        if (onEnded) onEnded();
        break;
    }
}

}  // namespace kav::controllers

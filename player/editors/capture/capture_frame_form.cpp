/*
 * Builds the combo boxes and check box of the capture frame and keeps them in step with a
 * CaptureFrame. A choice goes from a Qt signal into the matching CaptureFrame method, and for a
 * combo box ShowView then copies the resulting view back into the controls. Filling a box emits
 * the same signal as a choice, so showing_ must be set around any refill or the two would feed
 * each other. Captions are stored untranslated, so a language switch can look them up again.
 */
#include "player/editors/capture/capture_frame_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/model/capture/capture_video_element.h"

namespace kav::editors::capture {

using kav::win::N_;

using kav::dialogs::Q;
using kav::win::_;

namespace {

QString T(const char* text) {
    return Q(_(text));
}

constexpr const char* kRatios[] = {"Stretch", "Aspect"};

// The selection is set last because clear() and the first addItem() each move the current index. A
// selected of -1 leaves the box blank. Run it with showing_ set, or those moves are forwarded as
// choices.
void Fill(QComboBox* box, const std::vector<std::string>& items, int selected) {
    box->clear();
    for (const std::string& item : items)
        box->addItem(Q(item));
    box->setCurrentIndex(selected);
}

}  // namespace

TframVideo::TframVideo(kav::editors::framebase::FrameMainHost base, QWidget* parent) : QWidget(parent) {
    base_ = new kav::editors::framebase::TframMain(std::move(base), this);
    setObjectName("framVideo");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(base_);
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    base_->Body()->addWidget(Panel1);
    auto* form = new QFormLayout(Panel1);
    // captions_ keeps the raw pointer to the untranslated caption, so callers must pass string
    // literals or other text that outlives the frame.
    auto add = [&](const char* name, const char* caption) {
        auto* box = new QComboBox(Panel1);
        box->setObjectName(name);
        auto* label = new QLabel(T(caption), Panel1);
        captions_.emplace_back(label, caption);
        form->addRow(label, box);
        return std::pair{box, label};
    };
    cmbVideoInput = add("cmbVideoInput", N_("Video Input Device")).first;
    // The labels of these three boxes are kept because ShowView greys each one together with its
    // box.
    std::tie(cmbTVInput, listLabels_[0]) = add("cmbTVInput", N_("Video input source"));
    std::tie(cmbInputSize, listLabels_[1]) = add("cmbInputSize", N_("Display Size/Format"));
    std::tie(cmbTVFormats, listLabels_[2]) = add("cmbTVFormats", N_("Display Standard"));
    ComboBox1 = add("ComboBox1", N_("Ratio")).first;
    for (const char* ratio : kRatios)
        ComboBox1->addItem(T(ratio));
    cmbAudioInput = add("cmbAudioInput", N_("Audio Input Device")).first;
    CheckBox1 = new QCheckBox(T("inside audio"), Panel1);
    CheckBox1->setObjectName("CheckBox1");
    captions_.emplace_back(CheckBox1, "inside audio");
    form->addRow(CheckBox1);
    cmbTVChannel = add("cmbTVChannel", N_("TV channels")).first;
    ComboBox2 = add("ComboBox2", N_("Country/Location")).first;
    // The television channel controls are never filled.
    cmbTVChannel->setEnabled(false);
    ComboBox2->setEnabled(false);

    // Connected only after the ratios were added: the first item put into an empty box becomes
    // current, which would arrive here as choice 0. An index of -1 means no selection and is
    // dropped. ShowView follows the call because one choice can change other lists, as a new video
    // device does.
    auto index = [this](QComboBox* box, void (CaptureFrame::*call)(int)) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, call](int i) {
            if (showing_ || i < 0) return;
            (frame_.*call)(i);
            ShowView();
        });
    };
    index(cmbVideoInput, &CaptureFrame::cmbVideoInputChange);
    index(cmbTVInput, &CaptureFrame::cmbTVInputChange);
    index(cmbInputSize, &CaptureFrame::cmbInputSizeChange);
    index(cmbTVFormats, &CaptureFrame::cmbTVFormatsChange);
    index(ComboBox1, &CaptureFrame::ComboBox1Change);
    index(cmbAudioInput, &CaptureFrame::cmbAudioInputChange);
    index(cmbTVChannel, &CaptureFrame::cmbTVChannelChange);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) frame_.CheckBox1Click(on);
    });
    // The default view is neither enabled nor bound, so the panel starts disabled.
    ShowView();
}

void TframVideo::showdevicelist(kav::model::CaptureDeviceLists devices) {
    frame_.showdevicelist(std::move(devices));
    ShowView();
}

void TframVideo::addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                            int32_t index) {
    base_->addcontent(area, std::string(kav::model::kCaptureAreaType), std::move(parentPlay), childIndex,
                      index);
    frame_.addcontent(area);
    ShowView();
}

void TframVideo::translate(int32_t n) {
    base_->translate(n);
    Retranslate();
    ShowView();
}

void TframVideo::Retranslate() {
    for (const auto& [widget, text] : captions_) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(T(text));
        else if (auto* check = qobject_cast<QCheckBox*>(widget))
            check->setText(T(text));
    }
    // The entries are renamed in place, which keeps the selected ratio; clearing and refilling
    // would lose it.
    showing_ = true;
    for (int i = 0; i < ComboBox1->count(); ++i)
        ComboBox1->setItemText(i, T(kRatios[i]));
    showing_ = false;
}

void TframVideo::ShowView() {
    const CaptureFrameView& v = frame_.View();
    showing_ = true;
    Fill(cmbVideoInput, v.videoNames, v.videoIndex);
    Fill(cmbAudioInput, v.audioNames, v.audioIndex);
    Fill(cmbTVInput, v.sources, v.sourceIndex);
    Fill(cmbInputSize, v.sizes, v.sizeIndex);
    Fill(cmbTVFormats, v.standards, v.standardIndex);
    const std::array<const std::vector<std::string>*, 3> lists{&v.sources, &v.sizes, &v.standards};
    const std::array<QComboBox*, 3> boxes{cmbTVInput, cmbInputSize, cmbTVFormats};
    // A list the device does not offer switches off its box and label. A device with sizes only
    // leaves the size box on and the source and standard boxes off.
    for (size_t i = 0; i < lists.size(); ++i) {
        boxes[i]->setEnabled(!lists[i]->empty());
        listLabels_[i]->setEnabled(!lists[i]->empty());
    }
    ComboBox1->setCurrentIndex(v.ratio);
    CheckBox1->setChecked(v.internalAudio);
    // An index is selected only if the box has such an entry: with no entries, 0 > 0 is false and
    // the box gets -1.
    cmbTVChannel->setCurrentIndex(cmbTVChannel->count() > v.channel ? v.channel : -1);
    // Disabling the panel disables all its children whatever was set above; enabling it again
    // leaves children that were switched off themselves disabled.
    Panel1->setEnabled(v.enabled && v.bound);
    showing_ = false;
}

}  // namespace kav::editors::capture

/*
 * Builds pairs of spin edits and track bars from a table of rows and keeps them in step with the
 * effects presenter, which holds the state. A user's change goes from the track bar to its spin
 * edit, on to the presenter, back through ShowView to both controls, and last to the repeat pump,
 * which has the value sent later. The two lists bypass the pump, because the presenter queues
 * their writes itself. While the page is shown, a timer reloads the presenter's view. ShowView and
 * Translate block the controls' signals, so that a refresh is not taken for an edit.
 */
#include "config/videoproc/ui/effects/effects_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/videoproc/ui/effects/repeat_pump.h"
#include "config/videoproc/ui/widgets/scrolling_body.h"
#include "config/videoproc/ui/widgets/spin_edit_ex.h"
#include "platform/win/gettext.h"

namespace kav::vp {

namespace {

// How often a shown page looks at the console's state.
constexpr int kSyncMs = 250;

// A row with track false leaves its slot in trackBars null, which ShowView has to test for.
struct PageRow {
    TQIVRepeatValue value;
    const char* name;  // the controls' name after "RzSpinEditEx_Effect_" / "advtrckbr_Effect_"
    const char* label;
    bool track;
    bool audio;
};

// The order here is the order on screen, counted separately per group. Brightness to dynamic
// contrast take picture rows 0 to 4, the preset list row 5 and red, green and blue rows 6 to 8;
// the audio values take rows 0 to 2 of their own grid and the status list row 3.
constexpr PageRow kRows[] = {
    {TQIVRepeatValue::Bright, "Bright", win::N_("Brightness"), true, false},
    {TQIVRepeatValue::Contrast, "Contrast", win::N_("Contrast"), true, false},
    {TQIVRepeatValue::Saturation, "Saturation", win::N_("Saturation"), true, false},
    {TQIVRepeatValue::Sharpness, "Sharpness", win::N_("Sharpness"), true, false},
    {TQIVRepeatValue::Dycontrast, "Dycontrast", win::N_("Dynamic contrast"), false, false},
    {TQIVRepeatValue::ColorTemp_R, "ColorTemp_R", win::N_("Red"), true, false},
    {TQIVRepeatValue::ColorTemp_G, "ColorTemp_G", win::N_("Green"), true, false},
    {TQIVRepeatValue::ColorTemp_B, "ColorTemp_B", win::N_("Blue"), true, false},
    {TQIVRepeatValue::Audio_Volume, "Audio_Volume", win::N_("Volume"), true, true},
    {TQIVRepeatValue::Audio_Volume_H, "Audio_Volume_H", win::N_("Treble"), true, true},
    {TQIVRepeatValue::Audio_Volume_L, "Audio_Volume_L", win::N_("Bass"), true, true},
};

// The enum's number is the index into the control arrays and into the view's edits, so one slot
// addresses the same value in both.
std::size_t Slot(TQIVRepeatValue value) {
    return static_cast<std::size_t>(value);
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TQIVEffectsPage::TQIVEffectsPage(TQIVEffectsEnvironment env, std::function<TQIVEffectsEnabled()> enabled,
                                 QWidget* parent)
    : QWidget(parent), presenter_(std::move(env)), enabled_(std::move(enabled)) {
    setObjectName(QStringLiteral("rztbsht_Effect"));
    // The settings pane is shorter than the two groups: the page scrolls, as the other pages do,
    // instead of squeezing its rows.
    QWidget* body = ScrollingBody(this);
    auto* root = new QVBoxLayout(body);
    grp_Picture = new QGroupBox(body);
    grp_Picture->setObjectName(QStringLiteral("grp_Effect_Picture"));
    auto* picture = new QGridLayout(grp_Picture);
    grp_Audio = new QGroupBox(body);
    grp_Audio->setObjectName(QStringLiteral("grp_Effect_Audio"));
    auto* audio = new QGridLayout(grp_Audio);

    int pictureRow = 0;
    int audioRow = 0;
    for (const PageRow& row : kRows) {
        // The preset list goes in just before red, so red must stay the first of the three colour
        // rows in the table.
        if (row.value == TQIVRepeatValue::ColorTemp_R) {
            listLabels_[0] = new QLabel(grp_Picture);
            cbb_Effect_ColorTemp_Type = new QComboBox(grp_Picture);
            cbb_Effect_ColorTemp_Type->setObjectName(QStringLiteral("cbb_Effect_ColorTemp_Type"));
            picture->addWidget(listLabels_[0], pictureRow, 0);
            picture->addWidget(cbb_Effect_ColorTemp_Type, pictureRow++, 1, 1, 2);
        }
        QGridLayout* grid = row.audio ? audio : picture;
        // A reference, so that the increment below advances the counter of the chosen grid.
        int& line = row.audio ? audioRow : pictureRow;
        AddValue(grid, line++, row.value, row.label, row.track);
        spinEdits[Slot(row.value)]->setObjectName(QStringLiteral("RzSpinEditEx_Effect_") + row.name);
        if (row.track)
            trackBars[Slot(row.value)]->setObjectName(QStringLiteral("advtrckbr_Effect_") + row.name);
    }
    listLabels_[1] = new QLabel(grp_Audio);
    cbb_Effect_Audio_Status = new QComboBox(grp_Audio);
    cbb_Effect_Audio_Status->setObjectName(QStringLiteral("cbb_Effect_Audio_Status"));
    audio->addWidget(listLabels_[1], audioRow, 0);
    audio->addWidget(cbb_Effect_Audio_Status, audioRow, 1, 1, 2);
    root->addWidget(grp_Picture);
    root->addWidget(grp_Audio);
    root->addStretch();

    connect(cbb_Effect_ColorTemp_Type, &QComboBox::currentIndexChanged, this, [this](int index) {
        presenter_.ColorTempTypeChanged(index);
        ShowView();
    });
    // The presenter ignores a choice made while the link is busy or when the protocol has no
    // address for it; ShowView then puts the list back to the old item.
    connect(cbb_Effect_Audio_Status, &QComboBox::currentIndexChanged, this, [this](int index) {
        presenter_.AudioStatusChanged(index);
        ShowView();
    });

    // The spin handlers connected above read repeat_ when they run, so no edit may change its
    // value before this line.
    repeat_ = new TQIVRepeatPump(presenter_, this);
    sync_ = new QTimer(this);
    sync_->setInterval(kSyncMs);
    connect(sync_, &QTimer::timeout, this, [this] { Sync(); });
    Translate();
}

void TQIVEffectsPage::AddValue(QGridLayout* grid, int row, TQIVRepeatValue value, const char* label,
                               bool track) {
    QWidget* parent = grid->parentWidget();
    const std::size_t slot = Slot(value);
    labels_[slot] = new QLabel(parent);
    labelTexts_[slot] = label;
    spinEdits[slot] = new TRzSpinEditEx(parent);
    grid->addWidget(labels_[slot], row, 0);
    if (track) {
        trackBars[slot] = new QSlider(Qt::Horizontal, parent);
        grid->addWidget(trackBars[slot], row, 1);
        // The track bar sets its edit's value, whose change handler does the rest.
        connect(trackBars[slot], &QSlider::valueChanged, this,
                [this, slot](int position) { spinEdits[slot]->setValue(position); });
    }
    grid->addWidget(spinEdits[slot], row, 2);
    // SpinChanged must come before Arm, because it starts the deadline that Arm reads. ShowView
    // brings a value lowered by the presenter back into the edit and moves the track bar along.
    connect(spinEdits[slot], &QSpinBox::valueChanged, this, [this, value](int typed) {
        presenter_.SpinChanged(value, typed);
        ShowView();
        repeat_->Arm();
    });
}

// Can run again after a language change, because labelTexts_ keeps the untranslated texts. It
// leaves both lists on their first item, so ShowView has to follow to restore the selection.
void TQIVEffectsPage::Translate() {
    grp_Picture->setTitle(Q(Tr("Effect setting")));
    grp_Audio->setTitle(Q(Tr("Audio")));
    for (std::size_t i = 0; i < labels_.size(); ++i)
        if (labels_[i] != nullptr) labels_[i]->setText(Q(Tr(labelTexts_[i])));
    listLabels_[0]->setText(Q(Tr("Color temperature")));
    listLabels_[1]->setText(Q(Tr("Audio")));
    // Clearing a list and adding its first item change the current index. Without the blockers the
    // handlers would take that for a choice of item 0 and could store and send it.
    const QSignalBlocker blockType(cbb_Effect_ColorTemp_Type);
    const QSignalBlocker blockAudio(cbb_Effect_Audio_Status);
    cbb_Effect_ColorTemp_Type->clear();
    for (const char* item : kQIVColorTempTypeItems)
        cbb_Effect_ColorTemp_Type->addItem(Q(Tr(item)));
    cbb_Effect_Audio_Status->clear();
    for (const char* item : kQIVAudioStatusItems)
        cbb_Effect_Audio_Status->addItem(Q(Tr(item)));
}

// Copies the presenter's view into the controls. Slots without a spin edit on this page are
// skipped.
void TQIVEffectsPage::ShowView() {
    const TQIVEffectsView& v = presenter_.view();
    for (std::size_t i = 0; i < spinEdits.size(); ++i) {
        if (spinEdits[i] == nullptr) continue;
        const TQIVValueEdit& edit = v.edits[i];
        // Blocked before the range is set, since a narrower range can change the value too. An
        // unblocked change would restart the repeat timer and write the value just loaded back to
        // the device.
        const QSignalBlocker blockEdit(spinEdits[i]);
        // The range comes before the value, which Qt would otherwise clamp to the old range. For
        // an inverted pair such as 10 and 5, Qt would settle on 10; taking the smaller one as
        // minimum gives 5 to 5.
        spinEdits[i]->setRange(std::min(edit.min, edit.max), edit.max);
        spinEdits[i]->setValue(edit.value);
        spinEdits[i]->setEnabled(edit.enabled);
        spinEdits[i]->setVisible(edit.visible);
        labels_[i]->setVisible(edit.visible);
        if (trackBars[i] == nullptr) continue;
        trackBars[i]->setVisible(edit.visible);
        const QSignalBlocker blockTrack(trackBars[i]);
        trackBars[i]->setRange(std::min(edit.min, edit.max), edit.max);
        trackBars[i]->setValue(edit.trackPosition);
        trackBars[i]->setEnabled(edit.enabled);
    }
    const QSignalBlocker blockType(cbb_Effect_ColorTemp_Type);
    const QSignalBlocker blockAudio(cbb_Effect_Audio_Status);
    cbb_Effect_ColorTemp_Type->setCurrentIndex(v.colorTempType);
    cbb_Effect_Audio_Status->setCurrentIndex(v.audioStatus);
}

void TQIVEffectsPage::Reload() {
    Translate();
    presenter_.LoadFromDevice();
    // Unconditional, unlike in Sync: the lists were just refilled and need their selection back
    // even if the load found no change.
    ShowView();
    Sync();
}

void TQIVEffectsPage::Sync() {
    // With no callback set, both groups are enabled.
    const TQIVEffectsEnabled allowed = enabled_ ? enabled_() : TQIVEffectsEnabled{true, true};
    grp_Picture->setEnabled(allowed.effect);
    grp_Audio->setEnabled(allowed.audio);
    // An edit in progress survives this reload, because SpinChanged has already stored it in the
    // working copy that is read here.
    if (presenter_.LoadFromDevice()) ShowView();
}

void TQIVEffectsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Reload();
    sync_->start();
}

void TQIVEffectsPage::hideEvent(QHideEvent* event) {
    // Only the polling stops. The repeat pump has its own timer, so a value edited just before
    // hiding is still processed.
    sync_->stop();
    QWidget::hideEvent(event);
}

}  // namespace kav::vp

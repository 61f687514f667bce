/*
 * Builds the LED-screen page from Qt widgets and keeps it in step with a presenter that holds the
 * values and rules. A user's change goes from the widget's signal to the presenter, after which
 * ShowView writes the presenter's whole view back into the widgets, since one edit can move many
 * others. That writing must not count as user input, so ShowView blocks the signals of the combo
 * boxes and spin boxes it fills. Leaving an edit or pressing Enter reaches the presenter through
 * an event filter instead. While the page is shown, a timer asks the presenter for changes on the
 * device side.
 */
#include "config/videoproc/ui/ledscreen/led_screen_page.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/videoproc/ui/widgets/scrolling_body.h"
#include "config/videoproc/ui/widgets/spin_edit_ex.h"

namespace kav::vp {

namespace {

// How often a shown page looks at the console's state.
constexpr int kSyncMs = 250;

// The order has to match TLedEditPart, because the constructor casts the same index to that type
// when it pairs captions with edits.
constexpr const char* kParts[] = {"W", "H", "X", "Y"};

// The pictures of the splicing modes: cross, vertical, horizontal, copy; three fixed captions each.
constexpr const char* kSplicingPages[] = {"rztbsht_Splic_Field", "rztbsht_Splic_Vertical",
                                          "rztbsht_Splic_Horizontal", "rztbsht_Splic_Copy"};
// Row m belongs to page m of kSplicingPages. The texts stay untranslated here, and Translate
// passes them through Tr each time it runs.
constexpr const char* kSplicingTexts[4][3] = {
    {"Export 2x2 combination arrangement", "Sum ≤ 8850K dots", "Maximum W: 8000 dots, Maximum H: 3840 dots"},
    {"Export vertical combination", "Maximum pixel: 8850K dots",
     "Maximum W: 4000 dots, Maximum H: 3840 dots"},
    {"Export horizontal combination", "Sum ≤ 8850K dots", "W ≤ 16000 dots, H ≤ 2000 dots"},
    {"Export horizontal combination", "Sum ≤ 8500K dots", "W ≤ 16000 dots, H ≤ 3840 dots"},
};

// fromStdString reads the bytes as UTF-8, which captions containing "≤" depend on.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// After the two totals, the edits run four to an output. Edit 9 gives (9 - 2) / 4 + 1 = 2 and (9 -
// 2) % 4 = 3, hence RzSpinEditEx_LED_Out2_Y.
QString EditName(int edit) {
    if (edit == kLedEditW) return QStringLiteral("RzSpinEditEx_LED_W");
    if (edit == kLedEditH) return QStringLiteral("RzSpinEditEx_LED_H");
    return QStringLiteral("RzSpinEditEx_LED_Out%1_%2").arg((edit - 2) / 4 + 1).arg(kParts[(edit - 2) % 4]);
}

}  // namespace

// The widgets are created first, then connected, and the first Translate and ShowView come last
// because they touch nearly all of them.
TQIVLedScreenPage::TQIVLedScreenPage(TQIVLedScreenEnvironment env, QWidget* parent)
    : QWidget(parent), presenter_(std::move(env)) {
    setObjectName(QStringLiteral("rztbsht_LED_H"));
    // The page scrolls when the settings column is lower than the page.
    QWidget* content = ScrollingBody(this);
    auto* root = new QVBoxLayout(content);
    root->setContentsMargins(0, 0, 0, 0);
    screen_ = new QGroupBox(content);
    screen_->setObjectName(QStringLiteral("grp_LEDscreen"));
    auto* grid = new QGridLayout(screen_);

    modeLabel_ = new QLabel(screen_);
    cbb_Splic_mode = new QComboBox(screen_);
    cbb_Splic_mode->setObjectName(QStringLiteral("cbb_Splic_mode"));
    cbb_Splic_mode->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbb_Splic_mode->setMinimumContentsLength(12);
    grid->addWidget(modeLabel_, 0, 0);
    grid->addWidget(cbb_Splic_mode, 0, 1, 1, 3);
    rzrdbtn_Splic_Equal = new QRadioButton(screen_);
    rzrdbtn_Splic_Equal->setObjectName(QStringLiteral("rzrdbtn_Splic_Equal"));
    rzrdbtn_Splic_Unequal = new QRadioButton(screen_);
    rzrdbtn_Splic_Unequal->setObjectName(QStringLiteral("rzrdbtn_Splic_Unequal"));
    grid->addWidget(rzrdbtn_Splic_Equal, 1, 0, 1, 4);
    grid->addWidget(rzrdbtn_Splic_Unequal, 2, 0, 1, 4);
    frequencyLabel_ = new QLabel(screen_);
    cbb_LED_Freq = new QComboBox(screen_);
    cbb_LED_Freq->setObjectName(QStringLiteral("cbb_LED_Freq"));
    // Filled before the signal is connected: the first item added to an empty combo box makes it
    // current, which would otherwise reach the presenter as a choice. The item order is also the
    // meaning of the index passed to FrequencyChosen.
    for (std::uint16_t rate : kLedFrequencies)
        cbb_LED_Freq->addItem(QString::number(rate));
    grid->addWidget(frequencyLabel_, 3, 0);
    grid->addWidget(cbb_LED_Freq, 3, 1, 1, 3);

    rzpgcntrl_Splicing = new QStackedWidget(screen_);
    rzpgcntrl_Splicing->setObjectName(QStringLiteral("rzpgcntrl_Splicing"));
    for (std::size_t m = 0; m < 4; ++m) {
        auto* picture = new QWidget(rzpgcntrl_Splicing);
        picture->setObjectName(QString::fromLatin1(kSplicingPages[m]));
        auto* lines = new QVBoxLayout(picture);
        lines->setContentsMargins(0, 0, 0, 0);
        for (std::size_t i = 0; i < 3; ++i) {
            splicingTexts_[m][i] = new QLabel(picture);
            splicingTexts_[m][i]->setWordWrap(true);
            lines->addWidget(splicingTexts_[m][i]);
        }
        rzpgcntrl_Splicing->addWidget(picture);
    }
    grid->addWidget(rzpgcntrl_Splicing, 4, 0, 1, 4);

    // The edits are created in index order with content as a temporary parent; adding them to a
    // group box's layout further down moves them under that box.
    for (int edit = 0; edit < kLedEditCount; ++edit) {
        auto* spin = new TRzSpinEditEx(content);
        spin->setObjectName(EditName(edit));
        // The output edits are narrow: no arrows, so that four digits show.
        if (edit >= LedOutputEdit(1, TLedEditPart::W)) spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        spin->installEventFilter(this);
        edits[static_cast<std::size_t>(edit)] = spin;
        // edit is captured by value, since the loop variable is gone by the time the signal fires.
        connect(spin, &QSpinBox::valueChanged, this, [this, edit](int value) {
            presenter_.EditChanged(edit, value);
            ShowView();
        });
    }
    for (int i = 0; i < 2; ++i) {
        totalLabels_[static_cast<std::size_t>(i)] = new QLabel(screen_);
        // Both totals share row 5: W takes columns 0 and 1, H columns 2 and 3.
        grid->addWidget(totalLabels_[static_cast<std::size_t>(i)], 5, 2 * i);
        grid->addWidget(edits[static_cast<std::size_t>(i)], 5, 2 * i + 1);
    }
    root->addWidget(screen_);

    auto* outputs = new QGridLayout;
    for (int k = 1; k <= 4; ++k) {
        auto* box = new QGroupBox(Q(Tr("OUT")) + QString::number(k), content);
        box->setObjectName(QStringLiteral("grp_LED_Out%1").arg(k));
        auto* boxGrid = new QGridLayout(box);
        boxGrid->setContentsMargins(4, 4, 4, 4);
        for (int part = 0; part < 4; ++part) {
            auto* label = new QLabel(Q(Tr(kParts[part])), box);
            outputLabels_[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(part)] = label;
            // Two parts to a row, each a caption followed by its edit. Y is part 3, so it lands in
            // row 1 with the caption in column 2 and the edit in column 3.
            boxGrid->addWidget(label, part / 2, 2 * (part % 2));
            boxGrid->addWidget(
                edits[static_cast<std::size_t>(LedOutputEdit(k, static_cast<TLedEditPart>(part)))], part / 2,
                2 * (part % 2) + 1);
        }
        outputs_[static_cast<std::size_t>(k - 1)] = box;
        outputs->addWidget(box, k - 1, 0);
    }
    root->addLayout(outputs);

    auto* buttons = new QHBoxLayout;
    rzbtbtn_LEDscreen1 = new QPushButton(content);
    rzbtbtn_LEDscreen1->setObjectName(QStringLiteral("rzbtbtn_LEDscreen1"));
    rzbtbtn_LEDScreen_Close = new QPushButton(content);
    rzbtbtn_LEDScreen_Close->setObjectName(QStringLiteral("rzbtbtn_LEDScreen_Close"));
    buttons->addStretch();
    buttons->addWidget(rzbtbtn_LEDscreen1);
    buttons->addWidget(rzbtbtn_LEDScreen_Close);
    root->addLayout(buttons);
    root->addStretch();

    // ShowView empties and refills this same combo box while its signal is being handled; only the
    // blocker there stops the handler from calling itself again.
    connect(cbb_Splic_mode, &QComboBox::currentIndexChanged, this, [this](int index) {
        presenter_.SpliceModeChosen(index);
        ShowView();
    });
    // clicked is used rather than toggled because setChecked in ShowView emits toggled but not
    // clicked, so a redraw is not taken for a choice.
    connect(rzrdbtn_Splic_Equal, &QRadioButton::clicked, this, [this] {
        presenter_.EqualChosen();
        ShowView();
    });
    connect(rzrdbtn_Splic_Unequal, &QRadioButton::clicked, this, [this] {
        presenter_.UnequalChosen();
        ShowView();
    });
    connect(cbb_LED_Freq, &QComboBox::currentIndexChanged, this, [this](int index) {
        presenter_.FrequencyChosen(index);
        ShowView();
    });
    connect(rzbtbtn_LEDscreen1, &QPushButton::clicked, this, [this] { presenter_.Send(); });
    connect(rzbtbtn_LEDScreen_Close, &QPushButton::clicked, this, [this] {
        presenter_.Cancel();
        ShowView();
    });

    // The timer is only prepared here; showEvent starts it and hideEvent stops it.
    sync_ = new QTimer(this);
    sync_->setInterval(kSyncMs);
    connect(sync_, &QTimer::timeout, this, [this] { Sync(); });
    Translate();
    ShowView();
}

// The filter sees an event before the spin box does and does not consume it: the base class
// returns false, so the spin box still handles the focus change or key itself.
bool TQIVLedScreenPage::eventFilter(QObject* watched, QEvent* event) {
    for (int edit = 0; edit < kLedEditCount; ++edit) {
        if (watched != edits[static_cast<std::size_t>(edit)]) continue;
        if (event->type() == QEvent::FocusOut) {
            presenter_.EditLeft(edit);
            ShowView();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter; both
            // count, and the presenter gets one common code for them.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                presenter_.EditKey(edit, kLedEnterKey);
                ShowView();
            }
        }
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TQIVLedScreenPage::Translate() {
    screen_->setTitle(Q(Tr("LED screen parameter")));
    modeLabel_->setText(Q(Tr("Splicing mode")));
    frequencyLabel_->setText(Q(Tr("Frequency")));
    rzrdbtn_Splic_Equal->setText(Q(Tr("Equal splicing")));
    rzrdbtn_Splic_Unequal->setText(Q(Tr("Unequal splicing")));
    totalLabels_[0]->setText(Q(Tr("W")));
    totalLabels_[1]->setText(Q(Tr("H")));
    for (std::size_t m = 0; m < 4; ++m)
        for (std::size_t i = 0; i < 3; ++i)
            splicingTexts_[m][i]->setText(Q(Tr(kSplicingTexts[m][i])));
    rzbtbtn_LEDscreen1->setText(Q(Tr("Send")));
    rzbtbtn_LEDscreen1->setToolTip(Q(Tr("Send")));
    rzbtbtn_LEDScreen_Close->setText(Q(Tr("Cancel")));
}

// v refers to the presenter's own view, so a signal that got through to the presenter during this
// method could change the values while they are being read.
void TQIVLedScreenPage::ShowView() {
    const TQIVLedScreenView& v = presenter_.view();
    {
        // clear, addItem and setCurrentIndex can each emit currentIndexChanged, which would arrive
        // at the presenter as modes that nobody chose.
        const QSignalBlocker block(cbb_Splic_mode);
        cbb_Splic_mode->clear();
        for (const std::string& item : v.modeItems)
            cbb_Splic_mode->addItem(Q(item));
        cbb_Splic_mode->setCurrentIndex(v.modeIndex);
        cbb_Splic_mode->setEnabled(v.enabled.mode);
    }
    rzrdbtn_Splic_Equal->setChecked(v.radio == TSplicingRadio::Equal);
    rzrdbtn_Splic_Unequal->setChecked(v.radio == TSplicingRadio::Unequal);
    rzrdbtn_Splic_Equal->setEnabled(v.enabled.equal);
    rzrdbtn_Splic_Unequal->setEnabled(v.enabled.unequal);
    // Pages count from 1 and the stack from 0, so page 3 shows index 2, the horizontal picture.
    // Page 0 means no picture and hides the stack.
    if (v.splicingPage >= 1 && v.splicingPage <= 4) rzpgcntrl_Splicing->setCurrentIndex(v.splicingPage - 1);
    rzpgcntrl_Splicing->setVisible(v.splicingPage >= 1);
    {
        const QSignalBlocker block(cbb_LED_Freq);
        cbb_LED_Freq->setCurrentIndex(v.frequencyIndex);
    }
    cbb_LED_Freq->setVisible(v.frequencyVisible);
    frequencyLabel_->setVisible(v.frequencyVisible);
    cbb_LED_Freq->setEnabled(v.enabled.frequency);
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const TLedEditView& e = v.edits[i];
        const QSignalBlocker block(edits[i]);
        // The range goes first, because setValue clamps to the range in force. Its top is raised
        // to the value when needed: a maximum of 1920 with a value of 2000 gives 0 to 2000, so the
        // edit shows what the presenter holds. The bottom stays 0 so that small numbers can be
        // passed through while typing; lower limits are applied when the edit is left.
        edits[i]->setRange(0, std::max(e.max, static_cast<std::int32_t>(e.value)));
        edits[i]->setSingleStep(e.step);
        edits[i]->setValue(static_cast<int>(e.value));
        edits[i]->setEnabled(e.enabled);
    }
    rzbtbtn_LEDscreen1->setEnabled(v.enabled.send);
    // Disabling the page disables its children as well, whatever their own flags say; enabling it
    // again brings those flags back into effect.
    setEnabled(v.available);
    // A model without splicing (the first generation) has other panels: the page takes no room beside
    // them, yet stays shown so that it follows the next device.
    setMaximumHeight(v.available ? QWIDGETSIZE_MAX : 0);
}

// Redraws whatever the load returns, unlike Sync, because the captions may have changed too.
void TQIVLedScreenPage::Reload() {
    Translate();
    presenter_.LoadFromDevice(true);
    ShowView();
}

// Redraws only when the presenter reports a change. Doing it on each tick would refill the mode
// list four times a second and disturb it while the user has it open.
void TQIVLedScreenPage::Sync() {
    if (presenter_.LoadFromDevice()) ShowView();
}

// The page is loaded before the timer starts, which makes up for changes that went unnoticed while
// it was hidden and not polling.
void TQIVLedScreenPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Reload();
    sync_->start();
}

void TQIVLedScreenPage::hideEvent(QHideEvent* event) {
    sync_->stop();
    QWidget::hideEvent(event);
}

}  // namespace kav::vp

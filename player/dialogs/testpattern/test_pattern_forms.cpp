/*
 * Builds the two test-pattern dialogs and wires their widgets to the presenters, which limit the
 * values and call the pattern library. Widgets get their starting values before their signals are
 * connected, so filling them sends nothing; the constructor then sends the opening state itself.
 * From then on a change travels from the widget's signal to a presenter method and on to the bound
 * call. The grid presenter remembers its settings, whereas the colour dialog reads mode, channels
 * and level from its widgets each time.
 */
#include "player/dialogs/testpattern/test_pattern_forms.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"

namespace kav::dialogs {

using kav::win::N_;

using kav::win::_;

namespace {

// 0x00BBGGRR to and from Qt.
QColor ColorOf(int32_t value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The reverse of ColorOf: red 255, green 128, blue 0 gives 0x0080FF. Alpha is not kept.
int32_t ValueOf(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// The value is stored as a property beside the style sheet so that ChooseColor can read the
// present colour back from the button. QColor::name() puts red first, so 0x0000FF is painted as
// #ff0000.
void PaintSwatch(QPushButton* button, int32_t value) {
    button->setStyleSheet(QStringLiteral("background-color: %1").arg(ColorOf(value).name()));
    button->setProperty("colorValue", value);
}

QPushButton* AddCloseRow(QDialog* dialog, QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* close = new QPushButton(Q(_("Close")), dialog);
    close->setObjectName("btnClose");
    row->addWidget(close);
    layout->addLayout(row);
    // Close accepts the dialog, so its result is Accepted, unlike leaving with Escape.
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    return close;
}

}  // namespace

TFrm_gridtest::TFrm_gridtest(PatternCalls calls, QWidget* parent)
    : QDialog(parent), presenter_(std::move(calls)) {
    setObjectName("TFrm_gridtest");
    setWindowTitle(Q(_("Grid Test")));
    setModal(true);
    // A reference to the presenter's own settings, read here only for the starting values.
    const GridSettings& s = presenter_.settings();
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;

    cbColorCount = new QComboBox(this);
    cbColorCount->addItems(
        {Q(_("Single color no change")), Q(_("Double Colors Changed")), Q(_("Three Colors Changed"))});
    // The list counts from 0 and the colour count from 1, so one colour is entry 0; the change
    // handler below adds the 1 back.
    cbColorCount->setCurrentIndex(s.colorCount - 1);
    form->addRow(Q(_("Line colors")), cbColorCount);

    auto* swatches = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QString::number(i + 1), this);
        button->setObjectName(QStringLiteral("btnLineColor%1").arg(i + 1));
        PaintSwatch(button, s.lineColors[static_cast<size_t>(i)]);
        // `button` and `i` are captured by value because both are gone from scope when the click
        // arrives.
        connect(button, &QPushButton::clicked, this, [this, button, i] { ChooseColor(button, i); });
        btnLineColor[static_cast<size_t>(i)] = button;
        swatches->addWidget(button);
    }
    form->addRow(QString(), swatches);

    btnBackground = new QPushButton(this);
    btnBackground->setObjectName("btnBackground");
    PaintSwatch(btnBackground, s.background);
    // The -1 tells ChooseColor that this swatch is the background and not a line colour.
    connect(btnBackground, &QPushButton::clicked, this, [this] { ChooseColor(btnBackground, -1); });
    form->addRow(Q(_("Background color")), btnBackground);

    seSpacing = new QSpinBox(this);
    seSpacing->setRange(kGridSpacingMin, kGridSpacingMax);
    seSpacing->setValue(s.spacing);
    form->addRow(Q(_("Spacing")), seSpacing);

    seDelay = new QSpinBox(this);
    // The range must come before the value: a new QSpinBox ends at 99, so the default delay of 100
    // would be cut to 99.
    seDelay->setRange(kGridDelayMin, kGridDelayMax);
    seDelay->setSuffix(" ms");
    seDelay->setValue(s.frameDelay);
    form->addRow(Q(_("Speed")), seDelay);
    layout->addLayout(form);

    auto* families = new QGroupBox(Q(_("Lines")), this);
    auto* familyRow = new QHBoxLayout(families);
    // Takes the pointer by reference so that it fills the member passed in. The box is checked
    // before it is connected, otherwise a family that starts on would already send a grid here.
    auto addFamily = [&](QCheckBox*& box, const char* caption, int32_t family) {
        box = new QCheckBox(Q(_(caption)), families);
        box->setChecked((s.families & family) != 0);
        familyRow->addWidget(box);
        connect(box, &QCheckBox::toggled, this,
                [this, family](bool on) { presenter_.SetFamily(family, on); });
    };
    addFamily(chkVertical, N_("Vertical"), PROBIX_LINES_VERTICAL);
    addFamily(chkHorizontal, N_("Horizontal"), PROBIX_LINES_HORIZONTAL);
    addFamily(chkOblique, N_("Oblique"), PROBIX_LINES_OBLIQUE);
    addFamily(chkBackOblique, N_("back Oblique"), PROBIX_LINES_BACK_OBLIQUE);
    layout->addWidget(families);
    btnClose = AddCloseRow(this, layout);

    // Connected only after the starting values are in place, so opening the dialog sends one grid
    // and not several.
    connect(cbColorCount, &QComboBox::currentIndexChanged, this,
            [this](int index) { presenter_.SetColorCount(index + 1); });
    connect(seSpacing, &QSpinBox::valueChanged, this, [this](int value) { presenter_.SetSpacing(value); });
    connect(seDelay, &QSpinBox::valueChanged, this, [this](int value) { presenter_.SetFrameDelay(value); });
    // The grid shows as soon as the dialog opens.
    presenter_.Show();
}

// Opens the picker on the swatch's present colour, then repaints the swatch and passes the choice
// to the presenter, which shows the grid again.
void TFrm_gridtest::ChooseColor(QPushButton* button, int lineIndex) {
    const QColor chosen = QColorDialog::getColor(ColorOf(button->property("colorValue").toInt()), this);
    // Cancelling the picker returns an invalid colour; the swatch and the settings then stay as
    // they are.
    if (!chosen.isValid()) return;
    const int32_t value = ValueOf(chosen);
    PaintSwatch(button, value);
    if (lineIndex < 0)
        presenter_.SetBackground(value);
    else
        presenter_.SetLineColor(lineIndex, value);
}

TFrm_ColorTest::TFrm_ColorTest(PatternCalls calls, QWidget* parent)
    : QDialog(parent), presenter_(std::move(calls)) {
    setObjectName("TFrm_ColorTest");
    setWindowTitle(Q(_("Color Test")));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* colors = new QGroupBox(Q(_("Colors")), this);
    auto* colorLayout = new QVBoxLayout(colors);
    auto* modes = new QHBoxLayout;
    // Both radio buttons have the same parent, so Qt unchecks one when the other is checked.
    rbAuto = new QRadioButton(Q(_("Auto Changed")), colors);
    rbManual = new QRadioButton(Q(_("Manual Changed")), colors);
    rbAuto->setChecked(true);
    modes->addWidget(rbAuto);
    modes->addWidget(rbManual);
    colorLayout->addLayout(modes);
    auto* channels = new QHBoxLayout;
    chkRed = new QCheckBox(Q(_("Red")), colors);
    chkGreen = new QCheckBox(Q(_("Green")), colors);
    chkBlue = new QCheckBox(Q(_("Blue")), colors);
    for (QCheckBox* box : {chkRed, chkGreen, chkBlue})
        channels->addWidget(box);
    colorLayout->addLayout(channels);
    auto* form = new QFormLayout;
    tbLevel = new QSlider(Qt::Horizontal, colors);
    // Set before the value, since a new slider ends at 99 and would cut 255 down to it.
    tbLevel->setRange(0, 255);
    tbLevel->setValue(255);
    form->addRow(Q(_("Level")), tbLevel);
    seSpeed = new QSpinBox(colors);
    seSpeed->setRange(kColorSpeedMin, kColorSpeedMax);
    seSpeed->setValue(presenter_.speed());
    form->addRow(Q(_("Speed")), seSpeed);
    colorLayout->addLayout(form);
    layout->addWidget(colors);

    auto* gradients = new QGroupBox(Q(_("Gradients")), this);
    auto* gradientRow = new QHBoxLayout(gradients);
    btnStaticBlend = new QPushButton(Q(_("Static blend")), gradients);
    btnNoise = new QPushButton(Q(_("Noise test")), gradients);
    btnCustomBlend = new QPushButton(Q(_("Custom blend")), gradients);
    cbBlendKind = new QComboBox(gradients);
    // The entries read 1 to 6, while the index sent as the kind runs from 0 to 5.
    for (uint32_t kind = 0; kind < kCustomBlendKinds; ++kind)
        cbBlendKind->addItem(QString::number(kind + 1));
    // The list type is spelled out because the braces mix button and combo box pointers, from
    // which no common type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{btnStaticBlend, btnNoise, btnCustomBlend, cbBlendKind})
        gradientRow->addWidget(w);
    layout->addWidget(gradients);
    btnClose = AddCloseRow(this, layout);

    for (QRadioButton* mode : {rbAuto, rbManual})
        connect(mode, &QRadioButton::toggled, this, [this](bool on) {
            // Switching modes toggles both buttons, one off and one on; reacting to the one turned
            // on gives a single call.
            if (on) ShowColors();
        });
    for (QCheckBox* box : {chkRed, chkGreen, chkBlue})
        connect(box, &QCheckBox::toggled, this, [this] { ShowColors(); });
    connect(tbLevel, &QSlider::valueChanged, this, [this] {
        // Automatic mode does not use the level, so moving the slider there must not send the ramp
        // again. The new level is picked up when manual mode is chosen.
        if (rbManual->isChecked()) ShowColors();
    });
    connect(seSpeed, &QSpinBox::valueChanged, this, [this](int value) { presenter_.SetSpeed(value); });
    connect(btnStaticBlend, &QPushButton::clicked, this,
            [this] { presenter_.ShowGradient(GradientType::StaticBlend); });
    connect(btnNoise, &QPushButton::clicked, this, [this] { presenter_.ShowGradient(GradientType::Noise); });
    // The kind is read at the click; changing the list alone shows nothing.
    connect(btnCustomBlend, &QPushButton::clicked, this, [this] {
        presenter_.ShowGradient(GradientType::CustomBlend,
                                static_cast<uint32_t>(cbBlendKind->currentIndex()));
    });
    // The colours ramp as soon as the dialog opens.
    presenter_.SetSpeed(seSpeed->value());
    // No channel is checked yet, so this first call asks for the automatic ramp with none chosen.
    ShowColors();
}

// Reads the widgets afresh on each call, so the handlers need not pass what changed. The slider's
// 0 to 255 range fits the uint8_t cast.
void TFrm_ColorTest::ShowColors() {
    const Channels channels{chkRed->isChecked(), chkGreen->isChecked(), chkBlue->isChecked()};
    if (rbManual->isChecked())
        presenter_.ShowManual(static_cast<uint8_t>(tbLevel->value()), channels);
    else
        presenter_.ShowAuto(channels);
}

}  // namespace kav::dialogs

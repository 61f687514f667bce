/*
 * Shows the frame's settings for editing and passes each change to the setup presenter at once,
 * without waiting for a confirmation. On being shown, the dialog takes the current values from the
 * presenter and fills its widgets, with loading_ set so that the signals this causes are not sent
 * back as edits. Accepting and rejecting both end in done(), which tells the presenter that the
 * dialog is closing.
 */
#include "capture-sender/widgets/setup_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"

namespace kav::fencel {
namespace {

using kav::win::Tr;

// The range comes first because setValue clamps to it: with Qt's default maximum of 99, a start
// value of 512 would be cut to 99.
QSpinBox* MakeSpin(int minimum, int maximum, int value, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    return spin;
}

}  // namespace

// Red is in the lowest byte, then green, then blue, the reverse of the usual RRGGBB order:
// 0x0000FF is red. Bits above the lowest 24 are ignored.
QColor ToQColor(FrameColor color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// The inverse of ToQColor for the lower 24 bits, with alpha dropped. Red 255, green 128, blue 0
// gives 0x0080FF.
FrameColor FromQColor(const QColor& color) {
    return static_cast<FrameColor>(color.red()) | (static_cast<FrameColor>(color.green()) << 8) |
           (static_cast<FrameColor>(color.blue()) << 16);
}

SetupDialog::SetupDialog(FramePresenter& frame, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), presenter_(frame) {
    setModal(true);
    auto* grid = new QGridLayout(this);
    // A logical column takes two grid columns, label and edit: column 1 uses 2 and 3. The label is
    // stored with its untranslated caption so that Translate can set it again in another language.
    auto addRow = [&](int row, int column, const char* caption, QWidget* edit) {
        auto* label = new QLabel(this);
        labels_.emplace_back(label, caption);
        grid->addWidget(label, row, column * 2);
        grid->addWidget(edit, row, column * 2 + 1);
        return label;
    };
    // Positions start at 0 and sizes at 1. Load replaces the maximum of the first four edits with
    // the presenter's limits; the two screen size edits keep the one given here.
    SpinEdit1 = MakeSpin(0, kSetupMaxX, 0, this);
    SpinEdit2 = MakeSpin(0, kSetupMaxY, 0, this);
    SpinEdit3 = MakeSpin(1, kSetupMaxX, 1, this);
    SpinEdit4 = MakeSpin(1, kSetupMaxY, 1, this);
    SpinEdit5 = MakeSpin(1, kSetupMaxX, 512, this);
    SpinEdit6 = MakeSpin(1, kSetupMaxY, 384, this);
    RzColorEdit1 = new QPushButton(this);
    RzColorEdit2 = new QPushButton(this);
    CheckBox1 = new QCheckBox(this);
    CheckBox2 = new QCheckBox(this);
    ComboBox1 = new QComboBox(this);
    addRow(0, 0, "X", SpinEdit1);
    addRow(0, 1, "Y", SpinEdit2);
    addRow(1, 0, "Width", SpinEdit3);
    addRow(1, 1, "Height", SpinEdit4);
    addRow(2, 0, "Outter", RzColorEdit1);
    addRow(2, 1, "Center", RzColorEdit2);
    grid->addWidget(CheckBox1, 3, 0, 1, 4);
    screenWidthLabel_ = addRow(4, 0, "Screen Width", SpinEdit5);
    screenHeightLabel_ = addRow(4, 1, "Screen Height", SpinEdit6);
    auto* cardLabel = new QLabel(this);
    labels_.emplace_back(cardLabel, "Net Card");
    grid->addWidget(cardLabel, 5, 0);
    grid->addWidget(ComboBox1, 5, 1, 1, 3);
    grid->addWidget(CheckBox2, 6, 0, 1, 4);
    // Tab walks the edits as they stand, row by row, not in the order they were made above.
    QWidget* previous = nullptr;
    for (QWidget* edit : std::initializer_list<QWidget*>{SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4,
                                                         RzColorEdit1, RzColorEdit2, CheckBox1, SpinEdit5,
                                                         SpinEdit6, ComboBox1, CheckBox2}) {
        if (previous != nullptr) setTabOrder(previous, edit);
        previous = edit;
    }
    // Matches the unchecked box: toggled is not emitted for a starting state, so this has to be
    // set by hand.
    EnableScreenSize(false);
    Translate();

    // Connected after the widgets have received their starting values, so that building the dialog
    // reports no change to the presenter.
    auto onSpin = [this](QSpinBox* spin, void (SetupPresenter::*handler)(int)) {
        connect(spin, &QSpinBox::valueChanged, this, [this, handler](int value) {
            if (!loading_) (presenter_.*handler)(value);
        });
    };
    onSpin(SpinEdit1, &SetupPresenter::SpinEdit1Change);
    onSpin(SpinEdit2, &SetupPresenter::SpinEdit2Change);
    onSpin(SpinEdit3, &SetupPresenter::SpinEdit3Change);
    onSpin(SpinEdit4, &SetupPresenter::SpinEdit4Change);
    onSpin(SpinEdit5, &SetupPresenter::SpinEdit5Change);
    onSpin(SpinEdit6, &SetupPresenter::SpinEdit6Change);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        // Not held back by loading_, because it affects just this dialog and must follow the box
        // while values are loaded too.
        EnableScreenSize(on);
        if (!loading_) presenter_.CheckBox1Click(on);
    });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        if (!loading_) presenter_.CheckBox2Click(on);
    });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!loading_) presenter_.ComboBox1Change(index);
    });
    for (QPushButton* edit : {RzColorEdit1, RzColorEdit2}) {
        connect(edit, &QPushButton::clicked, this, [this, edit] {
            const QColor chosen = QColorDialog::getColor(edit->palette().button().color(), this);
            // A cancelled colour dialog returns an invalid colour, and the old one stays.
            if (chosen.isValid()) ChooseColor(edit, FromQColor(chosen));
        });
    }
}

// Runs at construction and again at each showing, so a language chosen in between is picked up.
void SetupDialog::Translate() {
    setWindowTitle(Tr("Setup"));
    for (const auto& [label, caption] : labels_)
        label->setText(Tr(caption));
    CheckBox1->setText(Tr("Scale"));
    CheckBox2->setText(Tr("Auto start capscreen when application running"));
}

void SetupDialog::EnableScreenSize(bool enabled) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{screenWidthLabel_, screenHeightLabel_, SpinEdit5, SpinEdit6})
        w->setEnabled(enabled);
}

void SetupDialog::ShowColor(QPushButton* edit, FrameColor color) {
    const QColor qcolor = ToQColor(color);
    edit->setText(qcolor.name());
    // The text colour follows the background's lightness, so the colour's name stays readable:
    // white on black, black on white.
    edit->setStyleSheet(QStringLiteral("background-color: %1; color: %2")
                            .arg(qcolor.name(), qcolor.lightness() < 128 ? QStringLiteral("white")
                                                                         : QStringLiteral("black")));
    edit->setProperty("frameColor", static_cast<unsigned>(color));
}

// The path for a colour the user picks: it updates the button and tells the presenter. Load calls
// ShowColor instead, which reports nothing.
void SetupDialog::ChooseColor(QPushButton* edit, FrameColor color) {
    ShowColor(edit, color);
    if (edit == RzColorEdit1) presenter_.RzColorEdit1Change(color);
    if (edit == RzColorEdit2) presenter_.RzColorEdit2Change(color);
}

void SetupDialog::Load(const SetupValues& values) {
    loading_ = true;
    const SetupLimits limits = presenter_.Limits();
    // The limits go in before the values, since setValue clamps to the maximum in force: a width
    // of 2500 on a display that wide would be cut if an older limit of 1920 still stood.
    SpinEdit1->setMaximum(limits.maxX);
    SpinEdit2->setMaximum(limits.maxY);
    SpinEdit3->setMaximum(limits.maxX);
    SpinEdit4->setMaximum(limits.maxY);
    SpinEdit1->setValue(values.x);
    SpinEdit2->setValue(values.y);
    SpinEdit3->setValue(values.width);
    SpinEdit4->setValue(values.height);
    CheckBox1->setChecked(values.scale);
    // Called in addition to the box's own signal, which is not emitted when the checked state
    // stays the same.
    EnableScreenSize(values.scale);
    CheckBox2->setChecked(values.autoStart);
    SpinEdit5->setValue(values.screenWidth);
    SpinEdit6->setValue(values.screenHeight);
    ShowColor(RzColorEdit1, values.outerColor);
    ShowColor(RzColorEdit2, values.middleColor);
    // Clearing and refilling the list changes the current index several times; loading_ keeps
    // these changes from reaching the presenter as a choice of adapter.
    ComboBox1->clear();
    for (const std::string& name : presenter_.AdapterNames())
        ComboBox1->addItem(QString::fromStdString(name));
    ComboBox1->setEnabled(presenter_.AdapterListEnabled());
    // An index beyond the list, such as 3 with a single adapter, selects nothing instead of
    // another card.
    ComboBox1->setCurrentIndex(values.adapter < ComboBox1->count() ? values.adapter : -1);
    loading_ = false;
}

void SetupDialog::showEvent(QShowEvent* event) {
    // Texts and values are set before the dialog is measured, because adjustSize depends on them
    // and the centring over the parent depends on the resulting size.
    Translate();
    Load(presenter_.FormShow());
    if (parentWidget() != nullptr) {
        adjustSize();
        move(parentWidget()->geometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

void SetupDialog::done(int result) {
    // Called whatever the result is: the edits have already been passed on one by one, so
    // rejecting the dialog does not take them back.
    presenter_.FormClose();
    QDialog::done(result);
}

}  // namespace kav::fencel

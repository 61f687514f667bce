/*
 * Builds the controls and keeps them in step with a ScreenFrame in both directions. A user's edit
 * goes through a handler into a setter of frame_, and ShowView then writes the resulting view back
 * to the controls, the buttons and the fault label. While code fills the controls, filling_ is set
 * and the edit handlers return at once, so that filling is not taken for editing. Captions are
 * registered with captions_ under their source texts, which Retranslate relies on.
 */
#include "player/editors/screenframe/screen_frame_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/win/gettext.h"

namespace kav::editors::screenframe {

namespace {

QString T(const std::string& text) {
    return QString::fromStdString(kav::win::_(text.c_str()));
}

// The position in this list is the rotation code: the combo box index goes straight to SetRotate
// and Check accepts 0 to 3. Reordering the items would change what stored codes mean.
constexpr const char* kRotations[] = {"None", "Half turn", "Quarter turn clockwise",
                                      "Three quarter turns clockwise"};

}  // namespace

TFramScreen::TFramScreen(ScreenFrameHost host, QWidget* parent) : QWidget(parent), frame_(std::move(host)) {
    setObjectName("TFramScreen");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* box = new QGroupBox(T("LED screen"), this);
    captions_.Add(box, "LED screen");
    layout->addWidget(box);
    auto* form = new QFormLayout(box);
    auto row = [&](const char* caption, QWidget* field) {
        auto* label = new QLabel(T(caption), box);
        captions_.Add(label, caption);
        form->addRow(label, field);
    };
    auto spin = [&](const char* name, int low, int high) {
        auto* s = new QSpinBox(box);
        s->setObjectName(name);
        s->setRange(low, high);
        // With tracking on, typing 640 would send 64 to the setter on the way.
        s->setKeyboardTracking(false);
        return s;
    };
    edtName = new QLineEdit(box);
    edtName->setObjectName("edtName");
    edtName->setMaxLength(kMaxScreenName);
    row("Screen name", edtName);
    spLeft = spin("spLeft", -kMaxPlace, kMaxPlace);
    row("Left", spLeft);
    spTop = spin("spTop", -kMaxPlace, kMaxPlace);
    row("Top", spTop);
    // The box bounds only the lower end tightly; the adapter and pixel limits are left to Check,
    // so a height of 3000 can be entered and is judged on Apply.
    spWidth = spin("spWidth", kMinScreenSize, kMaxPlace);
    row("Width", spWidth);
    spHeight = spin("spHeight", kMinScreenSize, kMaxPlace);
    row("Height", spHeight);
    cbRotate = new QComboBox(box);
    cbRotate->setObjectName("cbRotate");
    for (const char* item : kRotations)
        cbRotate->addItem(T(item));
    row("Rotation", cbRotate);
    lblFault = new QLabel(box);
    lblFault->setObjectName("lblFault");
    lblFault->setStyleSheet(QStringLiteral("color: red;"));
    form->addRow(lblFault);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnApply = new QPushButton(T("Apply"), box);
    btnApply->setObjectName("btnApply");
    captions_.Add(btnApply, "Apply");
    btnRevert = new QPushButton(T("Undo"), box);
    btnRevert->setObjectName("btnRevert");
    captions_.Add(btnRevert, "Undo");
    buttons->addWidget(btnApply);
    buttons->addWidget(btnRevert);
    form->addRow(buttons);

    Image_weclome = new QLabel(this);
    Image_weclome->setObjectName("Image_weclome");
    Image_weclome->setAlignment(Qt::AlignCenter);
    layout->addWidget(Image_weclome, 1);

    connect(edtName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (filling_) return;
        frame_.SetName(text.toStdString());
        ShowView();
    });
    const std::pair<QSpinBox*, void (ScreenFrame::*)(int32_t)> spins[] = {
        {spLeft, &ScreenFrame::SetLeft},
        {spTop, &ScreenFrame::SetTop},
        {spWidth, &ScreenFrame::SetWidth},
        {spHeight, &ScreenFrame::SetHeight}};
    for (const auto& entry : spins) {
        // Copied so that the handler holds the setter itself; the table is gone once the
        // constructor returns.
        const auto set = entry.second;
        connect(entry.first, &QSpinBox::valueChanged, this, [this, set](int value) {
            if (filling_) return;
            (frame_.*set)(value);
            ShowView();
        });
        // The box takes a typed number only on Enter or on leaving it; Apply and Undo are offered while
        // it is typed, so that a click on them is not lost.
        connect(entry.first->findChild<QLineEdit*>(), &QLineEdit::textEdited, this, [this] {
            // The draft is still the old one here, so this goes around View().modified; the next
            // ShowView sets both buttons by the draft again.
            if (!frame_.View().bound) return;
            btnApply->setEnabled(true);
            btnRevert->setEnabled(true);
        });
    }
    connect(cbRotate, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_) return;
        frame_.SetRotate(index);
        ShowView();
    });
    connect(btnApply, &QPushButton::clicked, this, [this] {
        // A number still being typed goes into the draft first.
        for (QSpinBox* box : {spLeft, spTop, spWidth, spHeight})
            box->interpretText();
        // The returned fault can be ignored because ShowView reads it from the view.
        frame_.Apply();
        ShowView();
    });
    connect(btnRevert, &QPushButton::clicked, this, [this] {
        frame_.Revert();
        ShowView();
    });
    // Nothing is bound yet, so this leaves the fields and both buttons disabled.
    ShowView();
}

void TFramScreen::Bind(int32_t index, const ScreenEntry& entry) {
    // Calls made directly on frame() do not refresh the controls; this method does both steps.
    frame_.Bind(index, entry);
    ShowView();
}

void TFramScreen::ShowView() {
    const ScreenFrameView& v = frame_.View();
    // Without this, a box that raises a draft width of 8 to its minimum of 16 would write the 16
    // back into the draft.
    filling_ = true;
    for (QWidget* w : std::initializer_list<QWidget*>{edtName, spLeft, spTop, spWidth, spHeight, cbRotate})
        w->setEnabled(v.bound);
    // setText moves the cursor to the end, so an equal text is left alone and typing in the middle
    // of a name keeps its place.
    if (edtName->text().toStdString() != v.draft.name) edtName->setText(QString::fromStdString(v.draft.name));
    spLeft->setValue(v.draft.left);
    spTop->setValue(v.draft.top);
    spWidth->setValue(v.draft.width);
    spHeight->setValue(v.draft.height);
    cbRotate->setCurrentIndex(v.draft.rotate);
    btnApply->setEnabled(v.bound && v.modified);
    btnRevert->setEnabled(v.bound && v.modified);
    lblFault->setText(v.fault == ScreenEntryFault::None ? QString() : T(ScreenEntryFaultText(v.fault)));
    filling_ = false;
}

void TFramScreen::Retranslate() {
    captions_.Retranslate();
    // clear() and the first addItem change the current index, which would otherwise reach
    // SetRotate as -1 and then 0.
    filling_ = true;
    const int at = cbRotate->currentIndex();
    cbRotate->clear();
    for (const char* item : kRotations)
        cbRotate->addItem(T(item));
    cbRotate->setCurrentIndex(at);
    filling_ = false;
    // The fault label is not in captions_; ShowView translates its text anew.
    ShowView();
}

}  // namespace kav::editors::screenframe

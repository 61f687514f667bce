/*
 * Lays out the shared property controls and passes the operator's edits to frame_, which decides
 * what is kept. The position and size handlers hand back the text to display, while binding an
 * area, choosing a colour or a popup report for the area ends in a full refill by ShowView().
 * Refills set controls from code, so showing_ is raised meanwhile and the handlers for name,
 * border, rotation, lock and focus loss test it; otherwise a refill would count as an edit. The
 * transparency popup answers with a message to window_.
 */
#include "player/editors/framebase/frame_main_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "platform/win/prompt.h"
#include "player/model/core/element_container.h"

namespace kav::editors::framebase {

namespace {

QString T(const char* text) {
    return QString::fromStdString(kav::win::_(text));
}

// Red sits in the lowest byte: 0x000080FF gives red 255, green 128, blue 0. Bits above the low 24
// are ignored.
QColor FromBgr(int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Inverse of FromBgr: red 255, green 128, blue 0 give 255 + 128 * 256 = 33023. The colour's own
// alpha is dropped.
int32_t ToBgr(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

// The position in this table is the border value itself: the combo's index goes to frame_
// unchanged and Retranslate() looks the key up by it, so reordering would change what an index
// means.
constexpr const char* kBorderItems[] = {"None", "Single", "Double", "Three"};
constexpr const char* kRotateItems[] = {"Normal", "Rotate 180 degrees", "Right rotation 90 degrees",
                                        "Left rotation 90 degrees"};

}  // namespace

// prompter_ is declared ahead of frame_, so the pointer is read before host is moved from.
TframMain::TframMain(FrameMainHost host, QWidget* parent)
    : QWidget(parent), prompter_(host.prompter), frame_(std::move(host)) {
    setObjectName("framMain");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // labels_ keeps the bare key pointer for Retranslate(), so `label` has to be a string literal
    // or otherwise outlive the widget.
    auto addRow = [&](const char* label, QWidget* field) {
        auto* caption = new QLabel(T(label), this);
        labels_.emplace_back(caption, label);
        form->addRow(caption, field);
        return caption;
    };
    // The five-character limit counts the minus sign, so typing reaches -9999 to 99999 although
    // the validator's range is wider. The event filter installed here is what reports focus loss
    // to eventFilter().
    auto spin = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setMaxLength(5);
        edit->setValidator(new QIntValidator(-99999, 99999, edit));
        edit->installEventFilter(this);
        return edit;
    };

    NameText = new QLineEdit(this);
    NameText->setObjectName("NameText");
    NameText->setMaxLength(kNameMaxLength);
    addRow("Name", NameText);

    cbBorder = new QComboBox(this);
    cbBorder->setObjectName("cbBorder");
    for (const char* item : kBorderItems)
        cbBorder->addItem(T(item));
    cbBorder->setCurrentIndex(1);
    sbSelColor = new QPushButton(this);
    sbSelColor->setObjectName("sbSelColor");
    sbSelColor->setFixedWidth(32);
    auto* borderRow = new QHBoxLayout;
    borderRow->addWidget(cbBorder, 1);
    borderRow->addWidget(sbSelColor);
    auto* borderBox = new QWidget(this);
    borderBox->setLayout(borderRow);
    borderRow->setContentsMargins(0, 0, 0, 0);
    addRow("Border", borderBox);

    edt_alphaarea = new QLineEdit(QStringLiteral("0"), this);
    edt_alphaarea->setObjectName("edt_alphaarea");
    edt_alphaarea->setReadOnly(true);
    spbtn_alphaarea = new QToolButton(this);
    spbtn_alphaarea->setObjectName("spbtn_alphaarea");
    spbtn_alphaarea->setText(QStringLiteral("..."));
    auto* alphaRow = new QHBoxLayout;
    alphaRow->setContentsMargins(0, 0, 0, 0);
    alphaRow->addWidget(edt_alphaarea, 1);
    alphaRow->addWidget(spbtn_alphaarea);
    auto* alphaBox = new QWidget(this);
    alphaBox->setLayout(alphaRow);
    addRow("Alpha", alphaBox);

    SpeStartX = spin("SpeStartX");
    addRow("Left", SpeStartX);
    SpeStartY = spin("SpeStartY");
    addRow("Top", SpeStartY);
    SpeWidth = spin("SpeWidth");
    addRow("Width", SpeWidth);
    SpeHeight = spin("SpeHeight");
    addRow("Height", SpeHeight);

    Cbrotate = new QComboBox(this);
    Cbrotate->setObjectName("Cbrotate");
    for (const char* item : kRotateItems)
        Cbrotate->addItem(T(item));
    // Rotation and lock start hidden, yet they are connected below and filled by ShowView(), so
    // showing them needs no further wiring.
    Cbrotate->setVisible(false);
    ckbLock = new QCheckBox(T("Lock"), this);
    ckbLock->setObjectName("ckbLock");
    ckbLock->setVisible(false);
    btnSetTime = new QPushButton(QString::fromUtf8("定时"), this);
    btnSetTime->setVisible(false);
    btnSetTime->setEnabled(false);

    // The stretch of 1 gives spare height to the body, which keeps the base rows together at the
    // top.
    body_ = new QVBoxLayout;
    layout->addLayout(body_, 1);

    connect(NameText, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!showing_) frame_.NameTextChange(text);
    });
    // currentIndexChanged also fires when code sets the index, hence the showing_ test. The border
    // choice can change whether a colour applies, so the button's state is read back afterwards.
    connect(cbBorder, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (showing_) return;
        frame_.cbBorderChange(index);
        sbSelColor->setEnabled(frame_.View().colorEnabled);
    });
    connect(sbSelColor, &QPushButton::clicked, this, [this] {
        const QColor colour = QColorDialog::getColor(FromBgr(frame_.View().borderColor), this);
        // A cancelled dialog returns an invalid colour, and the stored one stays.
        if (!colour.isValid()) return;
        frame_.sbSelColorChange(ToBgr(colour));
        ShowView();
    });
    // textEdited fires for typing but not for setText(), so the corrected text can be written back
    // from inside the handler without calling it again.
    connect(SpeStartX, &QLineEdit::textEdited, this,
            [this](const QString& text) { ShowPosition(SpeStartX, frame_.SpeStartXChange(text)); });
    connect(SpeStartY, &QLineEdit::textEdited, this,
            [this](const QString& text) { ShowPosition(SpeStartY, frame_.SpeStartYChange(text)); });
    connect(SpeWidth, &QLineEdit::textEdited, this,
            [this](const QString& text) { SetText(SpeWidth, frame_.SpeWidthChange(text)); });
    connect(SpeHeight, &QLineEdit::textEdited, this,
            [this](const QString& text) { SetText(SpeHeight, frame_.SpeHeightChange(text)); });
    // Enter commits with `enter` true; leaving the edit later commits again with false through
    // eventFilter(). With the validator in place, Qt emits returnPressed only for acceptable
    // input, so Enter in an empty edit does nothing.
    connect(SpeWidth, &QLineEdit::returnPressed, this,
            [this] { SetText(SpeWidth, frame_.SpeWidthCommit(SpeWidth->text(), true)); });
    connect(SpeHeight, &QLineEdit::returnPressed, this,
            [this] { SetText(SpeHeight, frame_.SpeHeightCommit(SpeHeight->text(), true)); });
    connect(Cbrotate, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!showing_) frame_.CbrotateChange(index);
    });
    connect(ckbLock, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) frame_.ckbLockClick(on);
    });
    connect(spbtn_alphaarea, &QToolButton::clicked, this,
            [this] { OpenGauge(GaugeStyle::AreaAlpha, *edt_alphaarea, edt_alphaarea->text().toInt()); });

    // One message serves both transparencies, told apart by the style in wParam. The background
    // value goes to the callback, if one is set, and leaves the base view alone; other styles go
    // to frame_ and the controls are refilled.
    window_.Bind(WM_GAUGE_VALUE, [this](kav::win::WParam style, kav::win::LParam position) {
        const auto value = static_cast<int32_t>(position);
        if (static_cast<GaugeStyle>(style) == GaugeStyle::BackgroundAlpha) {
            if (onBackgroundAlpha) onBackgroundAlpha(value);
        } else {
            frame_.OnGaugeValue(static_cast<int32_t>(style), value);
            ShowView();
        }
        return kav::win::LResult{0};
    });
    ShowView();
}

void TframMain::addcontent(kav::model::TElementContainer* area, std::string elementType,
                           std::string parentPlay, int32_t childIndex, int32_t index) {
    frame_.CreateIt(area, std::move(elementType), std::move(parentPlay), childIndex, index);
    ShowView();
}

// The language has to change first, because Retranslate() fetches the texts in whichever language
// is current.
void TframMain::translate(int32_t n) {
    FrameMain::translate(n);
    Retranslate();
}

// gauge_ is a QPointer and the popup deletes itself on closing, so it turns null by itself and the
// next call can open a new one. editPosition must be set before PopupAtControl(), which copies it
// to the slider, and `update` comes last so that nothing is reported during placement.
void TframMain::OpenGauge(GaugeStyle style, const QWidget& control, int32_t position) {
    if (gauge_) return;
    gauge_ = new TfrmGaugebar(this);
    gauge_->edithandle = Handle();
    gauge_->style = style;
    gauge_->editPosition = position;
    gauge_->PopupAtControl(control);
    gauge_->update = true;
}

// An emptied position edit becomes "0" here, and a size edit is stored here. The event is still
// passed on, so the edit does its own focus handling.
bool TframMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !showing_) {
        if (watched == SpeStartX) SetText(SpeStartX, frame_.SpeStartXExit(SpeStartX->text()));
        if (watched == SpeStartY) SetText(SpeStartY, frame_.SpeStartYExit(SpeStartY->text()));
        if (watched == SpeWidth) SetText(SpeWidth, frame_.SpeWidthCommit(SpeWidth->text(), false));
        if (watched == SpeHeight) SetText(SpeHeight, frame_.SpeHeightCommit(SpeHeight->text(), false));
    }
    return QWidget::eventFilter(watched, event);
}

void TframMain::ShowView() {
    showing_ = true;
    const FrameMainView& view = frame_.View();
    NameText->setText(view.name);
    cbBorder->setCurrentIndex(view.border);
    sbSelColor->setEnabled(view.colorEnabled);
    // name() yields the form #rrggbb, so a stored 33023 paints the button #ff8000.
    sbSelColor->setStyleSheet(QStringLiteral("background-color: %1").arg(FromBgr(view.borderColor).name()));
    Cbrotate->setCurrentIndex(view.rotate);
    SpeStartX->setText(view.x);
    SpeStartY->setText(view.y);
    SpeWidth->setText(view.width);
    SpeHeight->setText(view.height);
    edt_alphaarea->setText(view.alpha);
    ckbLock->setChecked(view.locked);
    showing_ = false;
}

// Combo items are renamed in place, which keeps the selected index. Both loops run to the combo's
// count, so neither combo may hold more items than its key table.
void TframMain::Retranslate() {
    for (const auto& [label, key] : labels_)
        static_cast<QLabel*>(label)->setText(T(key));
    showing_ = true;
    for (int i = 0; i < cbBorder->count(); ++i)
        cbBorder->setItemText(i, T(kBorderItems[i]));
    for (int i = 0; i < Cbrotate->count(); ++i)
        Cbrotate->setItemText(i, T(kRotateItems[i]));
    ckbLock->setText(T("Lock"));
    showing_ = false;
}

void TframMain::ShowPosition(QLineEdit* edit, const QString& text) {
    SetText(edit, text);
    // Copied, because PositionNote() returns a reference to a string that a later position change
    // replaces. An empty note means the typed value was kept.
    const QString note = frame_.PositionNote();
    if (note.isEmpty()) return;
    // The corrected value shows while the reason is read; then the box is chosen again for the next
    // try.
    if (prompter_) prompter_->Warn(note.toStdString());
    edit->setFocus();
    edit->selectAll();
}

// setText() moves the cursor to the end and clears the undo history, so equal text is left alone;
// otherwise typing in the middle of a number would lose its place.
void TframMain::SetText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) edit->setText(text);
}

}  // namespace kav::editors::framebase

/*
 * Builds the Qt controls for a copy area and ties them to a CopyAreaFrame, which holds the state
 * and decides what a change means. A user's change goes from a control's signal to a frame_
 * handler, and where it can affect other controls, ShowView then reloads the controls from
 * frame_.View(). The showing_ flag is raised during such a reload so that the resulting change
 * signals don't come back as edits. The four source boxes take a separate path through
 * eventFilter, because Enter and leaving the box have different effects. Callers run addzonelist
 * before addcontent, which binds the base frame first and this one second.
 */
#include "player/editors/copyarea/copy_area_frame_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/editors/framebase/play_item_form.h"
#include "player/model/copy/copy_area_element.h"

namespace kav::editors::copyarea {

using kav::win::N_;

using kav::dialogs::Q;
using kav::editors::framebase::FromBgr;
using kav::editors::framebase::PaintBgr;
using kav::editors::framebase::ToBgr;
using kav::win::_;

namespace {

// Looks the text up at call time, so the same literal gives a new string after a language switch.
// Literals marked with N_ stay untranslated until they pass through here.
QString T(const char* text) {
    return Q(_(text));
}

// The order x, y, width, height is shared with kSourceCaptions, sped_src and View().source.
// eventFilter also casts the index to SourceBox, so reordering one of these means reordering them
// together.
constexpr const char* kSourceNames[] = {"sped_src_x", "sped_src_y", "sped_src_w", "sped_src_h"};
constexpr const char* kSourceCaptions[] = {"Left", "Top", "Width", "Height"};
constexpr const char* kCutNames[] = {"sped_cut_x", "sped_cut_y", "sped_cut_w", "sped_cut_h"};
// The position is the value handed to cbEffectionChange and read back from v.effect, so "Cut" is
// effect 2. Reordering the entries would change the meaning of effects already stored.
constexpr const char* kEffects[] = {"Stretch", "Aspect", "Cut"};

}  // namespace

// frame_ starts with an empty host and is replaced in the body, once base_ exists for the
// callbacks to use. wiring_ is declared before the other members, so it is already filled when
// base_ is created from it.
TframCopyarea::TframCopyarea(CopyAreaFrameWiring wiring, QWidget* parent)
    : QWidget(parent), wiring_(std::move(wiring)), frame_(CopyAreaFrameHost{}) {
    base_ = new kav::editors::framebase::TframMain(wiring_.base, this);
    CopyAreaFrameHost host;
    host.updateareaproper = [this] { base_->frame().updateareaproper(false, false); };
    host.pickRegion = wiring_.pickRegion;
    host.languageId = wiring_.languageId;
    // Resolved on each call, since the top-level window can change when this widget gets another
    // parent. Calling winId also makes Qt create the native window if there is none yet.
    host.ownerWindow = [this] { return static_cast<std::uintptr_t>(window()->winId()); };
    frame_ = CopyAreaFrame(std::move(host));
    setObjectName("framCopyarea");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(base_);
    // A copy area has no border and no transparency of its own.
    base_->cbBorder->setEnabled(false);
    base_->sbSelColor->setEnabled(false);
    base_->edt_alphaarea->setEnabled(false);
    base_->spbtn_alphaarea->setEnabled(false);
    // ShowView dereferences the controls without null checks, so Build has to run first.
    Build();
    ShowView();
}

// Creates the controls once and connects their signals last. Adding the first item to a combo box
// or setting a spin box value emits a change signal, and with this order those initial values
// don't reach frame_.
void TframCopyarea::Build() {
    body_ = new QWidget(this);
    base_->Body()->addWidget(body_);
    auto* form = new QFormLayout(body_);
    // Records the label with its untranslated text for Retranslate. The pointer is kept as it is,
    // so callers must pass string literals or other text that outlives the frame.
    auto caption = [this](const char* text) {
        auto* label = new QLabel(T(text), body_);
        captions_.emplace_back(label, text);
        return label;
    };
    cmbCopyStyle = new QComboBox(body_);
    cmbCopyStyle->setObjectName("cmbCopyStyle");
    form->addRow(caption(N_("Copy source type")), cmbCopyStyle);
    cmbAeraList = new QComboBox(body_);
    cmbAeraList->setObjectName("cmbAeraList");
    areaLabel_ = caption(N_("Select program area"));
    form->addRow(areaLabel_, cmbAeraList);
    // Stays hidden and runs parallel to cmbAeraList: ShowView fills it with the area ids in the
    // same order and gives it the same current index.
    cmbAeraUsid = new QComboBox(body_);
    cmbAeraUsid->setVisible(false);

    auto* group = new QGroupBox(T("Copy source rect"), body_);
    captions_.emplace_back(group, "Copy source rect");
    auto* rect = new QFormLayout(group);
    for (size_t i = 0; i < sped_src.size(); ++i) {
        sped_src[i] = new QLineEdit(group);
        sped_src[i]->setObjectName(kSourceNames[i]);
        // Five characters are enough for the largest size, 65536, and for negative positions down
        // to -9999.
        sped_src[i]->setMaxLength(5);
        // QLineEdit::editingFinished fires both on Enter and on loss of focus, so it can't tell a
        // commit from an abandoned edit. The filter sees the two events separately.
        sped_src[i]->installEventFilter(this);
        sourceLabels_[i] = new QLabel(T(kSourceCaptions[i]), group);
        captions_.emplace_back(sourceLabels_[i], kSourceCaptions[i]);
        rect->addRow(sourceLabels_[i], sped_src[i]);
    }
    Btnselcopy = new QPushButton(T("Select manual"), group);
    Btnselcopy->setObjectName("Btnselcopy");
    captions_.emplace_back(Btnselcopy, "Select manual");
    rect->addRow(Btnselcopy);
    form->addRow(group);

    cbEffection = new QComboBox(body_);
    cbEffection->setObjectName("cbEffection");
    // The items aren't in captions_, which holds widgets, so Retranslate renews them from kEffects
    // by index.
    for (const char* effect : kEffects)
        cbEffection->addItem(T(effect));
    form->addRow(caption(N_("Display Effect")), cbEffection);
    cbspeed = new QComboBox(body_);
    cbspeed->setObjectName("cbspeed");
    // The list reads 1 to 10 but its index, 0 to 9, is what gets stored: picking "10" passes 9 to
    // cbspeedChange.
    for (int i = 1; i <= 10; ++i)
        cbspeed->addItem(QString::number(i));
    form->addRow(caption(N_("Run Speed")), cbspeed);
    SpEdtDelay = new QSpinBox(body_);
    SpEdtDelay->setObjectName("SpEdtDelay");
    // The caption gives the unit as half a second, so the range runs from 0.5 to 2500 seconds.
    // setValue in ShowView is held to this range too.
    SpEdtDelay->setRange(1, 5000);
    SpEdtDelay->setValue(10);
    form->addRow(caption(N_("Hold time(0.5s)")), SpEdtDelay);
    chk_copybksetup = new QCheckBox(T("Background Setup"), body_);
    chk_copybksetup->setObjectName("chk_copybksetup");
    captions_.emplace_back(chk_copybksetup, "Background Setup");
    ColorPickerBtn_single = new QPushButton(body_);
    ColorPickerBtn_single->setObjectName("ColorPickerBtn_single");
    ColorPickerBtn_single->setFixedSize(32, 20);
    auto* bkRow = new QHBoxLayout;
    bkRow->addWidget(chk_copybksetup);
    bkRow->addWidget(ColorPickerBtn_single);
    bkRow->addStretch(1);
    form->addRow(bkRow);
    // The crop check box and its four spin boxes are in no layout and stay hidden, but ShowView
    // still loads their state from the view.
    Chk_crop = new QCheckBox(T("Picture Cut"), body_);
    Chk_crop->setObjectName("Chk_crop");
    Chk_crop->setVisible(false);
    for (size_t i = 0; i < sped_cut.size(); ++i) {
        sped_cut[i] = new QSpinBox(body_);
        sped_cut[i]->setObjectName(kCutNames[i]);
        sped_cut[i]->setVisible(false);
    }

    // currentIndexChanged also fires for changes made in code, and with -1 when the list is
    // cleared. The guard drops both, which matters because the ShowView called here clears and
    // refills this same combo box.
    connect(cmbCopyStyle, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (showing_ || index < 0) return;
        frame_.cmbCopyStyleChange(index);
        ShowView();
    });
    connect(cmbAeraList, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (showing_ || index < 0) return;
        frame_.cmbAeraListChange(index);
        ShowView();
    });
    // Effect, speed and hold time don't change what other controls show, so these handlers store
    // the value without a reload.
    connect(cbEffection, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!showing_) frame_.cbEffectionChange(index);
    });
    connect(cbspeed, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!showing_) frame_.cbspeedChange(index);
    });
    connect(SpEdtDelay, &QSpinBox::valueChanged, this, [this](int value) {
        if (!showing_) frame_.SpEdtDelayChange(value);
    });
    // clicked is emitted for user actions and not for setChecked, so this handler needs no
    // showing_ test.
    connect(chk_copybksetup, &QCheckBox::clicked, this, [this](bool checked) {
        frame_.chk_copybksetupClick(checked);
        ShowView();
    });
    connect(Chk_crop, &QCheckBox::clicked, this, [this](bool checked) {
        frame_.Chk_cropClick(checked);
        ShowView();
    });
    connect(ColorPickerBtn_single, &QPushButton::clicked, this, [this] {
        const QColor colour = QColorDialog::getColor(FromBgr(frame_.View().bkColor), this);
        // A cancelled colour dialog returns an invalid colour, and the stored one then stays.
        if (!colour.isValid()) return;
        frame_.ColorPickerBtn_singleChange(ToBgr(colour));
        ShowView();
    });
    connect(Btnselcopy, &QPushButton::clicked, this, [this] {
        frame_.BtnselcopyClick();
        ShowView();
    });
}

// Enter commits the text through SourceEnter. Losing focus passes it through SourceExit, which
// stores nothing and returns the text to show. Both write the result back to the box: "abc" in the
// width box followed by Enter becomes "16".
bool TframCopyarea::eventFilter(QObject* watched, QEvent* event) {
    for (size_t i = 0; i < sped_src.size(); ++i) {
        if (watched != sped_src[i]) continue;
        const auto box = static_cast<SourceBox>(i);
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                sped_src[i]->setText(Q(frame_.SourceEnter(box, sped_src[i]->text().toStdString())));
                // Ends the key press here, so the line edit's own Return handling doesn't run as
                // well.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // No return here: QLineEdit must still receive the FocusOut event for its own cursor
            // and focus handling.
            sped_src[i]->setText(Q(frame_.SourceExit(box, sped_src[i]->text().toStdString())));
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The controls don't change yet; the new lists appear with the ShowView at the end of addcontent.
void TframCopyarea::addzonelist(const kav::model::TPlayD3DBillList* program) {
    frame_.addzonelist(program);
}

// The base frame is bound first because binding frame_ can already call updateareaproper, for
// instance when the background state changes, and that call goes to base_->frame().
void TframCopyarea::addcontent(kav::model::TElementContainer* area, std::string parentPlay,
                               int32_t childIndex, int32_t index) {
    base_->addcontent(area, std::string(kav::model::kCopyAreaType), std::move(parentPlay), childIndex, index);
    frame_.addcontent(area);
    ShowView();
}

void TframCopyarea::translate(int32_t n) {
    base_->translate(n);
    Retranslate();
    // The copy style entries are translated while ShowView rebuilds them, so the reload is needed
    // after a language switch as well.
    ShowView();
}

// captions_ stores plain QWidget pointers, so the cast decides which setter applies. Check boxes
// and push buttons share the QAbstractButton branch.
void TframCopyarea::Retranslate() {
    for (const auto& [widget, text] : captions_) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(T(text));
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(T(text));
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            group->setTitle(T(text));
    }
    showing_ = true;
    // Replacing the texts in place keeps the current selection, which clearing and refilling would
    // lose.
    for (int i = 0; i < cbEffection->count(); ++i)
        cbEffection->setItemText(i, T(kEffects[i]));
    showing_ = false;
}

// Loads the controls from the view in one pass. showing_ stays true throughout, so no handler can
// alter frame_ while v still refers to its view.
void TframCopyarea::ShowView() {
    const CopyAreaFrameView& v = frame_.View();
    showing_ = true;
    body_->setEnabled(v.bound);
    // Rebuilt on each call because the second entry depends on the program having areas to copy.
    // The indexes match v.kind: 0 is the desktop, 1 a program area.
    cmbCopyStyle->clear();
    cmbCopyStyle->addItem(T("System desktop"));
    if (v.programKindOffered) cmbCopyStyle->addItem(T("Current program area"));
    cmbCopyStyle->setCurrentIndex(v.kind);
    cmbAeraList->clear();
    cmbAeraUsid->clear();
    for (size_t i = 0; i < v.areaNames.size(); ++i) {
        cmbAeraList->addItem(Q(v.areaNames[i]));
        cmbAeraUsid->addItem(Q(v.areaIds[i]));
    }
    cmbAeraList->setCurrentIndex(v.areaIndex);
    cmbAeraUsid->setCurrentIndex(v.areaIndex);
    // The two source kinds exclude each other: the area list is usable exactly when the typed
    // rectangle is not.
    const bool program = !v.sourceEnabled;
    cmbAeraList->setEnabled(program);
    areaLabel_->setEnabled(program);
    for (size_t i = 0; i < sped_src.size(); ++i) {
        // setText moves the cursor and clears the selection and undo history, so a box that
        // already shows the right text is left alone. Text typed but not committed is replaced by
        // the stored value.
        if (sped_src[i]->text() != Q(v.source[i])) sped_src[i]->setText(Q(v.source[i]));
        sped_src[i]->setEnabled(v.sourceEnabled);
        sourceLabels_[i]->setEnabled(v.sourceEnabled);
    }
    Btnselcopy->setEnabled(v.sourceEnabled);
    cbspeed->setEnabled(v.sourceEnabled);
    SpEdtDelay->setEnabled(v.sourceEnabled);
    cbEffection->setCurrentIndex(v.effect);
    cbspeed->setCurrentIndex(v.speed);
    SpEdtDelay->setValue(v.hold);
    chk_copybksetup->setChecked(v.background);
    ColorPickerBtn_single->setEnabled(v.background);
    PaintBgr(ColorPickerBtn_single, v.bkColor);
    Chk_crop->setChecked(v.cut);
    for (size_t i = 0; i < sped_cut.size(); ++i) {
        // The range comes before the value, because setValue clamps to the range in force.
        // std::max keeps the upper bound from falling below the lower: a minimum of 16 with a
        // maximum of 10 gives 16 to 16.
        sped_cut[i]->setRange(v.cutMin[i], std::max(v.cutMin[i], v.cutMax[i]));
        sped_cut[i]->setValue(v.cutRect[i]);
        sped_cut[i]->setEnabled(v.cutEnabled);
    }
    showing_ = false;
}

}  // namespace kav::editors::copyarea

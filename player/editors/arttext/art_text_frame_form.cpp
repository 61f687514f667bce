/*
 * Puts Qt widgets around the ArtTextFrame logic. A user's change travels from the widget's signal
 * to a frame handler, which updates the element and the view, and ShowView then writes the view
 * back into the widgets. While code fills connected widgets, showing_ is raised so that the
 * signals they emit are not taken for user input. The widgets have to be built before they are
 * connected, and an area is handed to the shared base form before it reaches the frame.
 */
#include "player/editors/arttext/art_text_frame_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/editors/celltable/widgets/combo_drop.h"
#include "player/editors/framebase/keyed_text.h"
#include "player/editors/framebase/play_item_form.h"
#include "player/foundation/lists/colorful_name_bitmaps.h"
#include "player/model/arttext/art_text_element.h"

namespace kav::editors::arttext {

using kav::dialogs::Q;
using kav::editors::framebase::Caption;
using kav::editors::framebase::FromBgr;
using kav::editors::framebase::GaugeStyle;
using kav::editors::framebase::Keyed;
using kav::editors::framebase::PaintBgr;
using kav::editors::framebase::TextureSet;
using kav::editors::framebase::ToBgr;
using kav::win::_;

namespace {

// The index of an entry is the stored position, so the order here has to stay in line with
// cmbpositionChange.
constexpr const char* kPositions[] = {"Align Top", "Align Middle", "Align Bottom"};
// Same order as ArtTextMotion, since the box index goes straight to cbDirectionChange.
constexpr const char* kDirections[] = {"Continuous moving left", "Continuous moving right",
                                       "Continuous moving upward", "Continuous moving downward",
                                       "Direct show"};
// Same order as TextEffect; the menu casts the index to it.
constexpr const char* kEffects[] = {"Normal font", "Stroke font", "Shadow font", "Stroke&Shadow font"};
// Suggestions only: the box is editable, and other sizes up to kMaxFontSize can be typed.
constexpr int kFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Looks the text up at the moment of the call, so whatever was filled with it has to be set again
// after a language switch.
QString T(const char* text) {
    return Q(_(text));
}

// The array length is deduced, so a list can grow without a count to maintain.
template <size_t N>
void Fill(QComboBox* box, const char* const (&items)[N]) {
    // Clearing and refilling moves the current index and emits signals. Once the box is connected,
    // the caller has to hold showing_ and restore the selection afterwards.
    box->clear();
    for (const char* item : items)
        box->addItem(T(item));
}

// The range makes the box itself refuse values outside the limits, ahead of the clamping in the
// frame.
QSpinBox* Spin(QWidget* parent, const char* name, int low, int high) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(low, high);
    return spin;
}

QPushButton* ColourButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(32, 20);
    return button;
}

// Leaves the box alone when the value already matches, so the refresh after each change does not
// rewrite a number being typed.
void SetSpin(QSpinBox* spin, int value) {
    if (spin->value() != value) spin->setValue(value);
}

}  // namespace

// Numbers from kColorfulGlyphUp on take the swatch branch, lower ones the letter branch. The parts
// of a letter are painted back to front: shadow, outline, then the letter itself.
QIcon ArtTextGlyph(int index) {
    // The pictures are drawn here: a letter "A" plain (6), outlined (7), shadowed (8), both (9), and a
    // colourful swatch raised (10) or pressed (11).
    QPixmap pixmap(20, 20);
    // A new QPixmap has undefined contents, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(16);
    p.setFont(font);
    const QRect box(0, 0, 20, 20);
    if (index >= kColorfulGlyphUp) {
        QLinearGradient gradient(0, 0, 20, 20);
        gradient.setColorAt(0, Qt::red);
        gradient.setColorAt(0.5, Qt::yellow);
        gradient.setColorAt(1, Qt::blue);
        p.fillRect(box.adjusted(2, 2, -2, -2), gradient);
        p.setPen(index == kColorfulGlyphDown ? Qt::black : Qt::white);
        // The rectangle is 15 by 15 against the 16 by 16 fill, because a stroked rectangle comes
        // out larger by the pen width.
        p.drawRect(box.adjusted(2, 2, -3, -3));
    } else {
        // Effects 2 and 3 contain a shadow: the letter in grey, moved two pixels right and down.
        if (index == kEffectGlyphNormal + 2 || index == kEffectGlyphNormal + 3) {
            p.setPen(Qt::darkGray);
            p.drawText(box.translated(2, 2), Qt::AlignCenter, QStringLiteral("A"));
        }
        // Effects 1 and 3 contain an outline: the letter is drawn four times, one pixel off in
        // each direction, and the red letter painted afterwards leaves only a cyan rim.
        if (index == kEffectGlyphNormal + 1 || index == kEffectGlyphNormal + 3) {
            p.setPen(Qt::cyan);
            for (const QPoint d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
                p.drawText(box.translated(d), Qt::AlignCenter, QStringLiteral("A"));
        }
        p.setPen(Qt::red);
        p.drawText(box, Qt::AlignCenter, QStringLiteral("A"));
    }
    return QIcon(pixmap);
}

// The frame starts with an empty host because its real callbacks need base_, which is created in
// the body; the finished frame replaces it before any widget exists.
TframArtText::TframArtText(ArtTextFrameWiring wiring, QWidget* parent)
    : QWidget(parent), wiring_(std::move(wiring)), frame_(ArtTextFrameHost{}) {
    base_ = new kav::editors::framebase::TframMain(wiring_.base, this);
    ArtTextFrameHost host;
    host.updateareaproper = [this](bool changebk, bool changefile) {
        base_->frame().updateareaproper(changebk, changefile);
    };
    host.choosePicture = wiring_.choosePicture;
    // The built-in file dialog is used only when the wiring brings none of its own.
    if (!host.choosePicture)
        host.choosePicture = [this]() -> std::optional<std::string> {
            const QString file = QFileDialog::getOpenFileName(
                this, QString(), QString(), T("Picture Files") + " (*.png *.bmp *.jpg *.jpeg)");
            // A cancelled dialog returns an empty name, which is passed on as no file.
            if (file.isEmpty()) return std::nullopt;
            return file.toStdString();
        };
    frame_ = ArtTextFrame(std::move(host));
    setObjectName("framArtText");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(base_);
    // Build sets starting values while the frame's handlers are not yet connected, so none of them
    // reach the frame. ShowView comes last and shows the unbound, disabled state.
    Build();
    Connect();
    ShowView();
}

// Creates the widgets and fills their lists. Where a box passes its index to the frame, the
// entries have to be added in the order of the stored values. Only the effect menu's actions are
// connected here; the rest follows in Connect.
void TframArtText::Build() {
    body_ = new QWidget(this);
    base_->Body()->addWidget(body_);
    auto* form = new QFormLayout(body_);
    CBallconnect = Keyed(new QCheckBox(body_), "Head-to-tail");
    CBallconnect->setObjectName("CBallconnect");
    form->addRow(CBallconnect);
    MemoText = new QPlainTextEdit(body_);
    MemoText->setObjectName("MemoText");
    MemoText->setFixedHeight(48);
    // Stays visible until an element is bound, because ShowView leaves the text alone before that.
    MemoText->setPlainText(QStringLiteral("please input you text!"));
    form->addRow(MemoText);

    cbFont = new QComboBox(body_);
    cbFont->setObjectName("cbFont");
    form->addRow(Caption(body_, "Font"), cbFont);
    cbFontSize = new QComboBox(body_);
    cbFontSize->setObjectName("cbFontSize");
    cbFontSize->setEditable(true);
    for (int size : kFontSizes)
        cbFontSize->addItem(QString::number(size));
    // Wider than the frame's limit, so a number such as 300 can be entered and is then replaced by
    // cbFontSizeChange with 8.
    cbFontSize->lineEdit()->setValidator(new QIntValidator(0, 99999, cbFontSize));
    cbFontSize->setCurrentText(QStringLiteral("8"));
    cpfont = ColourButton(body_, "cpfont");
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(cbFontSize);
    styleRow->addWidget(cpfont);
    // The buttons are checkable, so their toggled signal carries the new state that the frame's
    // handlers expect.
    auto styleButton = [&](const char* name, const char* text) {
        auto* button = new QToolButton(body_);
        button->setObjectName(name);
        button->setText(QString::fromLatin1(text));
        button->setCheckable(true);
        styleRow->addWidget(button);
        return button;
    };
    sbtnBold = styleButton("sbtnBold", "B");
    sbtnI = styleButton("sbtnI", "I");
    sbtnU = styleButton("sbtnU", "U");
    form->addRow(Caption(body_, "Font Size"), styleRow);
    cmbposition = new QComboBox(body_);
    cmbposition->setObjectName("cmbposition");
    Fill(cmbposition, kPositions);
    form->addRow(Caption(body_, "Vertical alignment"), cmbposition);

    sbtntxteffect = new QToolButton(body_);
    sbtntxteffect->setObjectName("sbtntxteffect");
    Keyed(sbtntxteffect, "Text effects");
    sbtntxteffect->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Not attached to the button as its menu; the click handler in Connect opens it.
    PopupMenu_fontlist = new QMenu(sbtntxteffect);
    PopupMenu_fontlist->setObjectName("PopupMenu_fontlist");
    for (int i = 0; i < 4; ++i) {
        QAction* action = PopupMenu_fontlist->addAction(ArtTextGlyph(kEffectGlyphNormal + i), T(kEffects[i]));
        // The index is captured by value, so each action keeps its own effect number after the
        // loop ends.
        connect(action, &QAction::triggered, this, [this, i] {
            frame_.TextEffectClick(static_cast<TextEffect>(i));
            ShowView();
        });
    }
    form->addRow(sbtntxteffect);
    RzPageControl1 = new QStackedWidget(body_);
    RzPageControl1->setObjectName("RzPageControl1");
    // Page 0 is empty, since the normal font has nothing to set. The pages that follow are stroke,
    // shadow and both, so that effectPage selects them directly.
    RzPageControl1->addWidget(new QWidget(RzPageControl1));
    {
        auto* page = new QWidget(RzPageControl1);
        auto* row = new QFormLayout(page);
        sbtnOutlineColor = ColourButton(page, "sbtnOutlineColor");
        SpEdt_outline = Spin(page, "SpEdt_outline", 1, 10);
        row->addRow(Caption(body_, "Outline color"), sbtnOutlineColor);
        row->addRow(Caption(body_, "Outline width"), SpEdt_outline);
        RzPageControl1->addWidget(page);
    }
    {
        auto* page = new QWidget(RzPageControl1);
        auto* row = new QFormLayout(page);
        sbtnshadowColor = ColourButton(page, "sbtnshadowColor");
        Spedt_shadowx = Spin(page, "Spedt_shadowx", 0, 10);
        Spedt_shadowy = Spin(page, "Spedt_shadowy", 0, 10);
        // Hidden and not connected: it only mirrors shadowY, which ShadowOffsetChange sets
        // together with the visible offset.
        Spedt_shadowy->setVisible(false);
        row->addRow(Caption(body_, "Shadow color"), sbtnshadowColor);
        row->addRow(Caption(body_, "Shadow offset"), Spedt_shadowx);
        RzPageControl1->addWidget(page);
    }
    {
        auto* page = new QWidget(RzPageControl1);
        auto* row = new QFormLayout(page);
        // This page repeats the controls of the two pages before it. They call the same handlers
        // and are filled from the same view fields, so both sets show the same values.
        ColorPickerButton3 = ColourButton(page, "ColorPickerButton3");
        ColorPickerButton4 = ColourButton(page, "ColorPickerButton4");
        SpinEdit4 = Spin(page, "SpinEdit4", 0, 10);
        SpinEdit6 = Spin(page, "SpinEdit6", 1, 10);
        row->addRow(Caption(body_, "Shadow color"), ColorPickerButton3);
        row->addRow(Caption(body_, "Outline color"), ColorPickerButton4);
        row->addRow(Caption(body_, "Shadow offset"), SpinEdit4);
        row->addRow(Caption(body_, "Outline width"), SpinEdit6);
        RzPageControl1->addWidget(page);
    }
    form->addRow(RzPageControl1);

    sbtnbkcolorful = new QToolButton(body_);
    sbtnbkcolorful->setObjectName("sbtnbkcolorful");
    sbtnbkcolorful->setCheckable(true);
    Keyed(sbtnbkcolorful, "Colorful");
    sbtnbkcolorful->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cmb_gcolor = new QComboBox(body_);
    cmb_gcolor->setObjectName("cmb_gcolor");
    cmb_gcolor->setIconSize(QSize(64, 16));
    const auto schemes = kav::foundation::ColorfulNameBitmaps();
    for (int i = 0; i < 3; ++i) {
        const QImage& picture = schemes[static_cast<size_t>(i)];
        // A missing picture still gets an entry, so the later ones keep their index: without
        // picture 1, picture 2 is still stored as 2.
        if (picture.isNull())
            cmb_gcolor->addItem(QString());  // a scheme picture that did not load is not drawn
        else
            cmb_gcolor->addItem(
                QIcon(QPixmap::fromImage(
                    picture.convertToFormat(QImage::Format_RGB888).scaled(64, 16, Qt::IgnoreAspectRatio))),
                QString());
    }
    cmb_geffect = new QComboBox(body_);
    cmb_geffect->setObjectName("cmb_geffect");
    for (const char* name : ColorfulEffectNames())
        cmb_geffect->addItem(T(name));
    cmb_gspeed = new QComboBox(body_);
    cmb_gspeed->setObjectName("cmb_gspeed");
    // The entries read 1 to 5 while their indexes, the stored values, run from 0 to 4.
    for (int i = 1; i <= 5; ++i)
        cmb_gspeed->addItem(QString::number(i));
    auto* colorfulRow = new QHBoxLayout;
    colorfulRow->addWidget(sbtnbkcolorful);
    colorfulRow->addWidget(cmb_gcolor);
    form->addRow(colorfulRow);
    form->addRow(Caption(body_, "Effect"), cmb_geffect);
    form->addRow(Caption(body_, "Speed"), cmb_gspeed);

    cbDirection = new QComboBox(body_);
    cbDirection->setObjectName("cbDirection");
    Fill(cbDirection, kDirections);
    form->addRow(Caption(body_, "Display stunts"), cbDirection);
    cbrunspeed = new QComboBox(body_);
    cbrunspeed->setObjectName("cbrunspeed");
    // The entries read 1 to 6 and are stored as 0 to 5.
    for (int i = 1; i <= 6; ++i)
        cbrunspeed->addItem(QString::number(i));
    form->addRow(Caption(body_, "Run Speed"), cbrunspeed);
    // The same limits as the clamp in SpEdtDelayChange; the 10 set below stands for five seconds.
    SpEdtDelay = Spin(body_, "SpEdtDelay", 1, 5000);
    SpEdtDelay->setValue(10);
    form->addRow(Caption(body_, "Hold time(0.5s)"), SpEdtDelay);

    chk_txtbksetup = Keyed(new QCheckBox(body_), "Background Setup");
    chk_txtbksetup->setObjectName("chk_txtbksetup");
    form->addRow(chk_txtbksetup);
    background = kav::editors::framebase::MakeBackgroundBlock(body_);
    form->addRow(background.block);
    kav::editors::celltable::AdjustComboDrop(cbFont);
    kav::editors::celltable::AdjustComboDrop(cbDirection);
    kav::editors::celltable::AdjustComboDrop(cmb_geffect);
}

// Reads the starting colour from the view at the moment of the click, not when connecting, so the
// dialog opens on the present colour. The reader is a plain function pointer, so only lambdas
// without captures can be passed.
void TframArtText::ConnectColour(QPushButton* button, int32_t (*current)(const ArtTextFrameView&),
                                 void (ArtTextFrame::*change)(int32_t)) {
    connect(button, &QPushButton::clicked, this, [this, current, change] {
        const QColor colour = QColorDialog::getColor(FromBgr(current(frame_.View())), this);
        // A cancelled dialog returns an invalid colour, and nothing is changed.
        if (!colour.isValid()) return;
        (frame_.*change)(ToBgr(colour));
        // Repaints every button that shows this colour, including the twin on the combined effect
        // page.
        ShowView();
    });
}

// Three helpers tie a widget to a frame handler given as a member pointer. Each ignores signals
// raised while showing_ is set and ends in ShowView, so enabled states and twin controls follow
// the change. Their inner lambdas copy the member pointer, so they outlive the helper.
void TframArtText::Connect() {
    auto index = [this](QComboBox* box, void (ArtTextFrame::*call)(int)) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, call](int i) {
            // An index of -1 means no selection, as in a cleared box, and is not a choice to
            // store.
            if (showing_ || i < 0) return;
            (frame_.*call)(i);
            ShowView();
        });
    };
    auto spin = [this](QSpinBox* box, void (ArtTextFrame::*call)(int)) {
        connect(box, &QSpinBox::valueChanged, this, [this, call](int v) {
            if (showing_) return;
            (frame_.*call)(v);
            ShowView();
        });
    };
    auto toggle = [this](QAbstractButton* button, void (ArtTextFrame::*call)(bool)) {
        // The toggled signal also fires when code calls setChecked, so without the guard ShowView
        // would call the handlers again.
        connect(button, &QAbstractButton::toggled, this, [this, call](bool on) {
            if (showing_) return;
            (frame_.*call)(on);
            ShowView();
        });
    };
    connect(MemoText, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_) return;
        const QString typed = MemoText->toPlainText();
        const QString line = Q(frame_.MemoTextChange(typed.toStdString()));
        // Rewrites the box only when the frame removed something, for example a pasted line break.
        // The guard keeps setPlainText from entering this handler again.
        if (line != typed) {
            showing_ = true;
            MemoText->setPlainText(line);
            QTextCursor cursor = MemoText->textCursor();
            // setPlainText puts the cursor at the start, so it is moved to the end for typing to
            // go on there.
            cursor.movePosition(QTextCursor::End);
            MemoText->setTextCursor(cursor);
            showing_ = false;
        }
    });
    // No refresh follows, since the box already shows the chosen family and no other control
    // depends on it.
    connect(cbFont, &QComboBox::currentTextChanged, this, [this](const QString& family) {
        if (!showing_) frame_.cbFontChange(family.toStdString());
    });
    connect(cbFontSize, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (showing_) return;
        const QString shown = Q(frame_.cbFontSizeChange(text.toStdString()));
        // "12pt" is put back as "12" and "300" as "8". Text the frame accepts unchanged is not
        // written again, which leaves the cursor where it is.
        if (shown != text) {
            showing_ = true;
            cbFontSize->setCurrentText(shown);
            showing_ = false;
        }
    });
    toggle(sbtnBold, &ArtTextFrame::sbtnBoldClick);
    toggle(sbtnI, &ArtTextFrame::sbtnIClick);
    toggle(sbtnU, &ArtTextFrame::sbtnUClick);
    toggle(sbtnbkcolorful, &ArtTextFrame::sbtnbkcolorfulClick);
    toggle(chk_txtbksetup, &ArtTextFrame::BackgroundCheck);
    toggle(CBallconnect, &ArtTextFrame::CBallconnectClick);
    index(cmbposition, &ArtTextFrame::cmbpositionChange);
    index(cbDirection, &ArtTextFrame::cbDirectionChange);
    index(cbrunspeed, &ArtTextFrame::cbrunspeedChange);
    index(cmb_gcolor, &ArtTextFrame::cmb_gcolorChange);
    index(cmb_geffect, &ArtTextFrame::cmb_geffectChange);
    index(cmb_gspeed, &ArtTextFrame::cmb_gspeedChange);
    index(background.ComboBox1, &ArtTextFrame::BkShowModeChange);
    index(background.cmbPicShowMode, &ArtTextFrame::BkPicShowModeChange);
    spin(SpEdtDelay, &ArtTextFrame::SpEdtDelayChange);
    spin(SpEdt_outline, &ArtTextFrame::OutlineWidthChange);
    // Both width boxes share one handler; the refresh after it brings the other box to the same
    // value.
    spin(SpinEdit6, &ArtTextFrame::OutlineWidthChange);
    spin(Spedt_shadowx, &ArtTextFrame::ShadowOffsetChange);
    spin(SpinEdit4, &ArtTextFrame::ShadowOffsetChange);
    ConnectColour(
        cpfont, [](const ArtTextFrameView& v) { return v.fontColor; }, &ArtTextFrame::cpfontChange);
    // Each reader serves two buttons, one on the single effect page and one on the combined page.
    auto outline = [](const ArtTextFrameView& v) { return v.outlineColor; };
    auto shadow = [](const ArtTextFrameView& v) { return v.shadowColor; };
    ConnectColour(sbtnOutlineColor, outline, &ArtTextFrame::OutlineColorChange);
    ConnectColour(ColorPickerButton4, outline, &ArtTextFrame::OutlineColorChange);
    ConnectColour(sbtnshadowColor, shadow, &ArtTextFrame::ShadowColorChange);
    ConnectColour(ColorPickerButton3, shadow, &ArtTextFrame::ShadowColorChange);
    ConnectColour(
        background.ColorPickerBtn_single, [](const ArtTextFrameView& v) { return v.bkColor; },
        &ArtTextFrame::BkColorChange);
    // The handler needs the button's number as well as the colour, so ConnectColour does not fit.
    // The view's gradient is indexed without a check and needs an entry for each button.
    for (size_t i = 0; i < background.Pnl_color.size(); ++i) {
        const int which = static_cast<int>(i);
        connect(background.Pnl_color[i], &QPushButton::clicked, this, [this, which] {
            const QColor colour =
                QColorDialog::getColor(FromBgr(frame_.View().gradient[static_cast<size_t>(which)]), this);
            if (!colour.isValid()) return;
            frame_.GradientColourChange(which, ToBgr(colour));
            ShowView();
        });
    }
    connect(sbtntxteffect, &QToolButton::clicked, this, [this] {
        // The menu opens under the button, 95 pixels below its bottom edge.
        PopupMenu_fontlist->popup(sbtntxteffect->mapToGlobal(QPoint(0, sbtntxteffect->height() + 95)));
    });
    connect(background.btn_pic, &QPushButton::clicked, this, [this] {
        frame_.BkPicButton();
        ShowView();
    });
    kav::editors::framebase::ConnectTexturePickers(this, background,
                                                   [this](TextureSet set) { OpenPicker(set); });
    // The gauge starts from the number in the edit box; text that is not a number counts as 0.
    connect(background.spbtn_alphabk, &QToolButton::clicked, this, [this] {
        base_->OpenGauge(GaugeStyle::BackgroundAlpha, *background.edt_alphabk,
                         background.edt_alphabk->text().toInt());
    });
    // The gauge's value arrives through this callback and not through a widget signal, so showing_
    // plays no part. BkAlphaChange limits it to 0 to 100.
    base_->onBackgroundAlpha = [this](int32_t alpha) {
        frame_.BkAlphaChange(alpha);
        ShowView();
    };
}

// The box is filled from the frame's list and not from the argument, because the frame may have
// added the fallback family.
void TframArtText::showfontlist(const QStringList& families) {
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(families.size()));
    for (const QString& family : families)
        names.push_back(family.toStdString());
    frame_.showfontlist(std::move(names));
    // Clearing and refilling changes the current text. Without the guard the first family in the
    // list would be written into the bound element.
    showing_ = true;
    cbFont->clear();
    for (const std::string& family : frame_.View().fonts)
        cbFont->addItem(Q(family));
    kav::editors::celltable::AdjustComboDrop(cbFont);
    showing_ = false;
    // Selects the bound element's family again, which the refill has lost.
    ShowView();
}

void TframArtText::addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                              int32_t index) {
    // The mark has to be copied before frame_.addcontent runs, which clears it after a successful
    // binding.
    base_->frame().bimage_change = frame_.bimage_change;
    base_->addcontent(area, std::string(kav::model::kArtTextAreaType), std::move(parentPlay), childIndex,
                      index);
    // Binds after the base form has taken the area, because the report sent during binding goes
    // through the base form.
    frame_.addcontent(area);
    ShowView();
}

// Retranslate refills some lists and loses their selection, so ShowView has to follow it.
void TframArtText::translate(int32_t n) {
    base_->translate(n);
    Retranslate();
    ShowView();
}

void TframArtText::Retranslate() {
    showing_ = true;
    kav::editors::framebase::RetranslateKeys(this);
    // Refilled from the untranslated lists, which drops the selection to the first entry; the
    // guard keeps that from being stored as the user's choice.
    Fill(cmbposition, kPositions);
    Fill(cbDirection, kDirections);
    const auto names = ColorfulEffectNames();
    // These entries are renamed in place, so the selected effect stays selected.
    for (int i = 0; i < cmb_geffect->count() && i < static_cast<int>(names.size()); ++i)
        cmb_geffect->setItemText(i, T(names[static_cast<size_t>(i)]));
    // The actions are in the order in which Build added them, so the index finds the matching
    // text.
    const QList<QAction*> actions = PopupMenu_fontlist->actions();
    for (int i = 0; i < actions.size() && i < 4; ++i)
        actions[i]->setText(T(kEffects[i]));
    kav::editors::celltable::AdjustComboDrop(cbFont);
    kav::editors::celltable::AdjustComboDrop(cbDirection);
    showing_ = false;
}

// Copies the whole view into the widgets and never reads them back as input. It lowers showing_ at
// the end instead of restoring the earlier value, so call it outside any other guarded stretch.
void TframArtText::ShowView() {
    const ArtTextFrameView& v = frame_.View();
    showing_ = true;
    // Everything in the body is disabled together until an element is bound.
    body_->setEnabled(v.bound);
    CBallconnect->setChecked(v.headTail);
    // Compared first because setting the text moves the cursor, which would disturb typing at each
    // refresh.
    if (MemoText->toPlainText() != Q(v.text) && v.bound) MemoText->setPlainText(Q(v.text));
    if (v.bound) {
        // A family that is not in the list gives -1, which leaves the box without a selection.
        cbFont->setCurrentIndex(cbFont->findText(Q(v.fontName)));
        if (cbFontSize->currentText() != Q(v.fontSize)) cbFontSize->setCurrentText(Q(v.fontSize));
    }
    PaintBgr(cpfont, v.fontColor);
    sbtnBold->setChecked(v.bold);
    sbtnI->setChecked(v.italic);
    sbtnU->setChecked(v.underline);
    cmbposition->setCurrentIndex(v.position);
    sbtntxteffect->setIcon(ArtTextGlyph(v.effectGlyph));
    // Keeps the picture's number readable on the button, which the icon itself does not offer.
    sbtntxteffect->setProperty("glyph", v.effectGlyph);
    RzPageControl1->setCurrentIndex(v.effectPage);
    PaintBgr(sbtnOutlineColor, v.outlineColor);
    PaintBgr(ColorPickerButton4, v.outlineColor);
    PaintBgr(sbtnshadowColor, v.shadowColor);
    PaintBgr(ColorPickerButton3, v.shadowColor);
    // Both width boxes and, below, both offset boxes are set, so the values agree whichever effect
    // page is shown.
    SetSpin(SpEdt_outline, v.outlineWidth);
    SetSpin(SpinEdit6, v.outlineWidth);
    SetSpin(Spedt_shadowx, v.shadowOffset);
    SetSpin(SpinEdit4, v.shadowOffset);
    SetSpin(Spedt_shadowy, v.shadowY);
    sbtnbkcolorful->setChecked(v.colorful);
    sbtnbkcolorful->setIcon(ArtTextGlyph(v.colorfulGlyph));
    sbtnbkcolorful->setProperty("glyph", v.colorfulGlyph);
    cmb_gcolor->setCurrentIndex(v.colorfulScheme);
    cmb_geffect->setCurrentIndex(v.colorfulEffect);
    cmb_gspeed->setCurrentIndex(v.colorfulSpeed);
    // The three choices stay visible while the fill is off, but can only be changed when it is on.
    cmb_gcolor->setEnabled(v.colorful);
    cmb_geffect->setEnabled(v.colorful);
    cmb_gspeed->setEnabled(v.colorful);
    cbDirection->setCurrentIndex(v.motion);
    cbrunspeed->setCurrentIndex(v.speed);
    cbrunspeed->setEnabled(v.speedEnabled);
    SetSpin(SpEdtDelay, v.interval);
    SpEdtDelay->setEnabled(v.holdEnabled);
    chk_txtbksetup->setChecked(v.background);
    kav::editors::framebase::ShowBackgroundBlock(background, v);
    showing_ = false;
}

// Does nothing without a bound element or while picker_ still holds a picker, so a second one is
// not opened over the first.
void TframArtText::OpenPicker(TextureSet set) {
    kav::model::TMArtText* text = frame_.Element();
    if (!text || picker_) return;
    // The picker is given the element's own background, not the view's copy. Its callback
    // therefore first lets the frame take over the new colours and report, and then redraws the
    // form.
    picker_ = kav::editors::framebase::OpenBackgroundPicker(
        this, kav::editors::framebase::TextureOpener::ArtText, set, text->FBackground, [this] {
            frame_.backgroundpic();
            ShowView();
        });
}

}  // namespace kav::editors::arttext

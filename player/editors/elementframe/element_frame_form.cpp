/*
 * Builds the Qt controls that the one-element frames share and connects the background controls to
 * a BackgroundGroup. A user action goes from the widget's signal to the group, which updates the
 * element and its view, and ShowView then copies that view back into the widgets. Because filling
 * widgets fires the same signals, the showing_ flag keeps a refresh from being taken for user
 * input. Helper functions supply the font list, the colour dialog and the host through which a
 * frame reaches dialogs, fonts and translation.
 */
#include "player/editors/elementframe/element_frame_form.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/editors/framebase/dialog_folders.h"
#include "player/editors/framebase/play_item_form.h"
#include "player/model/core/element_background.h"

namespace kav::editors::elementframe {

using kav::dialogs::Q;
using kav::editors::framebase::FromBgr;
using kav::editors::framebase::GaugeStyle;
using kav::editors::framebase::PaintBgr;
using kav::editors::framebase::TextureSet;
using kav::editors::framebase::ToBgr;
using kav::win::_;

QString Tr(const char* key) {
    return framebase::CatalogText(key);
}

bool FontInstalled(const std::string& family) {
    return !family.empty() && QFontDatabase::hasFamily(QString::fromStdString(family));
}

QComboBox* FontNameCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    QStringList families = QFontDatabase::families();
    // The fallback family is listed even when it is not installed, because SelectFont relies on
    // finding it for a family it does not know.
    if (!families.contains(QString::fromLatin1(kFallbackFont)))
        families.append(QString::fromLatin1(kFallbackFont));
    combo->addItems(families);
    return combo;
}

void SelectFont(QComboBox* combo, const std::string& family) {
    // findText matches the whole name and its case by default, and gives -1 when the family is not
    // in the list; the fallback entry is selected then.
    const int index = combo->findText(Q(family));
    combo->setCurrentIndex(index >= 0 ? index : combo->findText(QString::fromLatin1(kFallbackFont)));
}

void AddFontToggles(QWidget* parent, QLayout* row, std::array<QToolButton*, 3>& style,
                    std::array<QToolButton*, 3>& align) {
    const char* styleNames[3][2] = {{"sbtnBold", "Bold"}, {"sbtnI", "Italic"}, {"sbtnU", "Underline"}};
    const char* alignNames[3][2] = {
        {"sbtnleft", "Alignment Left"}, {"sbtncenter", "Alignment Center"}, {"sbtnright", "Alignment Right"}};
    // The toggles are only created and made checkable here. Their signals and the rule that one
    // alignment excludes the others are left to the calling frame.
    for (size_t i = 0; i < 3; ++i) {
        style[i] = kav::editors::framebase::ToolButton(parent, row, styleNames[i][0], styleNames[i][1]);
        style[i]->setCheckable(true);
    }
    for (size_t i = 0; i < 3; ++i) {
        align[i] = kav::editors::framebase::ToolButton(parent, row, alignNames[i][0], alignNames[i][1]);
        align[i]->setCheckable(true);
    }
}

QPushButton* ColourButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(32, 20);
    return button;
}

std::optional<int32_t> PickColour(QWidget* parent, int32_t current) {
    const QColor colour = QColorDialog::getColor(FromBgr(current), parent);
    // A cancelled dialog returns an invalid QColor, which becomes an empty result, so callers can
    // tell cancelling from choosing black.
    if (!colour.isValid()) return std::nullopt;
    return ToBgr(colour);
}

ElementFrameHost FormHost(QWidget* owner, std::function<void(bool, bool)> updateareaproper,
                          DatetimePlay preview, const char* pictureFolder) {
    ElementFrameHost host;
    host.updateareaproper = std::move(updateareaproper);
    // The lambda keeps the plain pointers `owner` and `pictureFolder`, so both must stay valid as
    // long as the host can open the dialog; a string literal suits the folder.
    host.choosePicture = [owner, pictureFolder]() -> std::optional<std::string> {
        const QString start =
            pictureFolder ? kav::editors::framebase::DialogStartFolder(pictureFolder) : QString();
        // The file pattern is appended after the translation, so a catalog entry cannot alter
        // which extensions are offered. With no folder given, `start` is empty and Qt picks the
        // starting directory.
        const QString file = QFileDialog::getOpenFileName(
            owner, QString(), start, Q(_("Picture Files")) + "(*.png *.bmp *.jpg *.jpeg)");
        if (file.isEmpty()) return std::nullopt;
        return file.toStdString();
    };
    host.fontInstalled = FontInstalled;
    host.datetimeplay = std::move(preview);
    host.translate = [](const std::string& text) { return _(text.c_str()); };
    return host;
}

// Creates all pages up front and connects them, then shows the current view. `group` and `base`
// are kept as references and must outlive the form. The order of the kinds in ComboBox1 is also
// the order of the pages in RzPC_background and the meaning of bkShowMode, so index 3 is the
// picture kind in all three; a new or moved kind has to change in each place.
BackgroundGroupForm::BackgroundGroupForm(BackgroundGroup& group, kav::editors::framebase::TframMain& base,
                                         kav::editors::framebase::TextureOpener opener,
                                         std::function<kav::model::ElementBackground*()> background,
                                         std::function<void()> backgroundpic, bool gradientEditable,
                                         QWidget* parent)
    : QWidget(parent),
      group_(group),
      base_(base),
      opener_(opener),
      background_(std::move(background)),
      backgroundpic_(std::move(backgroundpic)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    chk_bksetup = Keyed(new QCheckBox(this), "Background Setup");
    chk_bksetup->setObjectName("chk_bksetup");
    outer->addWidget(chk_bksetup);
    block_ = new QWidget(this);
    auto* form = new QFormLayout(block_);
    ComboBox1 = KeyedCombo(block_, "ComboBox1",
                           {"Texture Background 1", "Texture Background 2", "Gradient Background",
                            "Picture Background", "Pure Background"});
    form->addRow(ComboBox1);
    RzPC_background = new QStackedWidget(block_);
    for (int page = 0; page < 5; ++page)
        RzPC_background->addWidget(new QWidget(RzPC_background));
    // Pages 0 and 1 hold nothing but a button that opens the texture picker. The layout is created
    // on the page widget and so belongs to it.
    auto pickerButton = [this](int page, const char* name) {
        auto* row = new QHBoxLayout(RzPC_background->widget(page));
        auto* button = new QPushButton(QStringLiteral(".."), RzPC_background->widget(page));
        button->setObjectName(name);
        row->addWidget(button);
        row->addStretch(1);
        return button;
    };
    Button1 = pickerButton(0, "Button1");
    Button3 = pickerButton(1, "Button3");
    {
        auto* row = new QHBoxLayout(RzPC_background->widget(2));
        for (size_t i = 0; i < Pnl_color.size(); ++i) {
            Pnl_color[i] = new QPushButton(RzPC_background->widget(2));
            // The names run from Pnl_colora to Pnl_colorg for the seven panels.
            Pnl_color[i]->setObjectName(QStringLiteral("Pnl_color%1").arg(QChar('a' + static_cast<char>(i))));
            Pnl_color[i]->setFixedSize(18, 18);
            // Panels that cannot be edited are drawn flat and get no click handler, so they only
            // display the gradient.
            Pnl_color[i]->setFlat(!gradientEditable);
            row->addWidget(Pnl_color[i]);
            if (!gradientEditable) continue;
            // The index is copied into a constant for the lambda, since each button must remember
            // its own panel after the loop has moved on.
            const int which = static_cast<int>(i);
            connect(Pnl_color[i], &QPushButton::clicked, this, [this, which] {
                if (const auto bgr = PickColour(this, group_.View().gradient[static_cast<size_t>(which)])) {
                    group_.Gradient(which, *bgr);
                    ShowView();
                }
            });
        }
        Button2 = new QPushButton(QStringLiteral(".."), RzPC_background->widget(2));
        Button2->setObjectName("Button2");
        row->addWidget(Button2);
    }
    {
        auto* row = new QFormLayout(RzPC_background->widget(3));
        cmbPicShowMode =
            KeyedCombo(RzPC_background->widget(3), "cmbPicShowMode", {"Stretch", "Aspect", "Cut"});
        btn_pic = new QPushButton(QStringLiteral("..."), RzPC_background->widget(3));
        btn_pic->setObjectName("btn_pic");
        row->addRow(Caption(this, "Display Effect"), cmbPicShowMode);
        row->addRow(btn_pic);
    }
    {
        auto* row = new QFormLayout(RzPC_background->widget(4));
        ColorPickerBtn_single = ColourButton(RzPC_background->widget(4), "ColorPickerBtn_single");
        row->addRow(Caption(this, "Color Selected"), ColorPickerBtn_single);
    }
    form->addRow(RzPC_background);
    edt_alphabk = new QLineEdit(QStringLiteral("100"), block_);
    edt_alphabk->setObjectName("edt_alphabk");
    // The number is read-only because it changes through the gauge popup alone; this also keeps
    // the text a plain integer for the toInt call that opens the popup.
    edt_alphabk->setReadOnly(true);
    spbtn_alphabk = new QToolButton(block_);
    spbtn_alphabk->setObjectName("spbtn_alphabk");
    spbtn_alphabk->setText(QStringLiteral("..."));
    auto* alphaRow = new QHBoxLayout;
    alphaRow->addWidget(edt_alphabk, 1);
    alphaRow->addWidget(spbtn_alphabk);
    form->addRow(Caption(this, "Alpha"), alphaRow);
    outer->addWidget(block_);

    connect(chk_bksetup, &QCheckBox::toggled, this, [this](bool on) {
        // ShowView sets the check box too, and without this test that would run Check again and
        // notify the frame of a change nobody made.
        if (showing_) return;
        group_.Check(on);
        ShowView();
    });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (showing_) return;
        group_.Kind(index);
        // The view is shown again after the choice, so the combo and the page follow the kind the
        // group holds, which need not be the one just clicked.
        ShowView();
    });
    connect(cmbPicShowMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (showing_) return;
        group_.PicShowMode(index);
    });
    connect(btn_pic, &QPushButton::clicked, this, [this] {
        group_.PicButton();
        ShowView();
    });
    connect(ColorPickerBtn_single, &QPushButton::clicked, this, [this] {
        if (const auto bgr = PickColour(this, group_.View().bkColor)) {
            group_.Colour(*bgr);
            ShowView();
        }
    });
    connect(Button1, &QPushButton::clicked, this, [this] { OpenPicker(TextureSet::Static); });
    connect(Button3, &QPushButton::clicked, this, [this] { OpenPicker(TextureSet::Animated); });
    connect(Button2, &QPushButton::clicked, this, [this] { OpenPicker(TextureSet::Gradient); });
    connect(spbtn_alphabk, &QToolButton::clicked, this, [this] {
        // The popup starts from the number shown in the field, and its value comes back through
        // onBackgroundAlpha below.
        base_.OpenGauge(GaugeStyle::BackgroundAlpha, *edt_alphabk, edt_alphabk->text().toInt());
    });
    // onBackgroundAlpha is a single slot on the base frame, so this assignment replaces an earlier
    // handler. The lambda holds `this`, hence the base must not call it once the form is
    // destroyed.
    base_.onBackgroundAlpha = [this](int32_t alpha) {
        group_.Alpha(alpha);
        ShowView();
    };
    ShowView();
}

void BackgroundGroupForm::ShowView() {
    const auto& v = group_.View();
    // Raised before the first setter and lowered after the last, since setChecked and
    // setCurrentIndex emit their signals synchronously whenever the value differs.
    showing_ = true;
    chk_bksetup->setChecked(v.background);
    // Disabling the block greys out everything below the check box, while the check box itself
    // lies outside it and can still switch the background on.
    block_->setEnabled(v.background);
    ComboBox1->setCurrentIndex(v.bkShowMode);
    RzPC_background->setCurrentIndex(v.bkShowMode);
    cmbPicShowMode->setCurrentIndex(v.bkPicShowMode);
    PaintBgr(ColorPickerBtn_single, v.bkColor);
    for (size_t i = 0; i < Pnl_color.size(); ++i)
        PaintBgr(Pnl_color[i], v.gradient[i]);
    edt_alphabk->setText(QString::number(v.bkAlpha));
    showing_ = false;
}

void BackgroundGroupForm::OpenPicker(TextureSet set) {
    // The background is asked for at each opening instead of being stored, because the frame may
    // have been bound to another element since the last time.
    kav::model::ElementBackground* bk = background_ ? background_() : nullptr;
    // picker_ is a QPointer and turns null when the picker is destroyed, so a second picker cannot
    // open beside a live one, yet a new one can afterwards.
    if (!bk || picker_) return;
    // The picker gets the element's background itself, so its changes are reported through
    // backgroundpic_ directly and do not pass through the group's setters.
    picker_ = kav::editors::framebase::OpenBackgroundPicker(this, opener_, set, *bk, [this] {
        if (backgroundpic_) backgroundpic_();
        ShowView();
    });
}

}  // namespace kav::editors::elementframe

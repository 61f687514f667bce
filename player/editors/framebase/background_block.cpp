/*
 * Builds the background controls, fills them from a view and hands them to the code that wires
 * them. MakeBackgroundBlock comes first, since the other functions use the pointers it returns
 * without checking them. The kind combo and the page stack share one index, which ties the order
 * of the combo's entries to the order of the pages.
 */
#include "player/editors/framebase/background_block.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include "platform/win/gettext.h"
#include "player/editors/framebase/keyed_text.h"
#include "player/editors/framebase/play_item_form.h"

namespace kav::editors::framebase {

namespace {

// Gives the page its layout as well as the button, so call it once per page, on a page that has no
// layout yet. The stretch keeps the button at the left.
QPushButton* PickerButton(QWidget* page, const char* name) {
    auto* row = new QHBoxLayout(page);
    auto* button = new QPushButton(QStringLiteral(".."), page);
    button->setObjectName(name);
    row->addWidget(button);
    row->addStretch(1);
    return button;
}

}  // namespace

BackgroundBlock MakeBackgroundBlock(QWidget* parent) {
    BackgroundBlock c;
    c.block = new QWidget(parent);
    auto* layout = new QFormLayout(c.block);
    c.ComboBox1 = KeyedCombo(c.block, QStringLiteral("ComboBox1"),
                             {"Texture Background 1", "Texture Background 2", "Gradient Background",
                              "Picture Background", "Pure Background"});
    layout->addRow(c.ComboBox1);
    c.RzPC_background = new QStackedWidget(c.block);
    c.RzPC_background->setObjectName("RzPC_background");
    // One page per combo entry, in the same order: 0 and 1 textures, 2 gradient, 3 picture, 4
    // plain colour. A new kind needs its entry and its page at the same position.
    for (int page = 0; page < 5; ++page)
        c.RzPC_background->addWidget(new QWidget(c.RzPC_background));
    c.texture1 = PickerButton(c.RzPC_background->widget(0), "Button1");
    c.texture2 = PickerButton(c.RzPC_background->widget(1), "Button3");
    {
        QWidget* page = c.RzPC_background->widget(2);
        auto* row = new QHBoxLayout(page);
        for (size_t i = 0; i < c.Pnl_color.size(); ++i) {
            c.Pnl_color[i] = new QPushButton(page);
            // The index becomes a letter, so the seven buttons are named Pnl_colora (0) to
            // Pnl_colorg (6).
            c.Pnl_color[i]->setObjectName(
                QStringLiteral("Pnl_color%1").arg(QChar('a' + static_cast<char>(i))));
            c.Pnl_color[i]->setFixedSize(18, 18);
            row->addWidget(c.Pnl_color[i]);
        }
        c.gradientStyle = new QPushButton(QStringLiteral(".."), page);
        c.gradientStyle->setObjectName("Button2");
        row->addWidget(c.gradientStyle);
    }
    {
        QWidget* page = c.RzPC_background->widget(3);
        auto* row = new QFormLayout(page);
        c.cmbPicShowMode = KeyedCombo(page, QStringLiteral("cmbPicShowMode"), {"Stretch", "Aspect", "Cut"});
        c.btn_pic = new QPushButton(QStringLiteral("..."), page);
        c.btn_pic->setObjectName("btn_pic");
        row->addRow(Caption(page, "Display Effect"), c.cmbPicShowMode);
        row->addRow(c.btn_pic);
    }
    {
        QWidget* page = c.RzPC_background->widget(4);
        auto* row = new QFormLayout(page);
        c.ColorPickerBtn_single = new QPushButton(page);
        c.ColorPickerBtn_single->setObjectName("ColorPickerBtn_single");
        row->addRow(Caption(page, "Color Selected"), c.ColorPickerBtn_single);
    }
    layout->addRow(c.RzPC_background);
    c.edt_alphabk = new QLineEdit(QStringLiteral("100"), c.block);
    c.edt_alphabk->setObjectName("edt_alphabk");
    // The operator cannot type here; the value changes through the gauge that the button beside it
    // opens, and through ShowBackgroundBlock.
    c.edt_alphabk->setReadOnly(true);
    c.spbtn_alphabk = new QToolButton(c.block);
    c.spbtn_alphabk->setObjectName("spbtn_alphabk");
    c.spbtn_alphabk->setText(QStringLiteral("..."));
    // Made without a parent, because addRow below hands it to the form layout.
    auto* alphaRow = new QHBoxLayout;
    alphaRow->addWidget(c.edt_alphabk, 1);
    alphaRow->addWidget(c.spbtn_alphabk);
    layout->addRow(Caption(c.block, "Alpha"), alphaRow);
    return c;
}

// Copies pointers, not widgets, so the controls are valid as long as the block lives. The texture,
// gradient style and transparency widgets are not passed on; ConnectTexturePickers and
// ConnectBackgroundBlock wire those.
void AttachBackgroundBlock(PlayItemControls& controls, const BackgroundBlock& block) {
    controls.backgroundBlock = block.block;
    controls.bkShowMode = block.ComboBox1;
    controls.bkPages = block.RzPC_background;
    controls.picShowMode = block.cmbPicShowMode;
    controls.colour = block.ColorPickerBtn_single;
    controls.gradient = block.Pnl_color;
    controls.picture = block.btn_pic;
}

void ConnectTexturePickers(QWidget* owner, const BackgroundBlock& c,
                           const std::function<void(TextureSet)>& open) {
    // Each connection keeps its own copy of open, so the caller's function object may go away.
    // What it refers to must last as long as owner, whose end also ends the connections.
    QObject::connect(c.texture1, &QPushButton::clicked, owner, [open] { open(TextureSet::Static); });
    QObject::connect(c.texture2, &QPushButton::clicked, owner, [open] { open(TextureSet::Animated); });
    QObject::connect(c.gradientStyle, &QPushButton::clicked, owner, [open] { open(TextureSet::Gradient); });
}

void ShowBackgroundBlock(const BackgroundBlock& c, const PlayItemView& v) {
    // Disabling the parent widget disables all controls in it at once.
    c.block->setEnabled(v.background);
    c.ComboBox1->setCurrentIndex(v.bkShowMode);
    // The same index as the combo, so the visible page matches the chosen kind without waiting for
    // a signal.
    c.RzPC_background->setCurrentIndex(v.bkShowMode);
    c.cmbPicShowMode->setCurrentIndex(v.bkPicShowMode);
    PaintBgr(c.ColorPickerBtn_single, v.bkColor);
    for (size_t i = 0; i < c.Pnl_color.size(); ++i)
        PaintBgr(c.Pnl_color[i], v.gradient[i]);
    c.edt_alphabk->setText(QString::number(v.bkAlpha));
}

}  // namespace kav::editors::framebase

/*
 * Builds the crop controls and ties each one to the presenter. A user's action calls one presenter
 * method, and ShowView then copies the presenter's view back into the controls, so a refused or
 * limited input is corrected on screen at once. The page's own writes run with the Filling flag
 * set, which the combo box handlers test to tell them from a user's choice. Captions and status
 * items are set by Translate, while Sync reloads the view and redraws it only after a change.
 */
#include "config/videoproc/ui/croppage/crop_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>
#include <utility>
#include <vector>

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/videoproc/ui/widgets/spin_edit_ex.h"

namespace kav::vp {

namespace {

// The order must follow TQIVCropEdit, since the constructor casts the array index to it and the
// view's edit arrays use the same index.
constexpr std::array<const char*, 4> kEditNames = {"RzSpinEditEx_Crop_W", "RzSpinEditEx_Crop_H",
                                                   "RzSpinEditEx_Crop_X", "RzSpinEditEx_Crop_Y"};
// The index is also the grid row. The edits start at row 3, so X, edit number 2, sits in row 5
// beside label 5.
constexpr std::array<const char*, 7> kLabels = {
    "Signal source", "Crop source", "Crop status", "Width", "Height", "X", "Y"};

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TQIVCropPage::TQIVCropPage(TQIVPageEnvironment env, QWidget* parent)
    : TQIVPageWidget(parent), presenter_(std::move(env)) {
    setObjectName(QStringLiteral("rztbsht_Crop"));
    auto* root = new QVBoxLayout(Body());
    // Two rows of two, so that the buttons fit the narrow settings pane.
    auto* images = new QGridLayout;
    for (std::size_t i = 0; i < imageButtons.size(); ++i) {
        imageButtons[i] = new QPushButton(this);
        imageButtons[i]->setObjectName(QStringLiteral("rztb_Crop_Image%1").arg(i + 1));
        imageButtons[i]->setCheckable(true);
        // Image 3 has i = 2 and so lands in row 1, column 0.
        images->addWidget(imageButtons[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
        // A checkable button flips itself when clicked, so ShowView has to run even if the choice
        // was refused, to press the right button again. No Filling test is needed: setChecked does
        // not emit clicked.
        connect(imageButtons[i], &QPushButton::clicked, this, [this, i] {
            presenter_.ChooseImage(static_cast<int>(i));
            ShowView();
        });
    }
    root->addLayout(images);

    auto* grid = new QGridLayout;
    for (std::size_t row = 0; row < labels_.size(); ++row) {
        labels_[row] = new QLabel(this);
        grid->addWidget(labels_[row], static_cast<int>(row), 0);
    }
    cbb_Crop_Source = new QComboBox(this);
    cbb_Crop_Source->setObjectName(QStringLiteral("cbb_Crop_Source"));
    grid->addWidget(cbb_Crop_Source, 0, 1);
    // This signal also fires when code changes the index. Without the test, refilling the list in
    // ShowView would come back here as a choice and call ShowView again.
    connect(cbb_Crop_Source, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (Filling()) return;
        presenter_.ChooseSource(index);
        ShowView();
    });
    edt_Crop_Source = new QLineEdit(this);
    edt_Crop_Source->setObjectName(QStringLiteral("edt_Crop_Source"));
    edt_Crop_Source->setReadOnly(true);
    grid->addWidget(edt_Crop_Source, 1, 1);
    cbb_Crop_Status = new QComboBox(this);
    cbb_Crop_Status->setObjectName(QStringLiteral("cbb_Crop_Status"));
    grid->addWidget(cbb_Crop_Status, 2, 1);
    // Here an unguarded change would be worse than a redraw, because ChooseStatus queues a write
    // to the device.
    connect(cbb_Crop_Status, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (Filling()) return;
        presenter_.ChooseStatus(index);
        ShowView();
    });
    for (std::size_t e = 0; e < edits.size(); ++e) {
        const auto edit = static_cast<TQIVCropEdit>(e);
        // The presenter may limit the value, or move the other values with it, so all four edits
        // are shown again afterwards.
        edits[e] = MakeValueEdit(kEditNames[e], [this, edit](int value) {
            presenter_.EditLeft(edit, value);
            ShowView();
        });
        grid->addWidget(edits[e], static_cast<int>(e) + 3, 1);
    }
    root->addLayout(grid);
    rzbtbtn_Crop_Send = new QPushButton(this);
    rzbtbtn_Crop_Send->setObjectName(QStringLiteral("rzbtbtn_Crop_Send"));
    connect(rzbtbtn_Crop_Send, &QPushButton::clicked, this, [this] {
        presenter_.Send();
        ShowView();
    });
    root->addWidget(rzbtbtn_Crop_Send);
    root->addStretch();
    // Has to come last, because it and the ShowView it ends with use the controls created above.
    Translate();
}

void TQIVCropPage::Translate() {
    for (std::size_t i = 0; i < imageButtons.size(); ++i)
        imageButtons[i]->setText(Q(Tr("Image") + " " + std::to_string(i + 1)));
    for (std::size_t row = 0; row < labels_.size(); ++row)
        labels_[row]->setText(Q(Tr(kLabels[row])));
    std::vector<std::string> status;
    for (const char* item : kQIVCropStatusItems)
        status.push_back(Tr(item));
    // Filling the list can move its current index, which must not count as a status choice. The
    // ShowView at the end selects the real status again.
    SetFilling(true);
    FillList(*cbb_Crop_Status, status);
    SetFilling(false);
    rzbtbtn_Crop_Send->setText(Q(Tr("Send")));
    ShowView();
}

void TQIVCropPage::ShowView() {
    const TQIVCropView& v = presenter_.view();
    SetFilling(true);
    for (std::size_t i = 0; i < imageButtons.size(); ++i) {
        // An image count of 0, as on protocol 3, hides all four buttons.
        imageButtons[i]->setVisible(static_cast<int>(i) < v.imageCount);
        imageButtons[i]->setEnabled(v.imageEnabled[i]);
        imageButtons[i]->setChecked(static_cast<int>(i) == v.pressedImage);
    }
    const bool sourceList = v.protocol == 3;
    labels_[0]->setVisible(sourceList);
    cbb_Crop_Source->setVisible(sourceList);
    FillList(*cbb_Crop_Source, v.sources);
    // The index is set after the list is filled, since it refers to a position among the new
    // items.
    cbb_Crop_Source->setCurrentIndex(v.sourceIndex);
    cbb_Crop_Source->setEnabled(v.enabled);
    edt_Crop_Source->setText(Q(v.sourceName));
    cbb_Crop_Status->setCurrentIndex(v.status);
    // The status list needs only a croppable input. The edits and "Send" wait for
    // rectangleEnabled, so cropping has to be opened on the device before a size can be entered.
    cbb_Crop_Status->setEnabled(v.enabled && v.cropAvailable);
    for (std::size_t e = 0; e < edits.size(); ++e) {
        edits[e]->setValue(v.edits[e]);
        edits[e]->setEnabled(v.rectangleEnabled);
        edits[e]->setToolTip(QStringLiteral("%1 - %2").arg(v.editMinima[e]).arg(v.editMaxima[e]));
    }
    rzbtbtn_Crop_Send->setEnabled(v.rectangleEnabled);
    SetFilling(false);
}

// Load reports whether the view differs from the last one, so repeated calls without a change
// leave the controls untouched.
void TQIVCropPage::Sync() {
    if (presenter_.Load()) ShowView();
}

}  // namespace kav::vp

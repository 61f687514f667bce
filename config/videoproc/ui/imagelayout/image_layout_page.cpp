#include "config/videoproc/ui/imagelayout/image_layout_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

#include "platform/win/gettext.h"

namespace kav::vp {
namespace {

QString T(const char* key) {
    return QString::fromStdString(win::_(key));
}

QString ImageTitle(int image) {
    return T("Image") + " " + QString::number(image + 1);
}

template <typename W>
W* Named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

constexpr std::array<const char*, kQIVImageEditCount> kEditLabels = {"X", "Y", "W", "H"};
// Source buttons in rows of four, so that their names fit.
constexpr std::size_t kSourcesPerRow = 4;

}  // namespace

TQIVImageLayoutPage::TQIVImageLayoutPage(TQIVImageLayoutPresenter& presenter, std::function<void()> changed,
                                         QWidget* parent)
    : QWidget(parent), presenter_(presenter), changed_(std::move(changed)) {
    setObjectName(QStringLiteral("rztbsht_Layout"));
    auto* root = new QVBoxLayout(this);
    // The four images scroll when the page is short; the edits keep their height.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(scroll);
    auto* images = new QVBoxLayout(inner);
    scroll->setWidget(inner);
    root->addWidget(scroll, 1);
    for (int image = 0; image < 4; ++image) {
        const auto i = static_cast<std::size_t>(image);
        auto* group = imageGroups[i] =
            Named(new QGroupBox(inner), QStringLiteral("grp_Layout_Win%1").arg(image + 1));
        auto* grid = new QGridLayout(group);
        for (std::size_t e = 0; e < kQIVImageEditCount; ++e) {
            auto* label = new QLabel(QString::fromLatin1(kEditLabels[e]), group);
            auto* edit = edits[i][e] =
                Named(new QSpinBox(group), QStringLiteral("RzSpinEditEx_Win%1_%2")
                                               .arg(image + 1)
                                               .arg(QString::fromLatin1(kEditLabels[e])));
            edit->setKeyboardTracking(false);
            edit->setMinimumWidth(72);
            const int row = static_cast<int>(e / 2);
            const int column = static_cast<int>(e % 2) * 2;
            grid->addWidget(label, row, column);
            grid->addWidget(edit, row, column + 1);
            connect(edit, &QSpinBox::valueChanged, this, [this, image, e](int value) {
                if (filling_) return;
                presenter_.EditChanged(image, static_cast<TQIVImageEdit>(e), value);
                if (changed_) changed_();
            });
        }
        auto* send = sendButtons[i] =
            Named(new QPushButton(group), QStringLiteral("rztb_Win%1_Send").arg(image + 1));
        grid->addWidget(send, 2, 0, 1, 4);
        connect(send, &QPushButton::clicked, this, [this, image] {
            presenter_.SendImage(image);
            if (changed_) changed_();
        });
        images->addWidget(group);
    }
    images->addStretch();
    auto* buttons = new QHBoxLayout;
    btn_NewImage = Named(new QPushButton(this), QStringLiteral("rztb_Win_New"));
    btn_SendAll = Named(new QPushButton(this), QStringLiteral("rztb_Win_SendAll"));
    buttons->addWidget(btn_NewImage);
    buttons->addWidget(btn_SendAll);
    root->addLayout(buttons);
    connect(btn_NewImage, &QPushButton::clicked, this, [this] {
        presenter_.NewImage();
        if (changed_) changed_();
    });
    connect(btn_SendAll, &QPushButton::clicked, this, [this] {
        presenter_.SendAll();
        if (changed_) changed_();
    });
    ShowView();
}

void TQIVImageLayoutPage::ShowView() {
    filling_ = true;
    const TQIVImageLayoutView& v = presenter_.view();
    for (std::size_t i = 0; i < 4; ++i) {
        const TQIVImageRowView& row = v.images[i];
        imageGroups[i]->setTitle(ImageTitle(static_cast<int>(i)));
        imageGroups[i]->setVisible(row.shown);
        for (std::size_t e = 0; e < kQIVImageEditCount; ++e) {
            QSpinBox* edit = edits[i][e];
            const QSignalBlocker block(edit);
            edit->setRange(0, row.maxima[e]);
            edit->setValue(row.values[e]);
            edit->setEnabled(row.enabled);
        }
        sendButtons[i]->setText(T("Send"));
        sendButtons[i]->setEnabled(row.enabled && v.sendAllEnabled);
    }
    btn_NewImage->setText(T("New image"));
    btn_NewImage->setEnabled(v.newImageEnabled);
    btn_SendAll->setText(T("Send all"));
    btn_SendAll->setEnabled(v.sendAllEnabled);
    filling_ = false;
}

TQIVImageSourcePage::TQIVImageSourcePage(TQIVImageLayoutPresenter& presenter, std::function<void()> changed,
                                         QWidget* parent)
    : QWidget(parent), presenter_(presenter), changed_(std::move(changed)) {
    setObjectName(QStringLiteral("pnl_Source"));
    auto* root = new QHBoxLayout(this);
    for (int image = 0; image < 4; ++image) {
        const auto i = static_cast<std::size_t>(image);
        auto* group = imageGroups[i] =
            Named(new QGroupBox(this), QStringLiteral("grp_Source_Win%1").arg(image + 1));
        auto* column = new QVBoxLayout(group);
        sourceGrids_[i] = new QGridLayout;
        column->addLayout(sourceGrids_[i]);
        auto* rotations = new QHBoxLayout;
        for (std::size_t r = 0; r < kQIVRotationCaptions.size(); ++r) {
            auto* button = rotationButtons[i][r] =
                Named(new QPushButton(QString::fromLatin1(kQIVRotationCaptions[r]), group),
                      QStringLiteral("rztb_Win%1_Rotate_%2")
                          .arg(image + 1)
                          .arg(QString::fromLatin1(kQIVRotationCaptions[r])));
            button->setCheckable(true);
            rotations->addWidget(button);
            connect(button, &QPushButton::clicked, this, [this, image, r] {
                presenter_.RotationClicked(image, static_cast<int>(r));
                if (changed_) changed_();
            });
        }
        column->addLayout(rotations);
        root->addWidget(group);
    }
    root->addStretch();
    ShowView();
}

void TQIVImageSourcePage::RebuildSources(int image, const std::vector<std::string>& names) {
    const auto i = static_cast<std::size_t>(image);
    if (names == shownSources_[i]) return;
    for (QPushButton* button : sourceButtons[i])
        delete button;
    sourceButtons[i].clear();
    for (std::size_t n = 0; n < names.size(); ++n) {
        auto* button = Named(new QPushButton(QString::fromStdString(names[n]), imageGroups[i]),
                             QStringLiteral("rztb_Win%1_Source_%2").arg(image + 1).arg(n + 1));
        button->setCheckable(true);
        sourceGrids_[i]->addWidget(button, static_cast<int>(n / kSourcesPerRow),
                                   static_cast<int>(n % kSourcesPerRow));
        connect(button, &QPushButton::clicked, this, [this, image, n] {
            presenter_.SourceClicked(image, static_cast<int>(n));
            if (changed_) changed_();
        });
        sourceButtons[i].push_back(button);
    }
    shownSources_[i] = names;
}

void TQIVImageSourcePage::ShowView() {
    const TQIVImageLayoutView& v = presenter_.view();
    for (int image = 0; image < 4; ++image) {
        const auto i = static_cast<std::size_t>(image);
        const TQIVImageRowView& row = v.images[i];
        imageGroups[i]->setTitle(ImageTitle(image));
        imageGroups[i]->setVisible(row.shown);
        RebuildSources(image, row.sources);
        for (std::size_t n = 0; n < sourceButtons[i].size(); ++n) {
            sourceButtons[i][n]->setChecked(row.pressedSource == static_cast<int>(n));
            sourceButtons[i][n]->setEnabled(row.sourcesEnabled);
        }
        for (std::size_t r = 0; r < rotationButtons[i].size(); ++r) {
            rotationButtons[i][r]->setChecked(row.pressedRotation == static_cast<int>(r));
            rotationButtons[i][r]->setEnabled(row.rotationEnabled);
            rotationButtons[i][r]->setVisible(row.pressedRotation.has_value() || row.rotationEnabled);
        }
    }
}

}  // namespace kav::vp

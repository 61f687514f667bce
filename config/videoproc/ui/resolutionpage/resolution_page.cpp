#include "config/videoproc/ui/resolutionpage/resolution_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "config/videoproc/protocol/exchange/qiv_texts.h"
#include "config/videoproc/ui/widgets/spin_edit_ex.h"

namespace kav::vp {

namespace {

struct GroupNames {
    const char* group;
    const char* preset;
    std::array<const char*, 3> edits;
    const char* send;
    const char* title;
};

constexpr std::array<GroupNames, kQIVResolutionPortCount> kGroups = {{
    {"grp_Resolution_Out",
     "cbb_Resolution_Out",
     {"RzSpinEditEx_Resolution_Out_W", "RzSpinEditEx_Resolution_Out_H", "RzSpinEditEx_Resolution_Out_Freq"},
     "rzbtbtn_Resolution_Out_Send",
     "Output resolution"},
    {"grp_Resolution_DVI",
     "cbb_Resolution_DVI",
     {"RzSpinEditEx_Resolution_DVI_W", "RzSpinEditEx_Resolution_DVI_H", "RzSpinEditEx_Resolution_DVI_Freq"},
     "rzbtbtn_Resolution_DVI_Send",
     "DVI input resolution"},
    {"grp_Resolution_HDMI",
     "cbb_Resolution_HDMI",
     {"RzSpinEditEx_Resolution_HDMI_W", "RzSpinEditEx_Resolution_HDMI_H",
      "RzSpinEditEx_Resolution_HDMI_Freq"},
     "rzbtbtn_Resolution_HDMI_Send",
     "HDMI input resolution"},
    {"grp_Resolution_LED",
     "cbb_Resolution_LED",
     {"RzSpinEditEx_Resolution_LED_W", "RzSpinEditEx_Resolution_LED_H", "RzSpinEditEx_Resolution_LED_Freq"},
     "rzbtbtn_Resolution_LED_Send",
     "LED screen"},
}};

constexpr std::array<const char*, 4> kRowLabels = {"Resolution", "Width", "Height", "Refresh rate"};

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TQIVResolutionPage::TQIVResolutionPage(TQIVPageEnvironment env, QWidget* parent)
    : TQIVPageWidget(parent), presenter_(std::move(env)) {
    setObjectName(QStringLiteral("rztbsht_Resolution"));
    auto* root = new QVBoxLayout(Body());
    auto* modeRow = new QHBoxLayout;
    modeLabel_ = new QLabel(this);
    cbb_Resolution_OutMode = new QComboBox(this);
    cbb_Resolution_OutMode->setObjectName(QStringLiteral("cbb_Resolution_OutMode"));
    modeRow->addWidget(modeLabel_);
    modeRow->addWidget(cbb_Resolution_OutMode, 1);
    root->addLayout(modeRow);
    connect(cbb_Resolution_OutMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (Filling()) return;
        presenter_.ChooseOutputMode(index);
        ShowView();
    });

    for (std::size_t i = 0; i < kQIVResolutionPortCount; ++i) {
        const auto port = static_cast<TQIVResolutionPort>(i);
        const GroupNames& names = kGroups[i];
        groups[i] = new QGroupBox(this);
        groups[i]->setObjectName(QString::fromLatin1(names.group));
        auto* grid = new QGridLayout(groups[i]);
        for (std::size_t row = 0; row < 4; ++row) {
            labels_[i][row] = new QLabel(groups[i]);
            grid->addWidget(labels_[i][row], static_cast<int>(row), 0);
        }
        presetLists[i] = new QComboBox(groups[i]);
        presetLists[i]->setObjectName(QString::fromLatin1(names.preset));
        grid->addWidget(presetLists[i], 0, 1);
        connect(presetLists[i], &QComboBox::currentIndexChanged, this, [this, port](int index) {
            if (Filling()) return;
            presenter_.ChoosePreset(port, index);
            ShowView();
        });
        for (std::size_t e = 0; e < 3; ++e) {
            const auto edit = static_cast<TQIVResolutionEdit>(e);
            edits[i][e] = MakeValueEdit(names.edits[e], [this, port, edit](int value) {
                presenter_.EditLeft(port, edit, value);
                ShowView();
            });
            grid->addWidget(edits[i][e], static_cast<int>(e) + 1, 1);
        }
        sendButtons[i] = new QPushButton(groups[i]);
        sendButtons[i]->setObjectName(QString::fromLatin1(names.send));
        grid->addWidget(sendButtons[i], 4, 1);
        connect(sendButtons[i], &QPushButton::clicked, this, [this, port] {
            presenter_.Send(port);
            ShowView();
        });
        root->addWidget(groups[i]);
    }
    root->addStretch();
    Translate();
}

void TQIVResolutionPage::Translate() {
    modeLabel_->setText(Q(Tr("Output mode")));
    SetFilling(true);
    cbb_Resolution_OutMode->clear();
    for (const char* item : kQIVOutputModeItems)
        cbb_Resolution_OutMode->addItem(Q(Tr(item)));
    SetFilling(false);
    for (std::size_t i = 0; i < kQIVResolutionPortCount; ++i) {
        groups[i]->setTitle(Q(Tr(kGroups[i].title)));
        for (std::size_t row = 0; row < 4; ++row)
            labels_[i][row]->setText(Q(Tr(kRowLabels[row])));
        sendButtons[i]->setText(Q(Tr("Send")));
    }
    ShowView();
}

void TQIVResolutionPage::ShowView() {
    const TQIVResolutionView& v = presenter_.view();
    SetFilling(true);
    cbb_Resolution_OutMode->setEnabled(v.enabled);
    cbb_Resolution_OutMode->setCurrentIndex(v.outputMode);
    for (std::size_t i = 0; i < kQIVResolutionPortCount; ++i) {
        const TQIVResolutionGroup& g = v.groups[i];
        QComboBox* list = presetLists[i];
        FillList(*list, g.presets);
        list->setCurrentIndex(g.preset);
        list->setEnabled(g.enabled);
        // The LED screen has no preset list.
        list->setVisible(!g.presets.empty());
        labels_[i][0]->setVisible(!g.presets.empty());
        const std::array<int, 3> values = {g.width, g.height, g.rate};
        for (std::size_t e = 0; e < 3; ++e) {
            edits[i][e]->setValue(values[e]);
            edits[i][e]->setEnabled(g.customEditable);
        }
        // The output's "Send" also sends the automatic mode.
        sendButtons[i]->setEnabled(i == 0 ? v.enabled : g.enabled);
    }
    SetFilling(false);
}

void TQIVResolutionPage::Sync() {
    if (presenter_.Load()) ShowView();
}

}  // namespace kav::vp

#include "config/videoproc/ui/edidpage/edid_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>
#include <utility>

#include "config/videoproc/protocol/exchange/qiv_texts.h"
#include "config/videoproc/ui/widgets/spin_edit_ex.h"

namespace kav::vp {

namespace {

constexpr std::array<const char*, 3> kEditNames = {"RzSpinEditEx_EDID_W", "RzSpinEditEx_EDID_H",
                                                   "RzSpinEditEx_EDID_Freq"};
constexpr std::array<const char*, 4> kLabels = {"EDID signal source", "Width", "Height", "Frequency"};

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TQIVEdidPage::TQIVEdidPage(TQIVPageEnvironment env, QWidget* parent)
    : TQIVPageWidget(parent), presenter_(std::move(env)) {
    setObjectName(QStringLiteral("rztbsht_EDID"));
    auto* root = new QVBoxLayout(Body());
    // The all-inputs sheet; generation-0 models set their inputs in the resolution groups instead.
    allInputs_ = new QWidget(this);
    auto* sheet = new QVBoxLayout(allInputs_);
    sheet->setContentsMargins(0, 0, 0, 0);
    root->addWidget(allInputs_);
    auto* grid = new QGridLayout;
    for (std::size_t row = 0; row < labels_.size(); ++row) {
        labels_[row] = new QLabel(this);
        grid->addWidget(labels_[row], static_cast<int>(row), 0);
    }
    cbb_EDID_Source = new QComboBox(this);
    cbb_EDID_Source->setObjectName(QStringLiteral("cbb_EDID_Source"));
    grid->addWidget(cbb_EDID_Source, 0, 1);
    connect(cbb_EDID_Source, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (Filling()) return;
        presenter_.ChooseSource(index);
        ShowView();
    });
    for (std::size_t e = 0; e < edits.size(); ++e) {
        const auto edit = static_cast<TQIVEdidEdit>(e);
        edits[e] = MakeValueEdit(kEditNames[e], [this, edit](int value) {
            presenter_.EditLeft(edit, value);
            ShowView();
        });
        grid->addWidget(edits[e], static_cast<int>(e) + 1, 1);
    }
    sheet->addLayout(grid);
    rzbtbtn_EDID_Send = new QPushButton(this);
    rzbtbtn_EDID_Send->setObjectName(QStringLiteral("rzbtbtn_EDID_Send"));
    connect(rzbtbtn_EDID_Send, &QPushButton::clicked, this, [this] {
        presenter_.Send();
        ShowView();
    });
    sheet->addWidget(rzbtbtn_EDID_Send);
    root->addStretch();
    Translate();
}

void TQIVEdidPage::Translate() {
    for (std::size_t row = 0; row < labels_.size(); ++row)
        labels_[row]->setText(Q(Tr(kLabels[row])));
    rzbtbtn_EDID_Send->setText(Q(Tr("Send")));
    ShowView();
}

void TQIVEdidPage::ShowView() {
    const TQIVEdidView& v = presenter_.view();
    SetFilling(true);
    allInputs_->setVisible(v.shown);
    FillList(*cbb_EDID_Source, v.sources);
    cbb_EDID_Source->setCurrentIndex(v.sourceIndex);
    cbb_EDID_Source->setEnabled(v.enabled);
    const std::array<int, 3> values = {v.width, v.height, v.rate};
    const std::array<std::pair<int, int>, 3> ranges = {{{v.ranges.wMin, v.ranges.wMax},
                                                        {v.ranges.hMin, v.ranges.hMax},
                                                        {v.ranges.freqMin, v.ranges.freqMax}}};
    for (std::size_t e = 0; e < edits.size(); ++e) {
        edits[e]->setValue(values[e]);
        edits[e]->setEnabled(v.enabled);
        edits[e]->setToolTip(QStringLiteral("%1 - %2").arg(ranges[e].first).arg(ranges[e].second));
    }
    rzbtbtn_EDID_Send->setEnabled(v.enabled);
    SetFilling(false);
}

void TQIVEdidPage::Sync() {
    if (presenter_.Load()) ShowView();
}

}  // namespace kav::vp

/*
 * Builds the EDID tabs and connects their controls to the presenter, which holds the values. A
 * handler passes the user's input to the presenter and then calls ShowView, which redraws the
 * controls from the presenter's view, so a clamped value replaces the typed one at once. Sync
 * takes the other path, for changes from outside, and redraws only if loading changed the view.
 * While ShowView runs, the filling flag keeps the source list's handler from taking the redraw for
 * a choice by the user.
 */
#include "config/videoproc/ui/edidpage/edid_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <utility>

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/videoproc/ui/widgets/spin_edit_ex.h"

namespace kav::vp {

namespace {

constexpr std::array<const char*, 3> kEditNames = {"RzSpinEditEx_EDID_W", "RzSpinEditEx_EDID_H",
                                                   "RzSpinEditEx_EDID_Freq"};
constexpr std::array<const char*, 4> kLabels = {"EDID signal source", "Width", "Height", "Frequency"};
// The suffixes of an input sheet's edit names.
constexpr std::array<const char*, 3> kEditSuffixes = {"_W", "_H", "_Freq"};
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The enum value is the array index, so inputSheets has to keep the order of the input codes.
std::size_t IndexOf(QIVEdidInput input) {
    return static_cast<std::size_t>(input);
}

// The three arrays run in step: width, height, rate. The range goes into the tooltip here and does
// not limit the edit; the presenter does the clamping, so 5000 typed where the maximum is 3840
// comes back as 3840 on the next redraw.
void ShowEdits(const std::array<TRzSpinEditEx*, 3>& edits, const std::array<int, 3>& values,
               const TQIVEdidRanges& r, bool enabled) {
    const std::array<std::pair<int, int>, 3> ranges = {
        {{r.wMin, r.wMax}, {r.hMin, r.hMax}, {r.freqMin, r.freqMax}}};
    for (std::size_t e = 0; e < edits.size(); ++e) {
        edits[e]->setValue(values[e]);
        edits[e]->setEnabled(enabled);
        edits[e]->setToolTip(QStringLiteral("%1 - %2").arg(ranges[e].first).arg(ranges[e].second));
    }
}

}  // namespace

TQIVEdidPage::TQIVEdidPage(TQIVPageEnvironment env, QWidget* parent)
    : TQIVPageWidget(parent), presenter_(std::move(env)) {
    setObjectName(QStringLiteral("rztbsht_EDID"));
    auto* root = new QVBoxLayout(Body());
    rzpgcntrl_EDID = new QTabWidget(Body());
    rzpgcntrl_EDID->setObjectName(QStringLiteral("rzpgcntrl_EDID"));
    root->addWidget(rzpgcntrl_EDID);
    // The all-inputs sheet; generation-0 models set their inputs in the resolution groups instead.
    allInputs_ = new QWidget;
    allInputs_->setObjectName(QStringLiteral("rztbsht_EDID_All"));
    auto* sheet = new QVBoxLayout(allInputs_);
    auto* grid = new QGridLayout;
    for (std::size_t row = 0; row < labels_.size(); ++row) {
        labels_[row] = new QLabel(allInputs_);
        grid->addWidget(labels_[row], static_cast<int>(row), 0);
    }
    cbb_EDID_Source = new QComboBox(allInputs_);
    cbb_EDID_Source->setObjectName(QStringLiteral("cbb_EDID_Source"));
    grid->addWidget(cbb_EDID_Source, 0, 1);
    // The signal also fires when ShowView changes the list or its index. Without the Filling
    // check, a redraw would call ChooseSource, drop a typed rate and start another redraw from
    // within itself.
    connect(cbb_EDID_Source, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (Filling()) return;
        presenter_.ChooseSource(index);
        ShowView();
    });
    // The cast relies on TQIVEdidEdit running Width, Height, Rate, as the edits do. Row 0 holds
    // the source list, so edit e sits in row e + 1.
    for (std::size_t e = 0; e < edits.size(); ++e) {
        const auto edit = static_cast<TQIVEdidEdit>(e);
        edits[e] = MakeValueEdit(kEditNames[e], [this, edit](int value) {
            presenter_.EditLeft(edit, value);
            ShowView();
        });
        grid->addWidget(edits[e], static_cast<int>(e) + 1, 1);
    }
    sheet->addLayout(grid);
    rzbtbtn_EDID_Send = new QPushButton(allInputs_);
    rzbtbtn_EDID_Send->setObjectName(QStringLiteral("rzbtbtn_EDID_Send"));
    connect(rzbtbtn_EDID_Send, &QPushButton::clicked, this, [this] {
        presenter_.Send();
        ShowView();
    });
    sheet->addWidget(rzbtbtn_EDID_Send);
    sheet->addStretch();
    rzpgcntrl_EDID->addTab(allInputs_, QString());
    // Sheets are built for the whole of kQIVEdidInputs whatever the model has, because Translate
    // and ShowView go through the full array without null checks.
    for (QIVEdidInput input : kQIVEdidInputs)
        BuildInputSheet(input);
    root->addStretch();
    // Has to come last: it sets the texts and then calls ShowView, which touches the controls
    // created above.
    Translate();
}

// Fills the input's entry in inputSheets and adds its tab. Object names are put together from the
// input's name: DP1 with suffix "_W" gives "RzSpinEditEx_EDID_DP1_W".
void TQIVEdidPage::BuildInputSheet(QIVEdidInput input) {
    const std::string name = QIVEdidInputName(input);
    InputSheet& s = inputSheets[IndexOf(input)];
    s.sheet = new QWidget;
    s.sheet->setObjectName(Q("rztbsht_EDID_" + name));
    auto* layout = new QVBoxLayout(s.sheet);
    auto* grid = new QGridLayout;
    for (std::size_t e = 0; e < s.edits.size(); ++e) {
        s.labels[e] = new QLabel(s.sheet);
        grid->addWidget(s.labels[e], static_cast<int>(e), 0);
        const auto edit = static_cast<TQIVEdidEdit>(e);
        const std::string editName = "RzSpinEditEx_EDID_" + name + kEditSuffixes[e];
        // The input and the edit are captured by value, as the handler runs long after this loop
        // has ended.
        s.edits[e] = MakeValueEdit(editName.c_str(), [this, input, edit](int value) {
            presenter_.InputEditLeft(input, edit, value);
            ShowView();
        });
        grid->addWidget(s.edits[e], static_cast<int>(e), 1);
    }
    layout->addLayout(grid);
    s.send = new QPushButton(s.sheet);
    s.send->setObjectName(Q("rzbtbtn_EDID_" + name + "_Setup"));
    connect(s.send, &QPushButton::clicked, this, [this, input] {
        presenter_.SendInput(input);
        ShowView();
    });
    layout->addWidget(s.send);
    layout->addStretch();
    rzpgcntrl_EDID->addTab(s.sheet, Q(name));
}

void TQIVEdidPage::Translate() {
    for (std::size_t row = 0; row < labels_.size(); ++row)
        labels_[row]->setText(Q(Tr(kLabels[row])));
    rzbtbtn_EDID_Send->setText(Q(Tr("Send")));
    rzpgcntrl_EDID->setTabText(rzpgcntrl_EDID->indexOf(allInputs_), Q(Tr("EDID")));
    for (InputSheet& s : inputSheets) {
        // An input sheet has no source row, so its labels start at the second caption: e = 0 takes
        // "Width".
        for (std::size_t e = 0; e < s.labels.size(); ++e)
            s.labels[e]->setText(Q(Tr(kLabels[e + 1])));
        s.send->setText(Q(Tr("Send")));
    }
    ShowView();
}

void TQIVEdidPage::ShowView() {
    const TQIVEdidView& v = presenter_.view();
    SetFilling(true);
    rzpgcntrl_EDID->setVisible(v.shown);
    // A generation-0 model sets its inputs in the resolution groups: the page takes no room beside
    // them, yet stays shown so that it follows the next device.
    setMaximumHeight(v.shown ? QWIDGETSIZE_MAX : 0);
    // The list is filled before the index is set, as the index counts the new items. With no
    // sources it is -1, which leaves nothing selected.
    FillList(*cbb_EDID_Source, v.sources);
    cbb_EDID_Source->setCurrentIndex(v.sourceIndex);
    cbb_EDID_Source->setEnabled(v.enabled);
    ShowEdits(edits, {v.width, v.height, v.rate}, v.ranges, v.enabled);
    rzbtbtn_EDID_Send->setEnabled(v.enabled);
    for (QIVEdidInput input : kQIVEdidInputs) {
        InputSheet& s = inputSheets[IndexOf(input)];
        const auto shown = std::ranges::find(v.inputSheets, input, &TQIVEdidInputView::input);
        const bool has = shown != v.inputSheets.end();
        // The console works on the all-inputs sheet only: the sheets of the single inputs keep their
        // values and handlers but never show their tabs.
        rzpgcntrl_EDID->setTabVisible(rzpgcntrl_EDID->indexOf(s.sheet), false);
        // An input the model lacks has no entry in the view, so there is nothing to read through
        // the iterator; its controls keep what they last showed.
        if (!has) continue;
        ShowEdits(s.edits, {shown->width, shown->height, shown->rate}, shown->ranges, v.inputSheetsEnabled);
        s.send->setEnabled(v.inputSheetsEnabled);
    }
    SetFilling(false);
}

// An unchanged view is not redrawn, so repeated calls do not overwrite a value the user is still
// typing.
void TQIVEdidPage::Sync() {
    if (presenter_.Load()) ShowView();
}

}  // namespace kav::vp

/*
 * Lays out one group box for each requested port and ties its controls to TQIVResolutionPresenter.
 * A user's change goes to the presenter, which may correct or refuse it, and ShowView then copies
 * the presenter's view back into the controls, so the page keeps no settings of its own. The
 * port's enum value is the index into the control arrays, the caption table and the view's groups.
 * Translate sets the captions and ends in ShowView, while Sync redraws only when a load has
 * changed the view.
 */
#include "config/videoproc/ui/resolutionpage/resolution_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/videoproc/ui/widgets/spin_edit_ex.h"

namespace kav::vp {

namespace {

// The captions stay untranslated here; Translate passes the title and labels through Tr at run
// time, so a language change needs no new controls.
struct GroupNames {
    const char* group;
    const char* title;
    const char* list;  // none for the LED screen
    std::array<const char*, 3> edits;
    const char* send;
    std::array<const char*, 4> labels;  // list, width, height, rate
};

// Rows are found by the port's enum value, so their order has to follow TQIVResolutionPort. A
// swapped row would put one port's captions on controls that set another.
constexpr std::array<GroupNames, kQIVResolutionPortCount> kGroups = {{
    {"rzgrpbx_M_Out_Reso",
     win::N_("Output resolution"),
     "cbb_M_Out_ResoOrd",
     {"RzSpinEditEx_M_Out_ResoL", "RzSpinEditEx_M_Out_ResoV", "RzSpinEditEx_M_Out_ResoFreq"},
     "rzbtbtn_M_Out_ResoSet",
     {win::N_("Output resolution"), win::N_("Custom level width"), win::N_("Custom vertical height"),
      win::N_("Custom refresh rate")}},
    {"rzgrpbx_M_DVI",
     win::N_("DVI"),
     "cbb_M_DVI_ResoOrd",
     {"RzSpinEditEx_M_DVI_W", "RzSpinEditEx_M_DVI_H", "RzSpinEditEx_M_DVI_Freq"},
     "rzbtbtn_M_DVI_Setup",
     {win::N_("DVI resolution"), win::N_("DVI width"), win::N_("DVI height"), win::N_("DVI frequency")}},
    {"rzgrpbx_M_HDMI",
     win::N_("HDMI"),
     "cbb_M_HDMI_ResoOrd",
     {"RzSpinEditEx_M_HDMI_W", "RzSpinEditEx_M_HDMI_H", "RzSpinEditEx_M_HDMI_Freq"},
     "rzbtbtn_M_HDMI_Setup",
     {win::N_("HDMI resolution"), win::N_("HDMI width"), win::N_("HDMI height"), win::N_("HDMI frequency")}},
    {"rzgrpbx_M_LED",
     win::N_("LED screen parameter"),
     nullptr,
     {"RzSpinEditEx_M_LED_W", "RzSpinEditEx_M_LED_H", "RzSpinEditEx_M_LED_Freq"},
     "rzbtbtn_M_LED_Setup",
     {"", win::N_("LED screen level width"), win::N_("LED screen vertical height"),
      win::N_("LED screen refresh rate")}},
}};

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TQIVResolutionPage::TQIVResolutionPage(TQIVPageEnvironment env, std::vector<TQIVResolutionPort> ports,
                                       QWidget* parent)
    : TQIVPageWidget(parent), presenter_(std::move(env)), ports_(std::move(ports)) {
    auto* root = new QVBoxLayout(Body());
    // Ports that were not asked for keep null pointers in the control arrays, so later code has to
    // walk ports_ and not the whole arrays.
    for (const TQIVResolutionPort port : ports_) {
        const auto i = static_cast<std::size_t>(port);
        const GroupNames& names = kGroups[i];
        groups[i] = new QGroupBox(this);
        groups[i]->setObjectName(QString::fromLatin1(names.group));
        auto* grid = new QGridLayout(groups[i]);
        int row = 0;
        if (port == TQIVResolutionPort::Output) {
            rzrdbtn_M_Reso_Auto = new QRadioButton(groups[i]);
            rzrdbtn_M_Reso_Auto->setObjectName(QStringLiteral("rzrdbtn_M_Reso_Auto"));
            rzrdbtn_M_Reso_User = new QRadioButton(groups[i]);
            rzrdbtn_M_Reso_User->setObjectName(QStringLiteral("rzrdbtn_M_Reso_User"));
            auto* modes = new QVBoxLayout;
            modes->addWidget(rzrdbtn_M_Reso_Auto);
            modes->addWidget(rzrdbtn_M_Reso_User);
            grid->addLayout(modes, row++, 0, 1, 2);
            for (const bool user : {false, true}) {
                connect(user ? rzrdbtn_M_Reso_User : rzrdbtn_M_Reso_Auto, &QRadioButton::clicked, this,
                        [this, user] {
                            if (Filling()) return;
                            // The redraw follows even a refused choice: Qt has already checked the
                            // clicked button, and ShowView puts the mark back on the stored mode.
                            presenter_.ChooseOutputMode(user);
                            ShowView();
                        });
            }
        }
        // Captions wrap, so that the groups fit the narrow settings pane.
        for (std::size_t k = 0; k < 4; ++k) {
            // All four labels are made even for a group without a list, so Translate can set them
            // without a null test.
            labels_[i][k] = new QLabel(groups[i]);
            labels_[i][k]->setWordWrap(true);
        }
        if (names.list != nullptr) {
            presetLists[i] = new QComboBox(groups[i]);
            presetLists[i]->setObjectName(QString::fromLatin1(names.list));
            grid->addWidget(labels_[i][0], row, 0);
            grid->addWidget(presetLists[i], row++, 1);
            // Qt emits activated only for a user's choice, so refilling the list in ShowView does
            // not come back here as a new preset.
            connect(presetLists[i], &QComboBox::activated, this, [this, port](int index) {
                presenter_.ChoosePreset(port, index);
                ShowView();
            });
        } else {
            labels_[i][0]->hide();
        }
        for (std::size_t e = 0; e < 3; ++e) {
            const auto edit = static_cast<TQIVResolutionEdit>(e);
            edits[i][e] = MakeValueEdit(names.edits[e], [this, port, edit](int value) {
                // The redraw does not depend on a changed view: a corrected value can equal the
                // stored one, and the edit would then go on showing what was typed.
                presenter_.EditLeft(port, edit, value);
                ShowView();
            });
            // Label 0 belongs to the list, so edit e takes label e + 1; the rate, edit 2, has
            // label 3.
            grid->addWidget(labels_[i][e + 1], row, 0);
            grid->addWidget(edits[i][e], row++, 1);
        }
        sendButtons[i] = new QPushButton(groups[i]);
        sendButtons[i]->setObjectName(QString::fromLatin1(names.send));
        grid->addWidget(sendButtons[i], row, 1);
        connect(sendButtons[i], &QPushButton::clicked, this, [this, port] {
            presenter_.Send(port);
            ShowView();
        });
        root->addWidget(groups[i]);
    }
    root->addStretch();
    // Comes last, because it writes to the controls made above and its ShowView gives them their
    // first state.
    Translate();
}

void TQIVResolutionPage::Translate() {
    if (rzrdbtn_M_Reso_Auto != nullptr) {
        rzrdbtn_M_Reso_Auto->setText(Q(Tr("Auto system match")));
        rzrdbtn_M_Reso_User->setText(Q(Tr("User manual settings")));
    }
    for (const TQIVResolutionPort port : ports_) {
        const auto i = static_cast<std::size_t>(port);
        groups[i]->setTitle(Q(Tr(kGroups[i].title)));
        for (std::size_t k = 0; k < 4; ++k)
            labels_[i][k]->setText(Q(Tr(kGroups[i].labels[k])));
        sendButtons[i]->setText(Q(Tr("Send")));
    }
    ShowView();
}

void TQIVResolutionPage::ShowView() {
    const TQIVResolutionView& v = presenter_.view();
    SetFilling(true);
    // A model of another generation has other panels: the page takes no room beside them, yet stays
    // shown so that it follows the next device.
    setMaximumHeight(v.shown ? QWIDGETSIZE_MAX : 0);
    if (rzrdbtn_M_Reso_Auto != nullptr) {
        // Both buttons are set, since Qt does not let the checked button of an exclusive pair be
        // unchecked directly; the one that receives true clears the other.
        rzrdbtn_M_Reso_Auto->setChecked(!v.userMode);
        rzrdbtn_M_Reso_User->setChecked(v.userMode);
        rzrdbtn_M_Reso_Auto->setEnabled(v.enabled);
        rzrdbtn_M_Reso_User->setEnabled(v.enabled);
    }
    for (const TQIVResolutionPort port : ports_) {
        const auto i = static_cast<std::size_t>(port);
        const TQIVResolutionGroup& g = v.groups[i];
        groups[i]->setVisible(v.shown);
        if (QComboBox* list = presetLists[i]) {
            FillList(*list, g.presets);
            // A negative preset, left when no item matches the stored order, clears the selection.
            list->setCurrentIndex(g.preset);
            list->setEnabled(g.enabled);
        }
        const std::array<int, 3> values = {g.width, g.height, g.rate};
        for (std::size_t e = 0; e < 3; ++e) {
            // A maximum of 0 carries no limit, so the edit keeps its earlier range. The range is
            // set before the value, so that the value meets the new limits and not the old ones.
            if (g.maxima[e] > 0) edits[i][e]->setRange(g.minima[e], g.maxima[e]);
            edits[i][e]->setValue(values[e]);
            edits[i][e]->setEnabled(g.customEditable);
        }
        sendButtons[i]->setEnabled(g.enabled);
    }
    SetFilling(false);
}

void TQIVResolutionPage::Sync() {
    // An unchanged view is not redrawn, so a periodic sync does not overwrite a number the user is
    // still typing.
    if (presenter_.Load()) ShowView();
}

}  // namespace kav::vp

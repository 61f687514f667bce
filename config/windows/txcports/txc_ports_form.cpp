/*
 * Builds the Qt fields for the port areas and carries values between them and the presenter.
 * InitFrameInfo has the presenter read the configuration into one view per card, and Render copies
 * a view into the spin boxes. On the way back Collect copies the boxes into the view, and the
 * presenter's setup saves the views to the cards and queues the send. InitFrameInfo has to run
 * before a setup, since it creates the card frames and gives the presenter its cards. The frames
 * share the views by reference to the card presenters inside the tab page's presenter.
 */
#include "config/windows/txcports/txc_ports_form.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/api/library_state.h"
#include "config/widgets/spinedit/spin_edit_ex.h"
#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"

namespace kav::cfgwin {
namespace {

using win::Tr;

QSpinBox* Spin(QWidget* parent, int low, int high) {
    auto* spin = new cfgui::TRzSpinEditEx(parent);
    spin->setRange(low, high);
    return spin;
}

// The range is set before the value because setValue clamps to the range in force: 3000 would
// become 2048 if the old maximum still applied. Signals are blocked so that filling a field does
// not look like user input.
void Set(QSpinBox* spin, int low, int high, int value) {
    const QSignalBlocker block(spin);
    spin->setRange(low, high);
    spin->setValue(value);
}

}  // namespace

// All four port groups are made at once, whatever the card type; Render hides the surplus ones.
// The shift and size ranges given here last only until Render puts in the limits of the card.
Tfrm_Txc_Parameters::Tfrm_Txc_Parameters(TTxcParamsPresenter& presenter, QWidget* parent)
    : QWidget(parent), presenter_(presenter) {
    auto* layout = new QVBoxLayout(this);
    auto* shifts = new QFormLayout;
    rzspnedt_LcdX = Spin(this, 0, 2048);
    rzspnedt_LcdY = Spin(this, 0, 1024);
    shifts->addRow(Tr("Right shift"), rzspnedt_LcdX);
    shifts->addRow(Tr("Down shift"), rzspnedt_LcdY);
    layout->addLayout(shifts);
    auto* grid = new QGridLayout;
    for (int n = 0; n < kMaxCardPorts; ++n) {
        PortControls& port = ports[static_cast<std::size_t>(n)];
        const std::string caption = "Port " + std::to_string(n + 1);
        port.group = new QGroupBox(Tr(caption.c_str()), this);
        auto* form = new QFormLayout(port.group);
        port.x = Spin(port.group, 0, kPortOriginMax);
        port.y = Spin(port.group, 0, kPortOriginMax);
        port.w = Spin(port.group, 1, 2048);
        port.h = Spin(port.group, 1, 1024);
        form->addRow(Tr("X"), port.x);
        form->addRow(Tr("Y"), port.y);
        form->addRow(Tr("Width"), port.w);
        form->addRow(Tr("Height"), port.h);
        // Two groups to a row: port 3 has n = 2 and goes to row 1, column 0.
        grid->addWidget(port.group, n / 2, n % 2);
    }
    layout->addLayout(grid);
    layout->addStretch(1);
}

void Tfrm_Txc_Parameters::Render() {
    const TCardAreasView& view = presenter_.View();
    Set(rzspnedt_LcdX, 0, view.limits.maxWidth, view.shiftX);
    Set(rzspnedt_LcdY, 0, view.limits.maxHeight, view.shiftY);
    for (int n = 0; n < kMaxCardPorts; ++n) {
        PortControls& port = ports[static_cast<std::size_t>(n)];
        const bool shown = n < view.PortsShown();
        port.group->setVisible(shown);
        // A hidden port's boxes keep their old contents, which does no harm because Collect stops
        // at the same PortsShown.
        if (!shown) continue;
        const TPortArea& area = view.ports[static_cast<std::size_t>(n)];
        Set(port.x, 0, kPortOriginMax, area.x);
        Set(port.y, 0, kPortOriginMax, area.y);
        Set(port.w, 1, view.limits.maxWidth, area.width);
        Set(port.h, 1, view.limits.maxHeight, area.height);
    }
}

// Changes the view only; the card is written later by the presenter's SaveInfo. It needs a Render
// beforehand, otherwise the boxes' initial values would replace those of the card.
void Tfrm_Txc_Parameters::Collect() {
    TCardAreasView& view = presenter_.View();
    view.shiftX = rzspnedt_LcdX->value();
    view.shiftY = rzspnedt_LcdY->value();
    for (int n = 0; n < view.PortsShown(); ++n) {
        const PortControls& port = ports[static_cast<std::size_t>(n)];
        view.ports[static_cast<std::size_t>(n)] = {port.x->value(), port.y->value(), port.w->value(),
                                                   port.h->value()};
    }
}

Tfrm_Txcs_Parameters::Tfrm_Txcs_Parameters(const TConfigPageContext& context, win::Prompter& prompter,
                                           QWidget* parent)
    : QWidget(parent), presenter_(context.state, context.host, prompter) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs = new QTabWidget(this);
    for (int i = 0; i < kMaxPortTabs; ++i) {
        auto* sheet = new QWidget(tabs);
        sheet->setObjectName(QString("ts_Txc%1").arg(i));
        // The sheet needs its layout already here, because InitFrameInfo adds the card frame
        // through sheet->layout().
        new QVBoxLayout(sheet);
        tabs->addTab(sheet, QString());
    }
    btn_Setup = new QPushButton(Tr("Load to send card"), this);
    layout->addWidget(tabs, 1);
    layout->addWidget(btn_Setup, 0, Qt::AlignRight);
    connect(btn_Setup, &QPushButton::clicked, this, [this] { btn_SetupClick(); });
}

void Tfrm_Txcs_Parameters::InitFrameInfo(cfg::TTx& tx) {
    // Comes first, since the captions, visibility and views read below are all filled by this
    // call.
    presenter_.InitFrameInfo(tx);
    btn_Setup->setText(QString::fromStdString(presenter_.ButtonCaption()));
    for (int i = 0; i < kMaxPortTabs; ++i) {
        const TPortTabView& tab = presenter_.Tab(i);
        tabs->setTabVisible(i, tab.visible);
        if (!tab.visible) continue;
        tabs->setTabText(i, QString::fromStdString(tab.caption));
        auto& frame = frames_[static_cast<std::size_t>(i)];
        // A frame is made once per tab and reused on later calls. Its reference stays valid
        // because Card(i) is an element of a fixed array in presenter_, which is refilled but not
        // moved.
        if (frame == nullptr) {
            QWidget* sheet = tabs->widget(i);
            frame = new Tfrm_Txc_Parameters(presenter_.Card(i), sheet);
            sheet->layout()->addWidget(frame);
        }
        frame->Render();
        frame->raise();
    }
}

// Collecting has to precede the presenter's setup, which saves the views to the cards; in the
// other order the values just typed would be left out of the write.
void Tfrm_Txcs_Parameters::btn_SetupClick() {
    for (int i = 0; i < kMaxPortTabs; ++i) {
        if (presenter_.Tab(i).visible && frames_[static_cast<std::size_t>(i)] != nullptr)
            frames_[static_cast<std::size_t>(i)]->Collect();
    }
    presenter_.btn_SetupClick();
}

}  // namespace kav::cfgwin

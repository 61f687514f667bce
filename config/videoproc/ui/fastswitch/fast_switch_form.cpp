/*
 * Builds the fast switch dialog and keeps its widgets in step with a presenter. Every click or
 * choice takes the same two steps: the presenter handles it, then the whole dialog is redrawn from
 * the presenter's view. Status reports passed in by the console follow that path too, so no
 * handler sets a widget directly. The first redraw happens when the dialog is shown, and the
 * caller's flags must be on the presenter by then.
 */
#include "config/videoproc/ui/fastswitch/fast_switch_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "config/videoproc/ui/scheme/scheme_painter.h"
#include "platform/win/qt_text.h"

namespace kav::vp {

namespace {

using win::Tr;

// The parent owns the new edit and deletes it; the object name lets it be found by findChild.
QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

// Only lays out the widgets and connects them. The list stays empty and the edits blank until
// showEvent has run the presenter and ShowView.
TFQIV_TAKE::TFQIV_TAKE(TFastSwitchEnvironment env, QWidget* parent) : QDialog(parent), presenter_(env) {
    setObjectName("FQIV_TAKE");
    setWindowTitle(Tr("Fast mode"));
    // This call replaces all window flags, so the dialog type has to be named again along with the
    // close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    auto* column = new QVBoxLayout(this);
    auto* group = new QGroupBox(Tr("Fast switch"), this);
    group->setObjectName("rzgrpbx_Switch_Fast");
    auto* form = new QFormLayout(group);

    auto* statusRow = new QHBoxLayout;
    edt_Switch_Fast_Status = ReadOnlyEdit(group, "edt_Switch_Fast_Status");
    rzbtbtn_Switch_Fast_Open = Button(group, "rzbtbtn_Switch_Fast_Open", Tr("ON"));
    // The stretch of 1 gives the spare width to the status text and leaves the button at its
    // natural size.
    statusRow->addWidget(edt_Switch_Fast_Status, 1);
    statusRow->addWidget(rzbtbtn_Switch_Fast_Open);
    form->addRow(Tr("Fast switch status"), statusRow);

    cbb_Switch_Fast_Source = new QComboBox(group);
    cbb_Switch_Fast_Source->setObjectName("cbb_Switch_Fast_Source");
    cbb_Switch_Fast_Source->setEditable(false);
    form->addRow(Tr("Fast switch source"), cbb_Switch_Fast_Source);

    rzbtbtn_Switch_Fast_TASK = Button(group, "rzbtbtn_Switch_Fast_TASK", Tr("TAKE"));
    form->addRow(Tr("Fast switch source exchange"), rzbtbtn_Switch_Fast_TASK);

    auto* currentRow = new QHBoxLayout;
    edt_Switch_Fast_Current = ReadOnlyEdit(group, "edt_Switch_Fast_Current");
    edt_Switch_Fast_CurInput = ReadOnlyEdit(group, "edt_Switch_Fast_CurInput");
    currentRow->addWidget(edt_Switch_Fast_Current);
    currentRow->addWidget(edt_Switch_Fast_CurInput);
    form->addRow(Tr("Current display"), currentRow);

    auto* preRow = new QHBoxLayout;
    edt_Switch_Fast_Premonitor = ReadOnlyEdit(group, "edt_Switch_Fast_Premonitor");
    edt_Switch_Fast_PreInput = ReadOnlyEdit(group, "edt_Switch_Fast_PreInput");
    preRow->addWidget(edt_Switch_Fast_Premonitor);
    preRow->addWidget(edt_Switch_Fast_PreInput);
    form->addRow(Tr("Pre-monitoring source"), preRow);

    column->addWidget(group);
    rzbtbtn_Check_Paras = Button(this, "rzbtbtn_Check_Paras", Tr("Check parameters"));
    column->addWidget(rzbtbtn_Check_Paras, 0, Qt::AlignRight);

    connect(rzbtbtn_Switch_Fast_Open, &QPushButton::clicked, this, [this] {
        presenter_.rzbtbtn_Switch_Fast_OpenClick();
        ShowView();
    });
    // currentIndexChanged also fires when code changes the index. ShowView blocks it while it
    // fills the list, so the presenter does not take a redraw for a choice, and the ShowView below
    // cannot call back into this handler.
    connect(cbb_Switch_Fast_Source, &QComboBox::currentIndexChanged, this, [this](int index) {
        presenter_.cbb_Switch_Fast_SourceChange(index);
        ShowView();
    });
    connect(rzbtbtn_Switch_Fast_TASK, &QPushButton::clicked, this, [this] {
        presenter_.rzbtbtn_Switch_Fast_TASKClick();
        ShowView();
    });
    connect(rzbtbtn_Check_Paras, &QPushButton::clicked, this, [this] {
        presenter_.rzbtbtn_Check_ParasClick();
        ShowView();
    });
}

// Copies the complete view into the widgets, so it can be called after any event without knowing
// what changed.
void TFQIV_TAKE::ShowView() {
    const TFastSwitchView& v = presenter_.view();
    const auto q = [](const std::string& s) { return QString::fromStdString(s); };
    edt_Switch_Fast_Status->setText(q(v.status));
    rzbtbtn_Switch_Fast_Open->setText(q(v.openCaption));
    {
        // Filling the list is no choice of the user.
        const QSignalBlocker block(cbb_Switch_Fast_Source);
        QStringList items;
        for (const std::string& s : v.sources)
            items << q(s);
        // The texts now in the list are collected for comparison, so that an unchanged list is not
        // cleared and rebuilt at every report.
        QStringList shown;
        for (int i = 0; i < cbb_Switch_Fast_Source->count(); ++i)
            shown << cbb_Switch_Fast_Source->itemText(i);
        if (shown != items) {
            cbb_Switch_Fast_Source->clear();
            cbb_Switch_Fast_Source->addItems(items);
        }
        // Has to come after the refill, because clear() resets the index and adding items to an
        // empty box selects the first one. An index of -1 leaves nothing selected.
        cbb_Switch_Fast_Source->setCurrentIndex(v.sourceIndex);
    }
    edt_Switch_Fast_Current->setText(q(v.current));
    edt_Switch_Fast_CurInput->setText(q(v.currentInput));
    edt_Switch_Fast_Premonitor->setText(q(v.premonitor));
    edt_Switch_Fast_PreInput->setText(q(v.premonitorInput));
    // The view carries two separate flags: this one covers the mode button, its status and the
    // parameter check.
    for (QWidget* w :
         {static_cast<QWidget*>(rzbtbtn_Switch_Fast_Open), static_cast<QWidget*>(edt_Switch_Fast_Status),
          static_cast<QWidget*>(rzbtbtn_Check_Paras)})
        w->setEnabled(v.openEnabled);
    // The source list, the TAKE button and the four display edits follow the second flag, so they
    // can be locked while the mode button stays usable.
    for (QWidget* w :
         {static_cast<QWidget*>(cbb_Switch_Fast_Source), static_cast<QWidget*>(rzbtbtn_Switch_Fast_TASK),
          static_cast<QWidget*>(edt_Switch_Fast_Current), static_cast<QWidget*>(edt_Switch_Fast_CurInput),
          static_cast<QWidget*>(edt_Switch_Fast_Premonitor), static_cast<QWidget*>(edt_Switch_Fast_PreInput)})
        w->setEnabled(v.switchEnabled);
}

// The presenter must take the report before the redraw, or the dialog would lag one report behind.
void TFQIV_TAKE::OnConsoleReport(const link::TStatusReport& report) {
    presenter_.WMSendStatus(report);
    ShowView();
}

// The presenter is started and its view drawn before the base class handles the event, so the
// dialog does not begin with blank edits.
void TFQIV_TAKE::showEvent(QShowEvent* event) {
    PaintWithScheme(*this, QIVColorScheme().roles);  // the console's current colour scheme
    presenter_.FormShow();
    ShowView();
    QDialog::showEvent(event);
}

// Runs the dialog modally and returns once it is closed; the dialog lives on the stack and is gone
// afterwards. Without a console it has no parent and keeps the default icon.
void ShowFastSwitchDialog(TFastSwitchEnvironment env, bool enabled, bool applyAll, QWidget* console) {
    TFQIV_TAKE dialog(env, console);
    if (console != nullptr) dialog.setWindowIcon(console->windowIcon());
    // Both flags must be set before exec(), which shows the dialog and so triggers FormShow and
    // the first redraw.
    dialog.Presenter().m_Enabled = enabled;
    dialog.Presenter().m_ApplyAll = applyAll;
    dialog.exec();
}

}  // namespace kav::vp

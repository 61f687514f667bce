/*
 * Builds the presentation window and ties its widgets to a PresentationPresenter, which holds all
 * the state. A button's handler calls the presenter and then Refresh, which copies the open state,
 * page, page count and status text back to the widgets. Choosing a screen goes to the presenter
 * without a Refresh, since nothing shown depends on it. Every way of finishing the dialog passes
 * through done, which closes the presentation.
 */
#include "player/dialogs/presentation/presentation_form.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"

namespace kav::dialogs {

using kav::win::_;

namespace {

// The caption arrives already translated; the object name is a fixed identifier and is not
// translated. The parent owns the button.
QPushButton* Button(QWidget* parent, const char* name, const std::string& caption) {
    auto* button = new QPushButton(Q(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

TfrmSildor::TfrmSildor(PresentationCalls calls, std::vector<PresentationScreen> screens, QWidget* parent)
    : QDialog(parent), presenter_(std::move(calls), std::move(screens)) {
    setObjectName("TfrmSildor");
    setWindowTitle(Q(_("Powerpoint play")));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Q(_("Screen:")), this), 0, 0);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    // The items are added in the order of the presenter's screens, so a combo box index can be
    // handed to SelectScreen as it is.
    for (const PresentationScreen& screen : presenter_.screens())
        ComboBox1->addItem(Q(screen.name));
    grid->addWidget(ComboBox1, 0, 1, 1, 2);
    grid->addWidget(new QLabel(Q(_("File:")), this), 1, 0);
    edtFile = new QLineEdit(this);
    edtFile->setObjectName("edtFile");
    grid->addWidget(edtFile, 1, 1);
    btnBrowse = Button(this, "btnBrowse", "...");
    grid->addWidget(btnBrowse, 1, 2);
    layout->addLayout(grid);

    auto* pages = new QHBoxLayout;
    btnOpen = Button(this, "btnOpen", _("Play"));
    btnPrevious = Button(this, "btnPrevious", _("Previous"));
    btnNext = Button(this, "btnNext", _("Next"));
    sePage = new QSpinBox(this);
    sePage->setObjectName("sePage");
    sePage->setMinimum(1);
    btnGoTo = Button(this, "btnGoTo", _("Go to"));
    btnStop = Button(this, "btnStop", _("Stop"));
    for (QWidget* widget :
         std::initializer_list<QWidget*>{btnOpen, btnPrevious, btnNext, sePage, btnGoTo, btnStop})
        pages->addWidget(widget);
    layout->addLayout(pages);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    layout->addWidget(lblStatus);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnClose = Button(this, "btnClose", _("Close"));
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);

    // Connected after the box is filled, so the automatic choice of the first item is not
    // reported. The presenter starts at index 0 as well, which keeps the two in step.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            [this](int index) { presenter_.SelectScreen(index); });
    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, Q(_("Powerpoint play")), edtFile->text(),
                                         Q(_("Presentations")) + " (*.ppt *.pptx *.pps *.ppsx *.odp *.pdf)");
        // A cancelled file dialog returns an empty string, and the path already in the field is
        // then kept.
        if (!file.isEmpty()) edtFile->setText(file);
    });
    connect(btnOpen, &QPushButton::clicked, this, [this] {
        // Converting a presentation takes a few seconds.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The result is not looked at here: on success and on failure alike, status() holds the
        // text that Refresh shows.
        presenter_.Open(edtFile->text().toStdString());
        // Override cursors are stacked, so the one set above needs exactly one restore.
        QApplication::restoreOverrideCursor();
        Refresh();
    });
    connect(btnPrevious, &QPushButton::clicked, this, [this] {
        presenter_.Previous();
        Refresh();
    });
    connect(btnNext, &QPushButton::clicked, this, [this] {
        presenter_.Next();
        Refresh();
    });
    connect(btnGoTo, &QPushButton::clicked, this, [this] {
        presenter_.GoTo(sePage->value());
        Refresh();
    });
    connect(btnStop, &QPushButton::clicked, this, [this] {
        presenter_.Close();
        Refresh();
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Puts the window in its starting state: page controls disabled and the presenter's first
    // status text shown.
    Refresh();
}

void TfrmSildor::Refresh() {
    const bool open = presenter_.isOpen();
    for (QWidget* widget : std::initializer_list<QWidget*>{btnPrevious, btnNext, sePage, btnGoTo, btnStop})
        widget->setEnabled(open);
    // The maximum stays at 1 or more because the count is 0 when nothing is open, and a maximum of
    // 0 would drag the minimum of 1 down with it. It is set before the value, since the spin box
    // cuts setValue to its range. With nothing open, the maximum of 1 brings an old page number
    // back to 1.
    sePage->setMaximum(std::max(1, presenter_.pageCount()));
    if (open) sePage->setValue(presenter_.page());
    lblStatus->setText(Q(presenter_.status()));
}

// accept() and reject() both end here, so the Close button, Escape and the window's own close
// button all stop the presentation. Close does nothing when none is open.
void TfrmSildor::done(int result) {
    presenter_.Close();
    QDialog::done(result);
}

}  // namespace kav::dialogs

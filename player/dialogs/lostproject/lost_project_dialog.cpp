/*
 * Lists the files a program is missing, with one tab for each screen, and returns how the operator
 * wants to go on. The caller sets projet, showmcount and showmslist first; ShowModal() then builds
 * the tabs through Fill(), runs the dialog and reduces the result to one of three answers.
 * ShowLostProjectFiles goes through these steps in that order for callers that hold standard
 * strings.
 */
#include "player/dialogs/lostproject/lost_project_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"

namespace kav::dialogs {

namespace {

using kav::win::Tr;

// "program | area | path" as its three parts: split at the first two "|", each without the one blank
// the separator puts on either side. A path may itself hold "|".
QStringList SplitLostLine(const QString& line) {
    // Takes at most one blank from a side, and only from a side that touches a separator, so
    // further blanks that belong to a name or path are kept.
    const auto strip = [](QString part, bool before, bool after) {
        if (before && part.startsWith(u' ')) part.remove(0, 1);
        if (after && part.endsWith(u' ')) part.chop(1);
        return part;
    };
    const qsizetype first = line.indexOf(u'|');
    // Missing parts become empty strings, so a line gives three parts, one for each column,
    // however few separators it has.
    if (first < 0) return {line, QString(), QString()};
    const qsizetype second = line.indexOf(u'|', first + 1);
    if (second < 0)
        return {strip(line.left(first), false, true), strip(line.mid(first + 1), true, false), QString()};
    // For "Main | Area 1 | C:/a|b.png" the separators are at 5 and 14, so the middle part is the 8
    // characters from 6, " Area 1 ", which strip to "Area 1". The rest keeps its own "|" and gives
    // "C:/a|b.png".
    return {strip(line.left(first), false, true), strip(line.mid(first + 1, second - first - 1), true, true),
            strip(line.mid(second + 1), true, false)};
}

}  // namespace

TFramLostPJ::TFramLostPJ(QWidget* parent)
    : QDialog(parent),
      tabs_(new QTabWidget(this)),
      deleteOpen_(new QPushButton(Tr("Delete Open"), this)),
      directOpen_(new QPushButton(Tr("Direct Open"), this)),
      cancel_(new QPushButton(Tr("Cancel"), this)),
      path_(new QLabel(this)),
      note_(new QLabel(this)) {
    setWindowTitle(Tr("Project File Manager"));
    setModal(true);
    resize(720, 420);
    path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The list alone did not say what it was, nor what the two open buttons do.
    note_->setText(
        Tr("These files of the program were not found. Delete Open removes them from the program "
           "and opens it; Direct Open opens the program as it is."));
    note_->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(deleteOpen_);
    buttons->addWidget(directOpen_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(path_);
    layout->addWidget(note_);
    layout->addWidget(tabs_, 1);
    layout->addLayout(buttons);
    connect(deleteOpen_, &QPushButton::clicked, this, [this] { done(kDeleteOpen); });
    connect(directOpen_, &QPushButton::clicked, this, [this] { done(kDirectOpen); });
    connect(cancel_, &QPushButton::clicked, this, [this] { done(kCancelOpen); });
}

void TFramLostPJ::Fill() {
    path_->setText(projet);
    // Makes a repeated Fill() start from no tabs. removeTab() only detaches a page, so the page is
    // deleted separately; the index stays 0 because the remaining tabs move down.
    while (tabs_->count() > 0) {
        QWidget* page = tabs_->widget(0);
        tabs_->removeTab(0);
        delete page;
    }
    // showmcount alone decides the number of tabs. With a count of 3 and two lists, the third tab
    // is there but empty.
    for (int i = 0; i < showmcount; ++i) {
        auto* list = new QTreeWidget;
        list->setRootIsDecorated(false);
        list->setColumnCount(3);
        list->setHeaderLabels({Tr("Program Page Name"), Tr("Area Name"), Tr("File Path")});
        list->header()->setStretchLastSection(true);
        if (static_cast<size_t>(i) < showmslist.size()) {
            for (const QString& line : showmslist[static_cast<size_t>(i)]) {
                const QStringList parts = SplitLostLine(line);
                list->addTopLevelItem(new QTreeWidgetItem(parts));
            }
        }
        // The program and area columns as wide as their titles and names; the path takes the rest.
        for (int column = 0; column + 1 < list->columnCount(); ++column)
            list->resizeColumnToContents(column);
        // The tab widget takes ownership of the list here. Screens are counted from 1 for the
        // operator, so index 0 is titled as screen 1.
        tabs_->addTab(list,
                      QStringLiteral("LED ") + Tr("screen") + QStringLiteral(" ") + QString::number(i + 1));
    }
}

// Gives null for an index without a tab, so a caller has to test the result.
QTreeWidget* TFramLostPJ::list(int index) const {
    return qobject_cast<QTreeWidget*>(tabs_->widget(index));
}

int TFramLostPJ::ShowModal() {
    Fill();
    const int answer = exec();
    // Any result other than the two open answers counts as a cancel.
    return answer == kDeleteOpen || answer == kDirectOpen ? answer : kCancelOpen;
}

// Escape and the close box arrive here and get the same answer as the Cancel button.
void TFramLostPJ::reject() {
    done(kCancelOpen);
}

int ShowLostProjectFiles(QWidget* parent, const std::filesystem::path& projet,
                         std::span<const std::vector<std::string>> showmslist) {
    TFramLostPJ dialog(parent);
    dialog.projet = QString::fromStdString(projet.string());
    // Taken from the number of lists, so each list gets its tab.
    dialog.showmcount = static_cast<int>(showmslist.size());
    for (const auto& lines : showmslist) {
        QStringList list;
        for (const auto& line : lines)
            list.append(QString::fromStdString(line));
        dialog.showmslist.push_back(list);
    }
    if (parent != nullptr) {
        const QRect frame = parent->frameGeometry();
        // Centres the dialog across the parent, 10 pixels below its top edge. With the
        // constructor's width of 720, a parent at left 100 and 1000 wide gives 100 + 280 / 2 =
        // 240.
        dialog.move(frame.left() + (frame.width() - dialog.width()) / 2, frame.top() + 10);
    }
    return dialog.ShowModal();
}

}  // namespace kav::dialogs

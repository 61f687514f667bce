// kav_envcheck_host: a small host that loads the environment library by file name, calls
// showenviform and, once the first test has filled the dialog, prints what the dialog shows and
// closes it.
//   kav_envcheck_host <library> <language id> [picture prefix]
// With a picture prefix it saves one picture per page: <prefix>-0.png (results) to <prefix>-3.png.
// Output lines (tab-separated): "title", "tab <i>", "row <i> <caption> <value> <button> <visible>",
// "page <name> <rows>", "memo <text>", "dialogs <open dialogs after a second call>". Exit code 0 when a
// dialog with 12 rows was seen.
#include <dlfcn.h>

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>

#include "envcheck/envcheck.h"

namespace {

void Print(const QStringList& fields) {
    std::printf("%s\n", fields.join(QLatin1Char('\t')).toUtf8().constData());
}

QDialog* FindDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("TGetEnvi") && w->isVisible()) return qobject_cast<QDialog*>(w);
    }
    return nullptr;
}

void Report(QDialog& dialog, const QString& picturePrefix) {
    Print({"title", dialog.windowTitle()});
    auto* pages = dialog.findChild<QTabWidget*>("PageControl1");
    for (int i = 0; i < pages->count(); ++i)
        Print({"tab", QString::number(i), pages->tabText(i)});
    auto* list = dialog.findChild<QTreeWidget*>("ListView1");
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        QWidget* cell = list->itemWidget(item, 2);
        auto* button = cell ? cell->findChild<QToolButton*>() : nullptr;
        Print({"row", QString::number(i), item->text(0), item->text(1), button ? button->text() : "-",
               button && button->isVisibleTo(&dialog) ? "shown" : "hidden"});
    }
    for (const char* name : {"LstV_System", "LstV_Display", "LstV_Sound"}) {
        auto* page = dialog.findChild<QTreeWidget*>(name);
        Print({"page", name, QString::number(page->topLevelItemCount())});
    }
    Print({"memo", dialog.findChild<QPlainTextEdit*>("Memo_msg")->toPlainText()});
    if (!picturePrefix.isEmpty()) {
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            QApplication::processEvents();
            dialog.grab().save(picturePrefix + "-" + QString::number(i) + ".png", "PNG");
        }
        pages->setCurrentIndex(0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <library> <language id> [picture prefix]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    void* library = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], ::dlerror());
        return 2;
    }
    auto show = reinterpret_cast<ShowEnviFormFunction>(::dlsym(library, "showenviform"));
    if (show == nullptr) {
        std::fprintf(stderr, "no showenviform in %s\n", argv[1]);
        return 2;
    }
    const QString prefix = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    int result = 1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QDialog* dialog = FindDialog();
        if (dialog == nullptr) return;
        auto* list = dialog->findChild<QTreeWidget*>("ListView1");
        auto* button = dialog->findChild<QPushButton*>("Button1");
        if (list == nullptr || button == nullptr || !button->isEnabled() || list->topLevelItemCount() == 0)
            return;
        poll.stop();
        // A second call while the dialog is open must return at once without a second dialog.
        show(&app, std::atoi(argv[2]), 0, 0, 0);
        int dialogs = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            dialogs += w->objectName() == QLatin1String("TGetEnvi") && w->isVisible() ? 1 : 0;
        Print({"dialogs", QString::number(dialogs)});
        Report(*dialog, prefix);
        result = list->topLevelItemCount() == 12 ? 0 : 1;
        dialog->close();
    });
    poll.start(100);
    // A dialog that never finishes its test must not hang the caller.
    QTimer::singleShot(30000, [&] {
        std::fprintf(stderr, "the dialog did not finish its test\n");
        if (QDialog* dialog = FindDialog()) dialog->close();
    });
    show(&app, std::atoi(argv[2]), 100, 80, 0);
    // The library stays loaded until the process ends, as in the player.
    return result;
}

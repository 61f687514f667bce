#include "platform/win/qt_prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QThread>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/win/title_bar.h"

namespace kav::win {
namespace {

QMessageBox::StandardButtons ToButtons(PromptButtons buttons) {
    switch (buttons) {
        case PromptButtons::Ok:
            return QMessageBox::Ok;
        case PromptButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case PromptButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case PromptButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case PromptButtons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
        case PromptButtons::AbortRetryIgnore:
            return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon ToIcon(PromptIcon icon) {
    switch (icon) {
        case PromptIcon::None:
            return QMessageBox::NoIcon;
        case PromptIcon::Information:
            return QMessageBox::Information;
        case PromptIcon::Warning:
            return QMessageBox::Warning;
        case PromptIcon::Error:
            return QMessageBox::Critical;
        case PromptIcon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

PromptResult FromButton(int button, PromptButtons buttons) {
    switch (button) {
        case QMessageBox::Ok:
            return PromptResult::Ok;
        case QMessageBox::Cancel:
            return PromptResult::Cancel;
        case QMessageBox::Yes:
            return PromptResult::Yes;
        case QMessageBox::No:
            return PromptResult::No;
        case QMessageBox::Retry:
            return PromptResult::Retry;
        case QMessageBox::Abort:
            return PromptResult::Abort;
        case QMessageBox::Ignore:
            return PromptResult::Ignore;
        default:
            return DefaultAnswer(buttons);
    }
}

// The key of an answer's button where its caption has no letter to underline: the English initial.
char LatinKey(PromptResult answer) {
    switch (answer) {
        case PromptResult::Yes:
            return 'Y';
        case PromptResult::No:
            return 'N';
        case PromptResult::Retry:
            return 'R';
        case PromptResult::Abort:
            return 'A';
        case PromptResult::Ignore:
            return 'I';
        case PromptResult::Ok:
            return 'O';
        case PromptResult::Cancel:
            return 'C';
    }
    return 0;
}

// A letter a keyboard types in either case (Latin, Cyrillic, Greek), so it can stand as a key.
bool IsKeyLetter(QChar c) {
    return c.isLetter() && c.toUpper() != c.toLower();
}

// `caption` with the letter its key types marked: the first letter no other button of the box took,
// or, in a script without such letters (Chinese, Japanese, Korean, Thai, Arabic), the English initial
// in brackets after it, as those languages write it ("是(&Y)"). OK and Cancel keep theirs plain: Return
// and Escape answer them. A caption that marks its letter already keeps it.
QString WithMnemonic(const QString& caption, PromptResult answer, std::vector<QChar>& taken) {
    if (answer == PromptResult::Ok || answer == PromptResult::Cancel || caption.contains(u'&'))
        return caption;
    auto free = [&](QChar c) { return std::find(taken.begin(), taken.end(), c.toUpper()) == taken.end(); };
    bool anyKeyLetter = false;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (!IsKeyLetter(caption[i])) continue;
        anyKeyLetter = true;
        if (!free(caption[i])) continue;
        taken.push_back(caption[i].toUpper());
        QString marked = caption;
        marked.insert(i, u'&');
        return marked;
    }
    const QChar latin = QLatin1Char(LatinKey(answer));
    if (anyKeyLetter || !free(latin)) return caption;
    taken.push_back(latin);
    return caption + QStringLiteral("(&") + latin + u')';
}

// Qt's message box fixes its own size from its texts when shown: a strut across its layout keeps it as
// wide as the title bar needs to show the whole title.
void WidenForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    const QMargins margins = grid->contentsMargins();
    const int inside = TitleBarWidth(box) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(inside, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
}

}  // namespace

QtPrompter::QtPrompter(QWidget* parent, ButtonCaption caption)
    : parent_(parent), caption_(std::move(caption)) {}

PromptResult QtPrompter::Ask(const PromptRequest& request) {
    auto show = [&] {
        QMessageBox box(ToIcon(request.icon), QString::fromStdString(request.caption),
                        QString::fromStdString(request.text), ToButtons(request.buttons), parent_);
        if (caption_) {
            std::vector<QChar> taken;
            for (QAbstractButton* button : box.buttons()) {
                const PromptResult answer = FromButton(box.standardButton(button), request.buttons);
                button->setText(WithMnemonic(QString::fromStdString(caption_(answer)), answer, taken));
            }
        }
        WidenForTitle(box);
        return FromButton(box.exec(), request.buttons);
    };
    QObject* ui = qApp;
    if (ui == nullptr || QThread::currentThread() == ui->thread()) return show();
    PromptResult result = DefaultAnswer(request.buttons);
    QMetaObject::invokeMethod(
        ui, [&] { result = show(); }, Qt::BlockingQueuedConnection);
    return result;
}

}  // namespace kav::win

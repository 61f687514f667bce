/*
 * Lays out the test dialog and drives one test run from the moment it is shown. Showing starts a
 * one-second timer, the timer opens the modal wait indicator, and the message which that posts
 * back makes readenvi run the presenter and refill the lists. Hiding the indicator at the end of
 * readenvi lets the timer's handler return. Rows are addressed by their index in the presenter's
 * result list, and the row buttons are kept apart in P, which has to be emptied before the list is
 * cleared.
 */
#include "envcheck/dialog/get_envi.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "envcheck/dialog/state_icons.h"
#include "envcheck/dialog/wait_indicator.h"

namespace kav::envcheck {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The width list also sets the number of columns: {150, 279} makes a list of two.
QTreeWidget* MakeList(QWidget* parent, const char* name, std::initializer_list<int> widths) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setColumnCount(static_cast<int>(widths.size()));
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIconSize(QSize(18, 18));
    int column = 0;
    for (int width : widths)
        list->setColumnWidth(column++, width);
    return list;
}

QWidget* MakePage(QTabWidget* tabs, const char* name) {
    auto* page = new QWidget(tabs);
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

}  // namespace

TGetEnvi::TGetEnvi(std::unique_ptr<EnvironmentPresenter> presenter, std::vector<QByteArray> frames,
                   kav::win::Clock& clock)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      presenter_(std::move(presenter)) {
    setObjectName(QStringLiteral("TGetEnvi"));
    // Set on the dialog itself: without it the dialog takes the host application's direction.
    setLayoutDirection(presenter_->RightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    resize(440, 410);  // room for all twelve rows in the fonts of this platform

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    QWidget* other = MakePage(PageControl1, "TabSheet5");
    QWidget* system = MakePage(PageControl1, "TabSheet1");
    QWidget* display = MakePage(PageControl1, "TabSheet2");
    QWidget* sound = MakePage(PageControl1, "TabSheet3");
    // TranslateTexts names the tabs by index, so this order and the indexes there must change
    // together. The tabs start without text.
    for (QWidget* page : {other, system, display, sound})
        PageControl1->addTab(page, QString());

    ListView1 = MakeList(other, "ListView1", {150, 200, 70});
    Memo_msg = new QPlainTextEdit(other);
    Memo_msg->setObjectName(QStringLiteral("Memo_msg"));
    Memo_msg->setReadOnly(true);
    Memo_msg->setFixedHeight(80);
    auto* otherLayout = new QVBoxLayout(other);
    otherLayout->setContentsMargins(2, 2, 2, 2);
    otherLayout->addWidget(ListView1, 1);
    otherLayout->addWidget(Memo_msg);

    LstV_System = MakeList(system, "LstV_System", {150, 279});
    LstV_Display = MakeList(display, "LstV_Display", {150, 279});
    LstV_Sound = MakeList(sound, "LstV_Sound", {150, 279});
    for (auto [page, list] : {std::pair{system, LstV_System}, {display, LstV_Display}, {sound, LstV_Sound}}) {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(list);
    }

    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFixedSize(133, 23);
    // Disabled until the first test has filled the lists; readenvi enables it.
    Button1->setEnabled(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Button1);
    bottom->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // One shot for each time the dialog is shown; a repeating timer would start further tests by
    // itself.
    Timer1->setSingleShot(true);

    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Timer1Timer(); });
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] { ListView1Click(); });
    // Both signals are needed: this one follows the keyboard, while itemClicked brings the
    // explanation back when the row that is already current is clicked again, for instance after a
    // button's guidance replaced it.
    connect(ListView1, &QTreeWidget::currentItemChanged, this, [this] { ListView1Click(); });
    // The message arrives inside the wait indicator's event loop. Operation codes other than 1 are
    // ignored.
    messages_.Bind(kMsgStartTest, [this](kav::win::WParam w, kav::win::LParam) {
        if (w == 1) readenvi();
        return kav::win::LResult{0};
    });

    // FormCreate: the spinner's frames and the hidden wait form.
    wait_ = std::make_unique<EnvWaitIndicator>(std::move(frames), presenter_->Tr("Wait..."), clock);
    TranslateTexts();
}

// Defined here because the header only declares EnvWaitIndicator, and the unique_ptr needs the
// complete type to delete it.
TGetEnvi::~TGetEnvi() = default;

void TGetEnvi::TranslateTexts() {
    const auto& p = *presenter_;
    setWindowTitle(Q(p.Tr("environment test")));
    PageControl1->setTabText(0, Q(p.Tr("Other")));
    PageControl1->setTabText(1, Q(p.Tr("System")));
    PageControl1->setTabText(2, Q(p.Tr("Display")));
    PageControl1->setTabText(3, Q(p.Tr("Sound")));
    Button1->setText(Q(p.Tr("environment test")));
    ListView1->setHeaderLabels({Q(p.Tr("Description")), Q(p.Tr("Property")), QString()});
    for (QTreeWidget* list : {LstV_System, LstV_Display, LstV_Sound})
        list->setHeaderLabels({Q(p.Tr("Description")), Q(p.Tr("Property"))});
}

void TGetEnvi::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimizing, and
    // must not start another test.
    if (event->spontaneous()) return;
    Button1->setEnabled(false);
    PageControl1->setCurrentIndex(0);
    Timer1->start();
}

// Stops a start that is still pending, then drops the row buttons and ends the wait indicator,
// including its modal loop if that is running.
void TGetEnvi::closeEvent(QCloseEvent* event) {
    Timer1->stop();
    freepbutton();
    wait_->HideBusyWait();
    event->accept();
    QDialog::closeEvent(event);
}

// Returns only after the test is over, since ShowBusyWait runs a nested event loop. Stopping the
// timer first keeps a pending timeout from starting a second test when this is called directly.
void TGetEnvi::Timer1Timer() {
    Timer1->stop();
    wait_->ShowBusyWait(this, messages_.handle(), 1, 0);
}

// Expects to run while the wait indicator is up, but also works without it, because HideBusyWait
// then just hides a hidden form. The presenter's test has to come before the fill steps, which
// read its results.
void TGetEnvi::readenvi() {
    Button1->setEnabled(false);
    // Clearing the list destroys the cell widgets, so P must let go of its buttons first;
    // otherwise ShowRow would find old pointers and write to deleted buttons.
    freepbutton();
    presenter_->RunTest();
    FillResultList();
    ShowLines(presenter_->Hint());
    FillPage(LstV_System, presenter_->SystemPage());
    FillPage(LstV_Display, presenter_->DisplayPage());
    FillPage(LstV_Sound, presenter_->SoundPage());
    Button1->setEnabled(true);
    wait_->HideBusyWait();
}

void TGetEnvi::FillResultList() {
    // Clearing and adding items can change the current item; without the blocker ListView1Click
    // would run against a half-filled list.
    const QSignalBlocker quiet(ListView1);
    ListView1->clear();
    for (int row = 0; row < static_cast<int>(presenter_->Rows().size()); ++row) {
        // The empty item must exist before ShowRow, which looks it up by its index.
        new QTreeWidgetItem(ListView1);
        ShowRow(row);
    }
}

// Serves both the first fill and the refresh after a button press. The item at `row` must already
// be in the list.
void TGetEnvi::ShowRow(int row) {
    const ResultRow& r = presenter_->Rows()[static_cast<std::size_t>(row)];
    QTreeWidgetItem* item = ListView1->topLevelItem(row);
    item->setText(0, Q(r.caption));
    item->setText(1, Q(r.value));
    item->setIcon(0, StateIcon(static_cast<int>(r.state)));
    item->setToolTip(1, Q(r.value));
    if (!r.button.exists) return;
    // A reference, so that a newly made button is stored in P and the next call for this row finds
    // it instead of making another.
    QToolButton*& button = P[static_cast<std::size_t>(row - kFirstButtonRow)];
    if (button == nullptr) {
        // The list shows its cell widgets itself, so the button sits in a holder and is hidden inside it.
        auto* holder = new QWidget;
        auto* layout = new QHBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        button = new QToolButton(holder);
        button->setObjectName(QStringLiteral("SpBtn%1").arg(row));
        button->setAutoRaise(true);
        button->setFixedHeight(18);
        button->setProperty("tag", row);
        layout->addWidget(button, 0, Qt::AlignRight);
        // Captures the row number and not the item, because items are replaced by each test while
        // row numbers stay.
        connect(button, &QToolButton::clicked, this, [this, row] { SpBtnClick(row); });
        ListView1->setItemWidget(item, 2, holder);
    }
    button->setText(Q(r.button.caption));
    button->setFixedWidth(ListView1->columnWidth(2));
    button->setVisible(r.button.visible);
}

QToolButton* TGetEnvi::RowButton(int row) const {
    // The range is checked before the subtraction, which would otherwise give an index outside P.
    if (row < kFirstButtonRow || row > kLastButtonRow) return nullptr;
    return P[static_cast<std::size_t>(row - kFirstButtonRow)];
}

void TGetEnvi::freepbutton() {
    for (QToolButton*& button : P) {
        if (button == nullptr) continue;
        QWidget* holder = button->parentWidget();
        // Hidden at once, since deleteLater leaves the holder alive until control is back in an
        // event loop.
        holder->hide();
        holder->deleteLater();
        button = nullptr;
    }
}

void TGetEnvi::FillPage(QTreeWidget* list, const std::vector<InfoRow>& rows) {
    list->clear();
    for (const auto& row : rows) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, Q(row.caption));
        item->setText(1, Q(row.value));
        item->setToolTip(1, Q(row.value));
    }
}

// Clears the box first, so that it stays empty when no row is current, as after the list was
// emptied.
void TGetEnvi::ListView1Click() {
    Memo_msg->clear();
    QTreeWidgetItem* item = ListView1->currentItem();
    if (item == nullptr) return;
    ShowLines(presenter_->Explanation(ListView1->indexOfTopLevelItem(item)));
}

// The presenter updates its row before it returns, so ShowRow then picks up the new value, icon
// and button caption. The returned lines are either an explanation or commands to run.
void TGetEnvi::SpBtnClick(int row) {
    const auto lines = presenter_->PressButton(row);
    ShowRow(row);
    ShowLines(lines);
}

// Replaces the whole text of the box. Empty strings become blank lines: {"a", "", "b"} shows a gap
// between a and b.
void TGetEnvi::ShowLines(const std::vector<std::string>& lines) {
    Memo_msg->clear();
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += QLatin1Char('\n');
        text += Q(lines[i]);
    }
    Memo_msg->setPlainText(text);
}

}  // namespace kav::envcheck

#include "config/windows/mainwindow/main_form.h"

#include <algorithm>
#include <ctime>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

#include "common/menubutton/menu_button.h"
#include "config/api/library_environment.h"
#include "config/api/library_state.h"
#include "config/link/guard/link_messages.h"
#include "config/model/common/files.h"
#include "config/model/common/shared_tables.h"
#include "config/windows/pagetable/config_page_table.h"
#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"

namespace kav::cfgwin {
namespace {

constexpr int kItemHeight = 25;
constexpr int kTreeMinWidth = 270;
constexpr int kNodeRole = Qt::UserRole + 1;
constexpr const char* kWindowName = "fm_Main";
// A hidden page's own size policy, kept while the stack ignores its size.
constexpr const char* kOwnSizePolicy = "kavOwnSizePolicy";
constexpr int kPlayStatusDelayMs = 320;

using win::Tr;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// What the window's frame adds to its height. It is known once the window manager has framed the
// window; until then a title bar's height stands for it.
int FrameHeight(const QWidget& window) {
    const int known = window.frameGeometry().height() - window.height();
    return known > 0 ? known : window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
}

}  // namespace

Tfm_Main::Tfm_Main(api::LibraryState& state, win::Prompter& prompter, QWidget* parent)
    : QDialog(parent),
      state_(state),
      prompter_(prompter),
      presenter_(state, prompter),
      context_{state, *this} {
    setObjectName(kWindowName);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    tv_Main = new QTreeWidget(this);
    tv_Main->setHeaderHidden(true);
    tv_Main->setStyleSheet(QString("QTreeView::item { height: %1px; }").arg(kItemHeight));
    tv_Main->setMinimumWidth(kTreeMinWidth);

    lbl_ScreenCount = new QLabel(this);
    cbb_ScreenCount = new QComboBox(this);
    for (int i = 1; i <= 8; ++i)
        cbb_ScreenCount->addItem(QString::number(i));
    btn_ScreenCount = new QPushButton(this);
    mnbtn_ParsExportImport = new kav::common::MenuButton(this);
    auto* menu = new QMenu(mnbtn_ParsExportImport);
    mntm_Export = menu->addAction(QString());
    mntm_Import = menu->addAction(QString());
    mnbtn_ParsExportImport->setMenu(menu);
    btn_ReadBackScreen = new QPushButton(this);

    scrlbx_Main = new QScrollArea(this);
    scrlbx_Main->setWidgetResizable(true);
    pages_ = new QStackedWidget;
    scrlbx_Main->setWidget(pages_);
    notAvailable_ = new QLabel(pages_);
    static_cast<QLabel*>(notAvailable_)->setAlignment(Qt::AlignCenter);
    pages_->addWidget(notAvailable_);

    // The status line is a plain row rather than a status bar: a status bar keeps the height of one
    // line, so a long report (a driver chip the firmware does not support, a failed card) either widened
    // the window past the screen's edge or lost its second line. Here it wraps and the row grows.
    statusBar = new QWidget(this);
    stspnl_Status = new QLabel(statusBar);
    stspnl_Status->setWordWrap(true);
    prgrsbr_Progress = new QProgressBar(statusBar);
    prgrsbr_Progress->setRange(0, 100);
    prgrsbr_Progress->setMaximumWidth(220);
    prgrsbr_Progress->hide();
    auto* statusRow = new QHBoxLayout(statusBar);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->addWidget(stspnl_Status, 1);
    statusRow->addWidget(prgrsbr_Progress, 0, Qt::AlignTop);
    setSizeGripEnabled(true);
    tmr_OpenPlayStatus = new QTimer(this);
    tmr_OpenPlayStatus->setInterval(kPlayStatusDelayMs);
    tmr_OpenPlayStatus->setSingleShot(true);
    connect(tmr_OpenPlayStatus, &QTimer::timeout, this, [this] { tmr_OpenPlayStatusTimer(); });

    auto* left = new QVBoxLayout;
    left->addWidget(tv_Main, 1);
    auto* count = new QHBoxLayout;
    count->addWidget(lbl_ScreenCount);
    count->addWidget(cbb_ScreenCount, 1);
    count->addWidget(btn_ScreenCount);
    left->addLayout(count);
    left->addWidget(mnbtn_ParsExportImport);
    left->addWidget(btn_ReadBackScreen);
    mnbtn_ParsExportImport->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(scrlbx_Main, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(statusBar);
    resize(1100, 720);
    ownHeight_ = height();

    connect(
        tv_Main, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) { tv_MainChange(current, previous); });
    connect(btn_ScreenCount, &QPushButton::clicked, this, [this] { btn_ScreenCountClick(); });
    connect(mntm_Export, &QAction::triggered, this, [this] { mntm_ExportClick(); });
    connect(mntm_Import, &QAction::triggered, this, [this] { mntm_ImportClick(); });
    connect(btn_ReadBackScreen, &QPushButton::clicked, this, [this] { btn_ReadBackScreenClick(); });
    window_.Bind(link::WM_SEND_STATUS, [this](win::WParam kind, win::LParam id) {
        OnSendStatus(kind, id);
        return win::LResult{0};
    });
    TranslateForm();
}

Tfm_Main::~Tfm_Main() {
    // The pages go first: they may still refer to the window as their host.
    pageObjects_.clear();
    try {
        // A diagram closed just before the window: the host gets its screen output back now.
        if (tmr_OpenPlayStatus->isActive()) presenter_.HandBackScreenOutput();
        presenter_.Destroy();
    } catch (const std::exception& e) {
        spdlog::error("parameter-setting window: {}", e.what());
    }
}

void Tfm_Main::TranslateForm() {
    setWindowTitle(Tr("Parameters Setting"));
    lbl_ScreenCount->setText(Tr("Number of screens"));
    btn_ScreenCount->setText(Tr("OK"));
    mnbtn_ParsExportImport->setText(Tr("Save/Open parameters file"));
    mntm_Export->setText(Tr("Save parameters file"));
    mntm_Import->setText(Tr("Open parameters file"));
    btn_ReadBackScreen->setText(Tr("Readback screen Parameters"));
    static_cast<QLabel*>(notAvailable_)->setText(Tr("This page is not available"));
}

void Tfm_Main::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void Tfm_Main::FormShow() {
    // On a small screen the window opens no taller than the screen has room for; its pages scroll.
    if (const int room = AvailableInsideHeight(); height() > room) {
        resize(width(), room);
        ownHeight_ = height();
    }
    KeepFrameOnScreen();
    languageId_ = presenter_.Show(m_nLanguageID, QLocale::system().name().toStdString());
    if (const auto code = cfg::LanguageCode(languageId_)) win::SetTranslationLanguage(*code);
    setLayoutDirection(cfg::IsRightToLeft(languageId_) ? Qt::RightToLeft : Qt::LeftToRight);
    TranslateForm();
    InitTreeviewNodes();
    ApplyScreenCountEnabled();
    SetScreenCount(presenter_.ScreenCount());
}

void Tfm_Main::InitTreeviewNodes() {
    RefreshScreenNodes();
}

void Tfm_Main::RefreshScreenNodes() {
    nodes_ = presenter_.Tree();
    {
        const QSignalBlocker block(tv_Main);
        tv_Main->clear();
        std::vector<QTreeWidgetItem*> items;
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            const TMainNode& node = nodes_[i];
            QTreeWidgetItem* item = node.parent < 0
                                        ? new QTreeWidgetItem(tv_Main)
                                        : new QTreeWidgetItem(items[static_cast<std::size_t>(node.parent)]);
            item->setText(0, Q(node.caption));
            item->setData(0, kNodeRole, static_cast<int>(i));
            items.push_back(item);
        }
        tv_Main->expandAll();
    }
    // As wide as its longest caption with its indentation in the window's language, with room for the
    // scroll bar many screens need, so that no page's name is cut short; the window grows by what the
    // tree takes more, within the screen, so that the pages keep their room.
    const int captions = static_cast<const QAbstractItemView*>(tv_Main)->sizeHintForColumn(0) +
                         2 * tv_Main->frameWidth() +
                         tv_Main->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tv_Main);
    const int treeWidth = std::max(kTreeMinWidth, captions);
    const int grow = treeWidth - std::max(tv_Main->width(), tv_Main->minimumWidth());
    tv_Main->setMinimumWidth(treeWidth);
    if (grow > 0) {
        int wanted = width() + grow;
        if (const QScreen* shown = screen()) wanted = std::min(wanted, shown->availableGeometry().width());
        resize(std::max(wanted, width()), height());
    }
    SelectFirstNode();
}

void Tfm_Main::SelectFirstNode() {
    QTreeWidgetItem* first = tv_Main->topLevelItem(0);
    if (first == nullptr) return;
    if (tv_Main->currentItem() == first) {
        tv_MainChange(first, nullptr);
    } else {
        tv_Main->setCurrentItem(first);
    }
}

void Tfm_Main::SetScreenCountEnabled(bool enabled) {
    cbb_ScreenCount->setEnabled(enabled);
    lbl_ScreenCount->setEnabled(enabled);
    btn_ScreenCount->setEnabled(enabled);
}

void Tfm_Main::ApplyScreenCountEnabled() {
    if (const auto enabled = presenter_.CountEnabled()) SetScreenCountEnabled(*enabled);
}

void Tfm_Main::SetScreenCount(int count) {
    if (count >= 1 && count <= cbb_ScreenCount->count()) cbb_ScreenCount->setCurrentIndex(count - 1);
}

void Tfm_Main::ShowStatus(const std::string& text, int percent) {
    stspnl_Status->setText(Q(text));
    if (percent < 0) {
        prgrsbr_Progress->hide();
    } else {
        prgrsbr_Progress->setValue(percent);
        prgrsbr_Progress->show();
    }
    // A report of two lines takes a line from the page area: the window grows by it where it can.
    if (shownOnce_) FitHeightToShownPageSoon();
}

int Tfm_Main::AvailableInsideHeight() const {
    const QScreen* shown = screen();
    return shown != nullptr ? shown->availableGeometry().height() - FrameHeight(*this) : QWIDGETSIZE_MAX;
}

void Tfm_Main::KeepFrameOnScreen() {
    const QScreen* shown = screen();
    if (shown == nullptr) return;
    const QRect room = shown->availableGeometry();
    const int outside = height() + FrameHeight(*this);
    if (const QRect frame = frameGeometry(); frame.top() + outside > room.bottom() + 1)
        move(frame.left(), std::max(room.top(), room.bottom() + 1 - outside));
}

void Tfm_Main::FitHeightToShownPageSoon() {
    // The fields a page has just made are shown by the event loop; until then they take no room.
    QTimer::singleShot(0, this, [this] { FitHeightToShownPage(); });
}

void Tfm_Main::FitHeightToShownPage() {
    QWidget* page = ShownPage();
    if (page == nullptr || height() != ownHeight_ || isMaximized() || isFullScreen()) return;
    // The rows settled first, so that the box's height is the one the window shows.
    statusBar->layout()->activate();
    layout()->activate();
    // The height the box gives the pages when it needs no scroll bar.
    const QSize room = scrlbx_Main->maximumViewportSize();
    int need = pages_->minimumSizeHint().height();
    if (pages_->hasHeightForWidth()) need = std::max(need, pages_->heightForWidth(room.width()));
    const int wanted = std::min(height() + need - room.height(), AvailableInsideHeight());
    if (wanted <= height()) return;
    resize(width(), wanted);
    ownHeight_ = height();
    KeepFrameOnScreen();
}

const TMainNode* Tfm_Main::NodeOf(const QTreeWidgetItem* item) const {
    if (item == nullptr) return nullptr;
    const int index = item->data(0, kNodeRole).toInt();
    if (index < 0 || index >= static_cast<int>(nodes_.size())) return nullptr;
    return &nodes_[static_cast<std::size_t>(index)];
}

int Tfm_Main::GetScreenNo(const QTreeWidgetItem* item) const {
    const TMainNode* node = NodeOf(item);
    return node != nullptr ? node->screen : -1;
}

QWidget* Tfm_Main::ShownPage() const {
    return pages_->count() > 0 ? pages_->currentWidget() : nullptr;
}

TConfigPage* Tfm_Main::PageOf(TConfigPageKind kind) const {
    const auto it = pageObjects_.find(kind);
    return it != pageObjects_.end() ? it->second.get() : nullptr;
}

QWidget* Tfm_Main::PageWidget(TConfigPageKind kind, bool& created) {
    created = false;
    if (TConfigPage* page = PageOf(kind)) return page;
    const TConfigPageMaker maker = ConfigPageMakerOf(kind);
    if (maker == nullptr) return notAvailable_;
    std::unique_ptr<TConfigPage> page = maker(context_, pages_);
    if (!page) return notAvailable_;
    pages_->addWidget(page.get());
    created = true;
    TConfigPage* raw = page.get();
    pageObjects_[kind] = std::move(page);
    return raw;
}

void Tfm_Main::ShowPage(const TSelectAction& action) {
    bool created = false;
    QWidget* widget = PageWidget(action.page, created);
    if (auto* page = dynamic_cast<TConfigPage*>(widget)) {
        if (action.fillEveryTime) {
            page->InitFrameInfo(action.screen);
        } else if (created) {
            page->InitFrameInfo(-1);
        }
    }
    // The scroll box follows the shown page's size: the other pages' policies are set aside while they
    // are hidden, or the stack would keep the largest page's size and a smaller page would scroll, its
    // buttons below the box's edge.
    for (int i = 0; i < pages_->count(); ++i) {
        QWidget* each = pages_->widget(i);
        const QVariant own = each->property(kOwnSizePolicy);
        if (each == widget) {
            if (own.isValid()) each->setSizePolicy(own.value<QSizePolicy>());
        } else if (each->sizePolicy().horizontalPolicy() != QSizePolicy::Ignored) {
            each->setProperty(kOwnSizePolicy, QVariant::fromValue(each->sizePolicy()));
            each->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        }
    }
    pages_->setCurrentWidget(widget);
    pages_->updateGeometry();
    if (shownOnce_) FitHeightToShownPageSoon();
}

void Tfm_Main::tv_MainChange(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    const TMainNode* node = NodeOf(current);
    if (node == nullptr) return;
    if (previous != nullptr) {
        if (auto* shown = dynamic_cast<TConfigPage*>(ShownPage()); shown != nullptr && !shown->CanLeave()) {
            const QSignalBlocker block(tv_Main);
            tv_Main->setCurrentItem(previous);
            // A click selects its item after it made it current: the page's node is selected again
            // once the click is done, so that the tree shows the page that stays.
            const QPersistentModelIndex stay(tv_Main->currentIndex());
            QTimer::singleShot(0, this, [this, stay] {
                if (!stay.isValid()) return;
                const QSignalBlocker again(tv_Main);
                tv_Main->selectionModel()->setCurrentIndex(stay, QItemSelectionModel::ClearAndSelect);
            });
            return;
        }
    }
    const TSelectAction action = presenter_.Select(*node);
    switch (action.kind) {
        case TSelectAction::Kind::SelectFirstChild:
            if (current->childCount() > 0) tv_Main->setCurrentItem(current->child(0));
            break;
        case TSelectAction::Kind::Refuse:
            prompter_.Inform(action.message, win::_("Prompt"));
            SelectFirstNode();
            break;
        case TSelectAction::Kind::ShowPage:
            ShowPage(action);
            break;
    }
}

void Tfm_Main::btn_ScreenCountClick() {
    presenter_.SetScreenCount(cbb_ScreenCount->currentIndex() + 1);
    RefreshScreenNodes();
}

void Tfm_Main::mntm_ExportClick() {
    const QString title = Tr("Save parameters file");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const QString proposed =
        QDir(Q(cfg::GetDesktopFolder().string())).filePath(Q(ProposedArchiveName(local)));
    QString file = QFileDialog::getSaveFileName(this, title, proposed, Tr("Parameters file") + "(*.rsc)");
    if (file.isEmpty()) return;
    if (!file.endsWith(".rsc", Qt::CaseInsensitive)) file += ".rsc";
    presenter_.SaveParametersFile(file.toStdString());
}

void Tfm_Main::mntm_ImportClick() {
    if (!presenter_.ConfirmOpen()) return;
    const QString file = QFileDialog::getOpenFileName(this, Tr("Open parameters file"), QString(),
                                                      Tr("Parameters file") + "(*.rsc)");
    if (file.isNull()) return;
    if (presenter_.OpenParametersFile(file.toStdString()) != TOpenResult::Opened) return;
    RefreshScreenNodes();
    ApplyScreenCountEnabled();
    SetScreenCount(presenter_.ScreenCount());
    if (TConfigPage* page = PageOf(TConfigPageKind::SendDevice)) page->InitFrameInfo(-1);
}

void Tfm_Main::btn_ReadBackScreenClick() {
    presenter_.ReadBack(window_.handle());
}

void Tfm_Main::ApplyColour(TMainStatusColor colour) {
    switch (colour) {
        case TMainStatusColor::Blue:
            stspnl_Status->setStyleSheet("color: blue");
            break;
        case TMainStatusColor::Red:
            stspnl_Status->setStyleSheet("color: red");
            break;
        case TMainStatusColor::Black:
            stspnl_Status->setStyleSheet("color: black");
            break;
        case TMainStatusColor::Keep:
            break;
    }
}

void Tfm_Main::OnSendStatus(win::WParam kind, win::LParam id) {
    const std::optional<link::TStatusReport> report = state_.guard->PeekReport(id);
    // The send-device page sees every report first.
    TConfigPage* sendDevice = PageOf(TConfigPageKind::SendDevice);
    if (sendDevice != nullptr) sendDevice->OnSendStatus(id);
    if (!report) return;
    const TStatusOutcome outcome = presenter_.OnStatus(*report, kind);
    ApplyColour(outcome.colour);
    if (outcome.refillDisplayPage) {
        const TMainNode* node = NodeOf(tv_Main->currentItem());
        if (node != nullptr && node->kind == TMainNodeKind::DisplayParameters &&
            RxcPagesAvailable(*state_.tx))
            ShowPage(presenter_.Select(*node));
    }
    ShowStatus(outcome.text, outcome.percent);
    if (outcome.readBackImported) {
        RefreshScreenNodes();
        SetScreenCount(presenter_.ScreenCount());
        if (TConfigPage* page = PageOf(TConfigPageKind::SendDevice)) page->InitFrameInfo(-1);
    }
    // Then the page the report is for, and the page shown (its own requests report here too).
    TConfigPage* target = outcome.forwardTo ? PageOf(*outcome.forwardTo) : nullptr;
    if (target != nullptr && target != sendDevice) target->OnSendStatus(id);
    auto* shown = dynamic_cast<TConfigPage*>(ShownPage());
    if (shown != nullptr && shown != sendDevice && shown != target) shown->OnSendStatus(id);
    // A report no page took is dropped here.
    state_.guard->TakeReport(id);
    if (outcome.close) close();
}

void Tfm_Main::OnPageRequestFinished() {
    // The operator asked to close while the page's request ran.
    if (presenter_.CloseState()) close();
}

void Tfm_Main::PreviewWindowClosed() {
    tmr_OpenPlayStatus->stop();
    tmr_OpenPlayStatus->start();
}

void Tfm_Main::tmr_OpenPlayStatusTimer() {
    tmr_OpenPlayStatus->stop();
    presenter_.HandBackScreenOutput();
}

void Tfm_Main::keyPressEvent(QKeyEvent* event) {
    // Return in a page's field only ends the entry. A dialog would press its default button, which is
    // the screen count's OK or the button clicked last: the tree rebuilt, a search or a send started.
    // A focused button still takes Return itself before it gets here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tfm_Main::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}

void Tfm_Main::reject() {
    if (auto* shown = dynamic_cast<TConfigPage*>(ShownPage()); shown != nullptr && !shown->CanLeave()) return;
    if (presenter_.CloseQuery(window_.handle()) == TCloseAnswer::Refuse) return;
    QDialog::reject();
}

bool ConfigWindowOpen() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == kWindowName && dynamic_cast<Tfm_Main*>(widget) != nullptr) return true;
    }
    return false;
}

void ShowConfigWindow(api::LibraryState& state, int languageId) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        spdlog::warn("configuration window: the host runs no widget application");
        return;
    }
    if (ConfigWindowOpen()) return;
    api::NoUserPrompter silent;
    win::Prompter& prompter = state.environment.prompter ? *state.environment.prompter : silent;
    Tfm_Main window(state, prompter);
    window.m_nLanguageID = languageId;
    window.exec();
}

}  // namespace kav::cfgwin

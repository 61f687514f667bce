#include "player/editors/programframe/program_frame_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/win/gettext.h"
#include "player/editors/framebase/texture/texture_picker.h"
#include "player/editors/framebase/texture/texture_picker_form.h"
#include "player/editors/framebase/wheel_scrolls_frame.h"

namespace kav::editors::programframe {

using kav::editors::framebase::TextureOpener;
using kav::editors::framebase::TexturePicker;
using kav::editors::framebase::TextureSet;
using kav::editors::framebase::Tfrm_Res;

namespace {

using kav::win::N_;

QString T(const std::string& text) {
    return QString::fromStdString(kav::win::_(text.c_str()));
}

QColor FromBgr(int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int32_t ToBgr(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

void Paint(QPushButton* button, int32_t bgr) {
    button->setStyleSheet(QStringLiteral("background-color: %1;").arg(FromBgr(bgr).name()));
}

constexpr const char* kPlayModes[] = {"Fixed length", "Fixed area", "Play through"};
constexpr const char* kBackModes[] = {"Static texture", "Animated texture", "Gradient", "Picture",
                                      "Single colour"};
constexpr const char* kFits[] = {"Stretch", "Keep aspect", "Cut"};
constexpr const char* kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

void FillCombo(QComboBox* combo, std::initializer_list<const char*> items) {
    const int at = combo->currentIndex();
    combo->clear();
    for (const char* item : items)
        combo->addItem(T(item));
    combo->setCurrentIndex(at);
}

ProgramFrameDialogs WithDefaults(ProgramFrameDialogs d) {
    if (!d.chooseMusic) {
        d.chooseMusic = [](QWidget* owner) {
            std::vector<std::string> files;
            for (const QString& f : QFileDialog::getOpenFileNames(
                     owner, T("Background music"), QString(),
                     T("Music files") + QStringLiteral(" (*.mp3 *.wav *.wma *.ogg *.flac *.aac *.m4a)")))
                files.push_back(f.toStdString());
            return files;
        };
    }
    if (!d.choosePicture) {
        d.choosePicture = [](QWidget* owner) {
            return QFileDialog::getOpenFileName(owner, T("Background picture"), QString(),
                                                T("Pictures") + QStringLiteral(" (*.bmp *.jpg *.jpeg)"))
                .toStdString();
        };
    }
    if (!d.chooseColour) {
        d.chooseColour = [](QWidget* owner, int32_t bgr) {
            const QColor colour = QColorDialog::getColor(FromBgr(bgr), owner);
            return colour.isValid() ? ToBgr(colour) : -1;
        };
    }
    return d;
}

}  // namespace

TFramPlay::TFramPlay(ProgramFrameHost host, ProgramFrameDialogs dialogs, QWidget* parent)
    : QWidget(parent), frame_(std::move(host)), dialogs_(WithDefaults(std::move(dialogs))) {
    setObjectName("TFramPlay");
    Build();
    Connect();
    ShowView();
}

void TFramPlay::Build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);

    auto caption = [this](QWidget* widget, const char* text) { return captions_.Add(widget, text); };
    auto label = [&](const char* text, QWidget* owner) { return caption(new QLabel(T(text), owner), text); };
    auto group = [&](const char* text) {
        auto* box = new QGroupBox(T(text), body);
        caption(box, text);
        layout->addWidget(box);
        return box;
    };
    auto spin = [](QWidget* owner, const char* name, int low, int high) {
        auto* s = new QSpinBox(owner);
        s->setObjectName(name);
        s->setRange(low, high);
        s->setKeyboardTracking(false);
        return s;
    };

    lblName = new QLabel(body);
    lblName->setObjectName("lblName");
    QFont bold = lblName->font();
    bold.setBold(true);
    lblName->setFont(bold);
    layout->addWidget(lblName);

    // Play length.
    QGroupBox* play = group(N_("Play mode"));
    auto* playForm = new QFormLayout(play);
    cbPlayMode = new QComboBox(play);
    cbPlayMode->setObjectName("cbPlayMode");
    for (const char* item : kPlayModes)
        cbPlayMode->addItem(T(item));
    playForm->addRow(label(N_("Mode"), play), cbPlayMode);
    spPlayTime = spin(play, "spPlayTime", kMinPlayTime, kMaxPlayTime);
    playForm->addRow(label(N_("Play time (seconds)"), play), spPlayTime);
    spPlayTimes = spin(play, "spPlayTimes", 1, kMaxPasses);
    playForm->addRow(label(N_("Play times"), play), spPlayTimes);
    cbPlayArea = new QComboBox(play);
    cbPlayArea->setObjectName("cbPlayArea");
    playForm->addRow(label(N_("Area"), play), cbPlayArea);
    spAreaTimes = spin(play, "spAreaTimes", 1, kMaxPasses);
    playForm->addRow(label(N_("Area passes"), play), spAreaTimes);

    // Schedule.
    QGroupBox* schedule = group(N_("Schedule"));
    auto* scheduleForm = new QFormLayout(schedule);
    chkDate = new QCheckBox(T("Date range"), schedule);
    chkDate->setObjectName("chkDate");
    caption(chkDate, "Date range");
    dtStart = new QDateEdit(schedule);
    dtStart->setObjectName("dtStart");
    dtEnd = new QDateEdit(schedule);
    dtEnd->setObjectName("dtEnd");
    for (QDateEdit* edit : {dtStart, dtEnd}) {
        edit->setCalendarPopup(true);
        // Under a right-to-left layout Qt lays a date edit's sections out in reverse (18-12-2026);
        // dates and times read left to right in every language. Set before the format is parsed.
        edit->setLayoutDirection(Qt::LeftToRight);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    auto* dates = new QHBoxLayout;
    dates->addWidget(dtStart);
    dates->addWidget(label(N_("to"), schedule));
    dates->addWidget(dtEnd);
    scheduleForm->addRow(chkDate, dates);
    chkTime = new QCheckBox(T("Time range"), schedule);
    chkTime->setObjectName("chkTime");
    caption(chkTime, "Time range");
    tmStart = new QTimeEdit(schedule);
    tmStart->setObjectName("tmStart");
    tmEnd = new QTimeEdit(schedule);
    tmEnd->setObjectName("tmEnd");
    for (QTimeEdit* edit : {tmStart, tmEnd}) {
        edit->setLayoutDirection(Qt::LeftToRight);  // 10:01:36, never 36:01:10
        edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    }
    auto* times = new QHBoxLayout;
    times->addWidget(tmStart);
    times->addWidget(label(N_("to"), schedule));
    times->addWidget(tmEnd);
    scheduleForm->addRow(chkTime, times);
    chkWeek = new QCheckBox(T("Weekdays"), schedule);
    chkWeek->setObjectName("chkWeek");
    caption(chkWeek, "Weekdays");
    auto* days = new QHBoxLayout;
    for (size_t d = 0; d < chkDays.size(); ++d) {
        chkDays[d] = new QCheckBox(T(kDays[d]), schedule);
        chkDays[d]->setObjectName(QStringLiteral("chkDay%1").arg(d + 1));
        caption(chkDays[d], kDays[d]);
        days->addWidget(chkDays[d]);
    }
    scheduleForm->addRow(chkWeek, days);
    lblScheduleFault = new QLabel(schedule);
    lblScheduleFault->setObjectName("lblScheduleFault");
    lblScheduleFault->setStyleSheet(QStringLiteral("color: red;"));
    scheduleForm->addRow(lblScheduleFault);

    // Background.
    QGroupBox* back = group(N_("Background"));
    auto* backForm = new QFormLayout(back);
    chkBackground = new QCheckBox(T("Own background"), back);
    chkBackground->setObjectName("chkBackground");
    caption(chkBackground, "Own background");
    backForm->addRow(chkBackground);
    cbBackMode = new QComboBox(back);
    cbBackMode->setObjectName("cbBackMode");
    for (const char* item : kBackModes)
        cbBackMode->addItem(T(item));
    backForm->addRow(label(N_("Kind"), back), cbBackMode);
    backPages = new QStackedWidget(back);
    backPages->setObjectName("backPages");
    auto page = [&]() {
        auto* w = new QWidget(backPages);
        backPages->addWidget(w);
        auto* f = new QFormLayout(w);
        f->setContentsMargins(0, 0, 0, 0);
        return std::pair{w, f};
    };
    auto textureButton = [](QWidget* owner, const char* name) {
        auto* b = new QPushButton(owner);
        b->setObjectName(name);
        b->setIconSize(QSize(32, 32));
        return b;
    };
    {
        auto [w, f] = page();
        btnStaticTexture = textureButton(w, "btnStaticTexture");
        f->addRow(label(N_("Texture"), w), btnStaticTexture);
    }
    {
        auto [w, f] = page();
        btnAnimatedTexture = textureButton(w, "btnAnimatedTexture");
        f->addRow(label(N_("Texture"), w), btnAnimatedTexture);
    }
    {
        auto [w, f] = page();
        btnGradientStyle = textureButton(w, "btnGradientStyle");
        f->addRow(label(N_("Gradient style"), w), btnGradientStyle);
        auto* colours = new QHBoxLayout;
        for (size_t i = 0; i < btnGradient.size(); ++i) {
            btnGradient[i] = new QPushButton(w);
            btnGradient[i]->setObjectName(QStringLiteral("btnGradient%1").arg(i));
            btnGradient[i]->setFixedWidth(24);
            colours->addWidget(btnGradient[i]);
        }
        colours->addStretch(1);
        f->addRow(label(N_("Colours"), w), colours);
    }
    {
        auto [w, f] = page();
        edtPicture = new QLineEdit(w);
        edtPicture->setObjectName("edtPicture");
        edtPicture->setReadOnly(true);
        btnPicture = new QPushButton(QStringLiteral("..."), w);
        btnPicture->setObjectName("btnPicture");
        btnPicture->setFixedWidth(32);
        auto* row = new QHBoxLayout;
        row->addWidget(edtPicture, 1);
        row->addWidget(btnPicture);
        f->addRow(label(N_("Picture"), w), row);
        cbPictureFit = new QComboBox(w);
        cbPictureFit->setObjectName("cbPictureFit");
        for (const char* item : kFits)
            cbPictureFit->addItem(T(item));
        f->addRow(label(N_("Fit"), w), cbPictureFit);
    }
    {
        auto [w, f] = page();
        btnColour = new QPushButton(w);
        btnColour->setObjectName("btnColour");
        btnColour->setFixedWidth(48);
        f->addRow(label(N_("Colour"), w), btnColour);
    }
    backForm->addRow(backPages);

    // Background music.
    QGroupBox* music = group(N_("Background music"));
    auto* musicLayout = new QVBoxLayout(music);
    lstMusic = new QListWidget(music);
    lstMusic->setObjectName("lstMusic");
    lstMusic->setMinimumHeight(80);
    musicLayout->addWidget(lstMusic);
    auto* buttons = new QHBoxLayout;
    auto button = [&](QPushButton*& into, const char* name, const char* text) {
        into = new QPushButton(T(text), music);
        into->setObjectName(name);
        caption(into, text);
        buttons->addWidget(into);
    };
    button(btnMusicAdd, "btnMusicAdd", N_("Add"));
    button(btnMusicDelete, "btnMusicDelete", N_("Delete"));
    button(btnMusicUp, "btnMusicUp", N_("Up"));
    button(btnMusicDown, "btnMusicDown", N_("Down"));
    buttons->addStretch(1);
    musicLayout->addLayout(buttons);
    auto* volume = new QHBoxLayout;
    volume->addWidget(label(N_("Volume (%)"), music));
    spMusicVolume = spin(music, "spMusicVolume", 0, kMusicVolumeMax);
    volume->addWidget(spMusicVolume);
    volume->addStretch(1);
    musicLayout->addLayout(volume);

    layout->addStretch(1);
    kav::editors::framebase::LeaveWheelToScrolling(body);
}

void TFramPlay::Connect() {
    auto guarded = [this](auto&& action) {
        return [this, action](auto&&... args) {
            if (filling_) return;
            action(args...);
            ShowView();
        };
    };
    connect(cbPlayMode, &QComboBox::currentIndexChanged, this,
            guarded([this](int i) { frame_.SetPlayMode(i); }));
    connect(spPlayTime, &QSpinBox::valueChanged, this, guarded([this](int v) { frame_.SetPlayTime(v); }));
    connect(spPlayTimes, &QSpinBox::valueChanged, this, guarded([this](int v) { frame_.SetPlayTimes(v); }));
    connect(cbPlayArea, &QComboBox::currentIndexChanged, this,
            guarded([this](int i) { frame_.SetPlayArea(i - 1); }));  // item 0: none
    connect(spAreaTimes, &QSpinBox::valueChanged, this, guarded([this](int v) { frame_.SetAreaTimes(v); }));

    connect(chkDate, &QCheckBox::toggled, this, [this] { DateChanged(); });
    connect(dtStart, &QDateEdit::dateChanged, this, [this] { DateChanged(); });
    connect(dtEnd, &QDateEdit::dateChanged, this, [this] { DateChanged(); });
    connect(chkTime, &QCheckBox::toggled, this, [this] { TimeChanged(); });
    connect(tmStart, &QTimeEdit::timeChanged, this, [this] { TimeChanged(); });
    connect(tmEnd, &QTimeEdit::timeChanged, this, [this] { TimeChanged(); });
    connect(chkWeek, &QCheckBox::toggled, this, guarded([this](bool on) { frame_.SetWeekPeriod(on); }));
    for (size_t d = 0; d < chkDays.size(); ++d)
        connect(chkDays[d], &QCheckBox::toggled, this,
                guarded([this, d](bool on) { frame_.SetWeekday(static_cast<int>(d) + 1, on); }));

    connect(chkBackground, &QCheckBox::toggled, this, guarded([this](bool on) { frame_.SetBackground(on); }));
    connect(cbBackMode, &QComboBox::currentIndexChanged, this,
            guarded([this](int i) { frame_.SetBackMode(i); }));
    connect(btnStaticTexture, &QPushButton::clicked, this, [this] { OpenTexturePicker(TextureSet::Static); });
    connect(btnAnimatedTexture, &QPushButton::clicked, this,
            [this] { OpenTexturePicker(TextureSet::Animated); });
    connect(btnGradientStyle, &QPushButton::clicked, this,
            [this] { OpenTexturePicker(TextureSet::Gradient); });
    for (size_t i = 0; i < btnGradient.size(); ++i) {
        connect(btnGradient[i], &QPushButton::clicked, this, guarded([this, i](bool) {
                    const int32_t bgr = dialogs_.chooseColour(this, frame_.View().gradient[i]);
                    if (bgr >= 0) frame_.SetGradientColour(static_cast<int>(i), bgr);
                }));
    }
    connect(btnPicture, &QPushButton::clicked, this, guarded([this](bool) {
                const std::string file = dialogs_.choosePicture(this);
                if (!file.empty()) frame_.SetPicture(file);
            }));
    connect(cbPictureFit, &QComboBox::currentIndexChanged, this,
            guarded([this](int i) { frame_.SetPictureFit(i); }));
    connect(btnColour, &QPushButton::clicked, this, guarded([this](bool) {
                const int32_t bgr = dialogs_.chooseColour(this, frame_.View().singleColour);
                if (bgr >= 0) frame_.SetSingleColour(bgr);
            }));

    connect(btnMusicAdd, &QPushButton::clicked, this,
            guarded([this](bool) { frame_.AddMusic(dialogs_.chooseMusic(this)); }));
    connect(btnMusicDelete, &QPushButton::clicked, this,
            guarded([this](bool) { frame_.RemoveMusic(lstMusic->currentRow()); }));
    connect(btnMusicUp, &QPushButton::clicked, this, [this] {
        const int to = frame_.MoveMusic(lstMusic->currentRow(), -1);
        ShowView();
        lstMusic->setCurrentRow(to);
    });
    connect(btnMusicDown, &QPushButton::clicked, this, [this] {
        const int to = frame_.MoveMusic(lstMusic->currentRow(), 1);
        ShowView();
        lstMusic->setCurrentRow(to);
    });
    connect(spMusicVolume, &QSpinBox::valueChanged, this,
            guarded([this](int v) { frame_.SetMusicVolume(v); }));
}

void TFramPlay::addcontent(kav::model::TPlayD3DBillList* program) {
    frame_.addcontent(program);
    lblScheduleFault->clear();
    ShowView();
}

void TFramPlay::DateChanged() {
    if (filling_) return;
    const bool ok = frame_.SetDatePeriod(chkDate->isChecked(), dtStart->date(), dtEnd->date());
    lblScheduleFault->setText(ok ? QString() : T("The end lies before the start"));
    if (ok) ShowView();
}

void TFramPlay::TimeChanged() {
    if (filling_) return;
    const bool ok = frame_.SetTimePeriod(chkTime->isChecked(), tmStart->time(), tmEnd->time());
    lblScheduleFault->setText(ok ? QString() : T("The end lies before the start"));
    if (ok) ShowView();
}

void TFramPlay::ShowView() {
    const ProgramFrameView& v = frame_.View();
    filling_ = true;
    setEnabled(v.bound);
    lblName->setText(QString::fromStdString(v.name));
    cbPlayMode->setCurrentIndex(v.playMode);
    spPlayTime->setValue(v.playTime);
    spPlayTimes->setValue(v.playTimes);
    cbPlayArea->clear();
    cbPlayArea->addItem(T("None"));
    for (const std::string& name : v.areaNames)
        cbPlayArea->addItem(QString::fromStdString(name));
    cbPlayArea->setCurrentIndex(v.playArea + 1);
    spAreaTimes->setValue(v.areaTimes);
    // Only what the chosen mode uses can be edited.
    spPlayTime->setEnabled(v.playMode == 0);
    cbPlayArea->setEnabled(v.playMode == 1);
    spAreaTimes->setEnabled(v.playMode == 1);

    chkDate->setChecked(v.datePeriod);
    if (v.startDate.isValid()) dtStart->setDate(v.startDate);
    if (v.endDate.isValid()) dtEnd->setDate(v.endDate);
    dtStart->setEnabled(v.datePeriod);
    dtEnd->setEnabled(v.datePeriod);
    chkTime->setChecked(v.timePeriod);
    if (v.startTime.isValid()) tmStart->setTime(v.startTime);
    if (v.endTime.isValid()) tmEnd->setTime(v.endTime);
    tmStart->setEnabled(v.timePeriod);
    tmEnd->setEnabled(v.timePeriod);
    chkWeek->setChecked(v.weekPeriod);
    for (size_t d = 0; d < chkDays.size(); ++d) {
        chkDays[d]->setChecked((v.weekMask & WeekdayBit(static_cast<int>(d) + 1)) != 0);
        chkDays[d]->setEnabled(v.weekPeriod);
    }

    chkBackground->setChecked(v.background);
    cbBackMode->setCurrentIndex(v.backMode);
    cbBackMode->setEnabled(v.background);
    backPages->setCurrentIndex(std::clamp(v.backMode, 0, backPages->count() - 1));
    backPages->setEnabled(v.background);
    ShowTextureChoice(TextureSet::Static, btnStaticTexture, v.staticTexture - 1);
    ShowTextureChoice(TextureSet::Animated, btnAnimatedTexture, v.animatedTexture - 1);
    ShowTextureChoice(TextureSet::Gradient, btnGradientStyle, v.gradientStyle);
    for (size_t i = 0; i < btnGradient.size(); ++i)
        Paint(btnGradient[i], v.gradient[i]);
    edtPicture->setText(QString::fromStdString(v.picture));
    cbPictureFit->setCurrentIndex(v.pictureFit);
    Paint(btnColour, v.singleColour);

    const int row = lstMusic->currentRow();
    lstMusic->clear();
    for (const std::string& file : v.music)
        lstMusic->addItem(QString::fromStdString(file));
    lstMusic->setCurrentRow(std::min(row, lstMusic->count() - 1));
    spMusicVolume->setValue(v.musicVolume);
    filling_ = false;
}

void TFramPlay::OpenTexturePicker(TextureSet set) {
    if (!frame_.Program() || picker_) return;
    const ProgramFrameView& v = frame_.View();
    picker_ = new Tfrm_Res(this);
    TexturePicker& picker = picker_->picker();
    picker.frameid = TextureOpener::Program;
    picker.bkcustom_mode = set;
    picker.bkcustom_index = set == TextureSet::Static     ? v.staticTexture - 1
                            : set == TextureSet::Animated ? v.animatedTexture - 1
                                                          : v.gradientStyle;
    picker.colours = v.gradient;
    // The choice goes into the page, which redraws its background on the canvas; the buttons follow.
    picker.store = [this](TextureSet chosen, int32_t value) {
        switch (chosen) {
            case TextureSet::Static:
                frame_.SetStaticTexture(value);
                break;
            case TextureSet::Animated:
                frame_.SetAnimatedTexture(value);
                break;
            case TextureSet::Gradient:
                frame_.SetGradientStyle(value);
                break;
        }
    };
    picker.backgroundpic = [this] { ShowView(); };
    picker_->PopupAtMouse();
}

void TFramPlay::ShowTextureChoice(TextureSet set, QPushButton* button, int32_t entry) {
    TexturePicker picker;
    picker.bkcustom_mode = set;
    picker.colours = frame_.View().gradient;
    const bool known = entry >= 0 && entry < picker.Count();
    button->setText(known ? picker.Caption(entry, [](const char* text) { return T(text); }) : QString());
    button->setIcon(known ? QIcon(QPixmap::fromImage(TexturePicker::Thumbnail(
                                picker.Picture(entry), palette().color(QPalette::Button))))
                          : QIcon());
}

void TFramPlay::Retranslate() {
    captions_.Retranslate();
    filling_ = true;
    FillCombo(cbPlayMode, {kPlayModes[0], kPlayModes[1], kPlayModes[2]});
    FillCombo(cbBackMode, {kBackModes[0], kBackModes[1], kBackModes[2], kBackModes[3], kBackModes[4]});
    FillCombo(cbPictureFit, {kFits[0], kFits[1], kFits[2]});
    filling_ = false;
    ShowView();
}

}  // namespace kav::editors::programframe

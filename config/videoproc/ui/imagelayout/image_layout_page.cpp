/*
 * Shows the layout and source settings of four images on two pages that share one presenter. The
 * constructors build the widgets and connect them; a user action calls the presenter and then the
 * changed_ callback, if one is set. The handlers do not refresh the page themselves: ShowView
 * copies the presenter's view into the widgets and has to be called after the view changes. While
 * it fills the layout page, signals are blocked so that displayed values do not come back as
 * edits.
 */
#include "config/videoproc/ui/imagelayout/image_layout_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "platform/win/gettext.h"

namespace kav::vp {
namespace {

// Translates at the moment of the call, so texts set in ShowView follow a change of language at
// the next refresh.
QString T(const char* key) {
    return QString::fromStdString(win::_(key));
}

// Images count from 0 in the code and from 1 on screen: index 0 is titled "Image 1".
QString ImageTitle(int image) {
    return T("Image") + " " + QString::number(image + 1);
}

// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression. Lookups such as findChild depend on these names.
template <typename W>
W* Named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// The position in this array is the edit's index, cast to TQIVImageEdit when a value changes. The
// letters also end the object names, so reordering or renaming them affects both.
constexpr std::array<const char*, kQIVImageEditCount> kEditLabels = {"X", "Y", "W", "H"};

// Fills a list with translated items unless it already holds them, and selects `item`.
void ShowItems(QComboBox* list, const std::vector<std::string>& items, int item, bool enabled) {
    // Clearing, filling and selecting would otherwise signal index changes that the user did not
    // make.
    const QSignalBlocker block(list);
    QStringList texts;
    for (const std::string& text : items)
        texts << QString::fromStdString(text);
    QStringList shown;
    for (int k = 0; k < list->count(); ++k)
        shown << list->itemText(k);
    // Comparing first avoids rebuilding the list at every refresh; a change of language gives
    // different texts and so refills it.
    if (shown != texts) {
        list->clear();
        list->addItems(texts);
    }
    // Set after the filling, since clearing drops the selection. An index of -1 leaves the list
    // with nothing selected.
    list->setCurrentIndex(item);
    list->setEnabled(enabled);
}

template <std::size_t N>
std::vector<std::string> Translated(const std::array<const char*, N>& items) {
    std::vector<std::string> out;
    for (const char* item : items)
        out.push_back(win::_(item));
    return out;
}
// Source buttons in rows of four, so that their names fit.
constexpr std::size_t kSourcesPerRow = 4;

}  // namespace

TQIVImageLayoutPage::TQIVImageLayoutPage(TQIVImageLayoutPresenter& presenter, std::function<void()> changed,
                                         QWidget* parent)
    : QWidget(parent), presenter_(presenter), changed_(std::move(changed)) {
    setObjectName(QStringLiteral("rztbsht_Layout"));
    auto* root = new QVBoxLayout(this);
    // The four images scroll when the page is short; the edits keep their height.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(scroll);
    auto* images = new QVBoxLayout(inner);
    scroll->setWidget(inner);
    // The stretch factor gives the scroll area all the spare height, while the buttons added to
    // root later stay below it and do not scroll away.
    root->addWidget(scroll, 1);
    for (int image = 0; image < 4; ++image) {
        const auto i = static_cast<std::size_t>(image);
        auto* group = imageGroups[i] =
            Named(new QGroupBox(inner), QStringLiteral("grp_Layout_Win%1").arg(image + 1));
        auto* grid = new QGridLayout(group);
        for (std::size_t e = 0; e < kQIVImageEditCount; ++e) {
            auto* label = new QLabel(QString::fromLatin1(kEditLabels[e]), group);
            auto* edit = edits[i][e] =
                Named(new QSpinBox(group), QStringLiteral("RzSpinEditEx_Win%1_%2")
                                               .arg(image + 1)
                                               .arg(QString::fromLatin1(kEditLabels[e])));
            // Typing reports a value only on Enter or when the edit loses the focus. With tracking
            // on, entering 1920 would also pass 1, 19 and 192 to the presenter.
            edit->setKeyboardTracking(false);
            // A value beyond the range is taken as the nearest one the image may have.
            edit->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
            edit->setMinimumWidth(72);
            grid->addWidget(label, static_cast<int>(e), 0);
            grid->addWidget(edit, static_cast<int>(e), 1);
            // The image and edit index are captured by value because the loop variables are gone
            // when the signal arrives. The filling_ test is a second barrier behind the signal
            // blocker in ShowView.
            connect(edit, &QSpinBox::valueChanged, this, [this, image, e](int value) {
                if (filling_) return;
                presenter_.EditChanged(image, static_cast<TQIVImageEdit>(e), value);
                if (changed_) changed_();
            });
        }
        auto* send = sendButtons[i] =
            Named(new QPushButton(group), QStringLiteral("rztb_Win%1_Send").arg(image + 1));
        // Row 4 follows the edits in rows 0 to 3 and spans the label and edit columns.
        grid->addWidget(send, 4, 0, 1, 2);
        connect(send, &QPushButton::clicked, this, [this, image] {
            presenter_.SendImage(image);
            if (changed_) changed_();
        });
        // Status, output, static frame and hot spare; image 1 is always open.
        const QString n = QString::number(image + 1);
        statusLabels[i] = new QLabel(group);
        openText[i] = new QLabel(group);
        // Object names are case sensitive: the list of image 4 ends in a small "status", the
        // others in "Status". A lookup by name has to use exactly this spelling.
        statusLists[i] =
            Named(new QComboBox(group), image == 3 ? QStringLiteral("cbb_layout_Win4_status")
                                                   : QStringLiteral("cbb_layout_Win%1_Status").arg(n));
        outputLabels[i] = new QLabel(group);
        outputLists[i] = Named(new QComboBox(group), QStringLiteral("cbb_layout_Win%1_Output").arg(n));
        staticLabels[i] = new QLabel(group);
        staticLists[i] = Named(new QComboBox(group), QStringLiteral("cbb_layout_Win%1_Static").arg(n));
        hotSpareLabels[i] = new QLabel(group);
        hotSpareLists[i] = Named(new QComboBox(group), QStringLiteral("cbb_layout_Win%1_HotSpare").arg(n));
        grid->addWidget(statusLabels[i], 5, 0);
        // Both widgets are created for every image, so ShowView can fill the arrays without
        // testing for null; only one of them gets the grid cell.
        grid->addWidget(image == 0 ? static_cast<QWidget*>(openText[i]) : statusLists[i], 5, 1);
        grid->addWidget(outputLabels[i], 6, 0);
        grid->addWidget(outputLists[i], 6, 1);
        grid->addWidget(staticLabels[i], 7, 0);
        grid->addWidget(staticLists[i], 7, 1);
        grid->addWidget(hotSpareLabels[i], 8, 0);
        grid->addWidget(hotSpareLists[i], 8, 1);
        // The widget left out of the grid is still a child of the group and would appear in its
        // corner unless hidden.
        if (image == 0) statusLists[i]->hide();
        if (image != 0) openText[i]->hide();
        // The activated signal comes from a user's choice and not from setCurrentIndex, so
        // refreshing a list does not call the handler. It also fires when the item already
        // selected is picked again.
        const auto chosen = [this](QComboBox* list, auto handler) {
            connect(list, &QComboBox::activated, this, [this, handler](int item) {
                handler(item);
                if (changed_) changed_();
            });
        };
        chosen(statusLists[i], [this, image](int item) { presenter_.ChooseStatus(image, item); });
        chosen(outputLists[i], [this, image](int item) { presenter_.ChooseOutput(image, item); });
        chosen(staticLists[i], [this, image](int item) { presenter_.ChooseStatic(image, item); });
        chosen(hotSpareLists[i], [this, image](int item) { presenter_.ChooseHotSpare(image, item); });
        // The overlay group is a child of image 2's group, so it can be seen only while that image
        // is shown, whatever its own visibility.
        if (image == 1) {
            // Protocol 0: the graphic overlay carried by image 2.
            grp_Graphic = Named(new QGroupBox(group), QStringLiteral("rzgrpbx_layout_Win2_Graphic"));
            auto* overlay = new QGridLayout(grp_Graphic);
            graphicSwitchLabel = new QLabel(grp_Graphic);
            cbb_Graphic_Switch =
                Named(new QComboBox(grp_Graphic), QStringLiteral("cbb_layout_Win2_Graphic_Switch"));
            graphicBackLabel = new QLabel(grp_Graphic);
            cbb_Graphic_BackColor =
                Named(new QComboBox(grp_Graphic), QStringLiteral("cbb_layout_Win2_Graphic_BackColor"));
            overlay->addWidget(graphicSwitchLabel, 0, 0);
            overlay->addWidget(cbb_Graphic_Switch, 0, 1);
            overlay->addWidget(graphicBackLabel, 1, 0);
            overlay->addWidget(cbb_Graphic_BackColor, 1, 1);
            grid->addWidget(grp_Graphic, 9, 0, 1, 2);
            chosen(cbb_Graphic_Switch, [this](int item) { presenter_.ChooseGraphicSwitch(item); });
            chosen(cbb_Graphic_BackColor, [this](int item) { presenter_.ChooseGraphicBackColor(item); });
        }
        images->addWidget(group);
    }
    // Protocol 0 has one hot spare choice for the whole page, so this group stands beside the
    // image groups and not inside one.
    grp_HotSpare = Named(new QGroupBox(inner), QStringLiteral("rzgrpbx_layout_hotspare"));
    auto* spare = new QHBoxLayout(grp_HotSpare);
    cbb_HotSpare = Named(new QComboBox(grp_HotSpare), QStringLiteral("cbb_layout_Hotspare"));
    spare->addWidget(cbb_HotSpare);
    images->addWidget(grp_HotSpare);
    connect(cbb_HotSpare, &QComboBox::activated, this, [this](int item) {
        presenter_.ChooseGeneralHotSpare(item);
        if (changed_) changed_();
    });
    // Takes up leftover height, keeping the groups together at the top.
    images->addStretch();
    auto* buttons = new QHBoxLayout;
    btn_NewImage = Named(new QPushButton(this), QStringLiteral("rztb_QMenu_Add"));
    btn_SendAll = Named(new QPushButton(this), QStringLiteral("rztb_QMenu_Setup"));
    buttons->addWidget(btn_NewImage);
    buttons->addWidget(btn_SendAll);
    root->addLayout(buttons);
    connect(btn_NewImage, &QPushButton::clicked, this, [this] {
        presenter_.NewImage();
        if (changed_) changed_();
    });
    connect(btn_SendAll, &QPushButton::clicked, this, [this] {
        presenter_.SendAll();
        if (changed_) changed_();
    });
    // Must stay last: ShowView uses every widget created above, including the graphic overlay and
    // the buttons.
    ShowView();
}

void TQIVImageLayoutPage::ShowView() {
    // Stays set until the last line of this method. An early return in between would leave the
    // spin edits ignoring the user's input.
    filling_ = true;
    const TQIVImageLayoutView& v = presenter_.view();
    for (std::size_t i = 0; i < 4; ++i) {
        const TQIVImageRowView& row = v.images[i];
        imageGroups[i]->setTitle(ImageTitle(static_cast<int>(i)));
        imageGroups[i]->setVisible(row.shown);
        for (std::size_t e = 0; e < kQIVImageEditCount; ++e) {
            QSpinBox* edit = edits[i][e];
            const QSignalBlocker block(edit);
            // The range goes in before the value, because a spin box clamps a value to the range
            // it has at that moment. A maximum below the minimum collapses to it: 100 and 40 give
            // the range 100 to 100.
            edit->setRange(row.minima[e], std::max(row.minima[e], row.maxima[e]));
            edit->setValue(row.values[e]);
            edit->setEnabled(row.enabled);
        }
        sendButtons[i]->setText(T("Send"));
        sendButtons[i]->setEnabled(row.enabled);
        statusLabels[i]->setText(T("Status"));
        openText[i]->setText(T("Open"));
        // For image 1 this fills the hidden list; its visibility is not touched, so the fixed
        // "Open" text remains in its place.
        ShowItems(statusLists[i], Translated(kQIVImageStatusItems), row.status, row.statusEnabled);
        // Protocol 0 has neither output state, static frame nor a hot spare per image.
        for (QWidget* w : {static_cast<QWidget*>(outputLabels[i]), static_cast<QWidget*>(outputLists[i]),
                           static_cast<QWidget*>(staticLabels[i]), static_cast<QWidget*>(staticLists[i]),
                           static_cast<QWidget*>(hotSpareLabels[i]), static_cast<QWidget*>(hotSpareLists[i])})
            w->setVisible(!v.protocol0);
        outputLabels[i]->setText(T("Output"));
        ShowItems(outputLists[i], Translated(kQIVImageOutputItems), row.output, row.outputEnabled);
        staticLabels[i]->setText(T("Static frame"));
        // The static frame uses the same item texts as the status list, so a change to that array
        // alters both.
        ShowItems(staticLists[i], Translated(kQIVImageStatusItems), row.staticFrame, row.staticEnabled);
        hotSpareLabels[i]->setText(T("Hot spare"));
        // These entries come ready from the presenter, row by row, and are shown as they are,
        // unlike the fixed arrays translated here.
        ShowItems(hotSpareLists[i], row.hotSpares, row.hotSpare, row.hotSpareEnabled);
    }
    // Counterpart of the lists hidden above: on protocol 0 the overlay and the general hot spare
    // appear instead.
    grp_Graphic->setVisible(v.protocol0);
    grp_Graphic->setTitle(T("Graphic overlay"));
    graphicSwitchLabel->setText(T("Status"));
    ShowItems(cbb_Graphic_Switch, Translated(kQIVImageStatusItems), v.graphicSwitch, v.graphicSwitchEnabled);
    graphicBackLabel->setText(T("Text background"));
    ShowItems(cbb_Graphic_BackColor, Translated(kQIVGraphicBackColorItems), v.graphicBackColor,
              v.graphicBackColorEnabled);
    grp_HotSpare->setVisible(v.protocol0);
    grp_HotSpare->setTitle(T("Hot spare"));
    ShowItems(cbb_HotSpare, Translated(kQIVGeneralHotSpareItems), v.generalHotSpare, v.pageEnabled);
    btn_NewImage->setText(T("New image"));
    btn_NewImage->setEnabled(v.pageEnabled);
    btn_NewImage->setVisible(v.newImageShown);
    btn_SendAll->setText(T("Send"));
    btn_SendAll->setEnabled(v.pageEnabled);
    filling_ = false;
}

TQIVImageSourcePage::TQIVImageSourcePage(TQIVImageLayoutPresenter& presenter, std::function<void()> changed,
                                         QWidget* parent)
    : QWidget(parent), presenter_(presenter), changed_(std::move(changed)) {
    setObjectName(QStringLiteral("pnl_Source"));
    auto* root = new QHBoxLayout(this);
    for (int image = 0; image < 4; ++image) {
        const auto i = static_cast<std::size_t>(image);
        auto* group = imageGroups[i] =
            Named(new QGroupBox(this), QStringLiteral("grp_Source_Win%1").arg(image + 1));
        auto* column = new QVBoxLayout(group);
        // Left empty here; RebuildSources fills it, first through the ShowView call at the end of
        // this constructor.
        sourceGrids_[i] = new QGridLayout;
        column->addLayout(sourceGrids_[i]);
        // Two by two, so that the longer captions of other languages fit beside the source buttons.
        auto* rotations = new QGridLayout;
        for (std::size_t r = 0; r < kQIVRotationCaptions.size(); ++r) {
            // Image 1's buttons spell "rotation" in small letters.
            auto* button = rotationButtons[i][r] =
                Named(new QPushButton(T(kQIVRotationCaptions[r]), group),
                      QStringLiteral("rztb_layout_Win%1_%2_%3")
                          .arg(image + 1)
                          .arg(image == 0 ? QStringLiteral("rotation") : QStringLiteral("Rotation"))
                          .arg(QString::fromLatin1(kQIVRotationNames[r])));
            button->setToolTip(T(kQIVRotationHints[r]));
            // A checkable button changes its pressed look by itself on a click. The next ShowView
            // sets it from the view, which decides what is really pressed.
            button->setCheckable(true);
            // Dividing by 2 gives the row and the remainder the column: button 3 lands in row 1,
            // column 1.
            rotations->addWidget(button, static_cast<int>(r / 2), static_cast<int>(r % 2));
            connect(button, &QPushButton::clicked, this, [this, image, r] {
                presenter_.RotationClicked(image, static_cast<int>(r));
                if (changed_) changed_();
            });
        }
        column->addLayout(rotations);
        root->addWidget(group);
    }
    root->addStretch();
    ShowView();
}

// Replaces an image's source buttons when its list of names differs from the one last shown.
void TQIVImageSourcePage::RebuildSources(int image, const std::vector<std::string>& names) {
    const auto i = static_cast<std::size_t>(image);
    // Most refreshes change only the pressed or enabled state; keeping the buttons then also keeps
    // the keyboard focus.
    if (names == shownSources_[i]) return;
    // Deleting a button also removes it from its parent and its grid, but not from this vector, so
    // the vector is cleared right afterwards.
    for (QPushButton* button : sourceButtons[i])
        delete button;
    sourceButtons[i].clear();
    for (std::size_t n = 0; n < names.size(); ++n) {
        auto* button = Named(new QPushButton(QString::fromStdString(names[n]), imageGroups[i]),
                             QStringLiteral("rztb_Win%1_Source_%2").arg(image + 1).arg(n + 1));
        button->setCheckable(true);
        // Index 5 goes to row 1, column 1, while its object name counts from 1 and ends in
        // Source_6.
        sourceGrids_[i]->addWidget(button, static_cast<int>(n / kSourcesPerRow),
                                   static_cast<int>(n % kSourcesPerRow));
        connect(button, &QPushButton::clicked, this, [this, image, n] {
            presenter_.SourceClicked(image, static_cast<int>(n));
            if (changed_) changed_();
        });
        sourceButtons[i].push_back(button);
    }
    shownSources_[i] = names;
}

void TQIVImageSourcePage::ShowView() {
    const TQIVImageLayoutView& v = presenter_.view();
    for (int image = 0; image < 4; ++image) {
        const auto i = static_cast<std::size_t>(image);
        const TQIVImageRowView& row = v.images[i];
        imageGroups[i]->setTitle(ImageTitle(image));
        imageGroups[i]->setVisible(row.shown);
        // Has to come before the loop below, which sets the pressed and enabled state on the
        // buttons of the current list.
        RebuildSources(image, row.sources);
        for (std::size_t n = 0; n < sourceButtons[i].size(); ++n) {
            sourceButtons[i][n]->setChecked(row.pressedSource == static_cast<int>(n));
            sourceButtons[i][n]->setEnabled(row.sourcesEnabled);
        }
        for (std::size_t r = 0; r < rotationButtons[i].size(); ++r) {
            // Without a pressed rotation the comparison is false for each button, so all are
            // released.
            rotationButtons[i][r]->setChecked(row.pressedRotation == static_cast<int>(r));
            rotationButtons[i][r]->setEnabled(row.rotationEnabled);
            // The buttons vanish only when the image has no rotation to show and none can be
            // chosen; a known but locked rotation stays visible and disabled.
            rotationButtons[i][r]->setVisible(row.pressedRotation.has_value() || row.rotationEnabled);
        }
    }
}

}  // namespace kav::vp

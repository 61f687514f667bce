#pragma once
// The item panel the play-item frames (text items, tables, subtitles, database tables) share under
// their item list: the item's name, its display stunt, two speed lists, the hold time, the vertical
// alignment and the background switch over the background block. Each frame names its controls and
// sizes its speed lists; everything else is laid out alike.
#include <QWidget>

#include "player/editors/framebase/background_block.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace kav::editors::framebase {

// A speed list: its object name (nullptr: none) and its items 1..count.
struct SpeedList {
    const char* objectName = nullptr;
    int count = 16;
    bool shown = true;
};

// How one frame's panel differs from the others. The object names are those the frame's tests and
// style sheets know its controls by (nullptr: the control has none).
struct PlayItemPanelLook {
    const char* nameCaption = "";  // catalog key, marked with N_()
    const char* nameObject = nullptr;
    const char* stuntObject = nullptr;
    SpeedList firstSpeed;
    SpeedList secondSpeed;
    const char* delayObject = nullptr;
    const char* positionObject = nullptr;
    const char* backgroundObject = nullptr;
};

// The panel's controls; `panel` owns them (UI thread).
struct PlayItemPanel {
    QWidget* panel = nullptr;
    QLineEdit* name = nullptr;
    QComboBox* stunt = nullptr;
    QComboBox* direction = nullptr;  // hidden: the kinds' items keep no direction of their own
    QComboBox* firstSpeed = nullptr;
    QComboBox* secondSpeed = nullptr;
    QLabel* speedLabel = nullptr;
    QSpinBox* delay = nullptr;        // the hold time, 1..5000 half-seconds
    QComboBox* position = nullptr;    // top, middle, bottom
    QCheckBox* background = nullptr;  // the item's background switch
    BackgroundBlock block;
};

// Makes the panel as a child of `owner`; the caller places `panel` in its layout.
PlayItemPanel MakePlayItemPanel(QWidget* owner, const PlayItemPanelLook& look);

}  // namespace kav::editors::framebase

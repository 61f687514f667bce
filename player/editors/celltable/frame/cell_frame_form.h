#pragma once
// TframCell: the property frame of a "cell" area. The table list with its tool bar, each table's
// play settings and background, and the table editor opened for New and Edit. The logic is
// CellFrame's; the frame only shows its view and forwards the operator's changes.
#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

#include "platform/win/messages.h"
#include "platform/win/prompt.h"
#include "player/editors/celltable/frame/cell_frame.h"
#include "player/editors/framebase/background_block.h"
#include "player/editors/framebase/frame_main_form.h"
#include "player/editors/framebase/play_item_form.h"
#include "player/editors/framebase/texture/texture_picker_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace kav::editors::celltable {

struct CellFrameWiring {
    // The base frame's play window size, owner window and tree renaming.
    kav::editors::framebase::FrameMainHost base;
    // Reports a change to the main window (changebk, changefile).
    std::function<void(bool, bool)> updateareaproper;
    // The main window's current project file.
    std::function<std::string()> projectFileName;
    // The edited screen's renderer message window (names the preview pipe; 0 none).
    std::function<kav::win::WindowHandle()> rendererWindow;
    // Where the editor's pages go instead of the pipe (tests, or a screen without a pipe server).
    std::function<void(const QByteArray&)> preview;
};

class TframCell : public QWidget {
  public:
    TframCell(kav::win::Prompter& prompter, CellFrameWiring wiring, QWidget* parent = nullptr);

    // Binds a "cell" area and fills the base frame from it (the main window calls this on every
    // selection of one).
    void addcontent(kav::model::TElementContainer* area, std::string parentPlay = {}, int32_t childIndex = 0,
                    int32_t index = 0);
    // Switches the language of the base frame and refills the transition list.
    void translate(int32_t n);
    kav::editors::framebase::TframMain& base() { return *base_; }
    // Fills the transition list (once at creation and on a language switch).
    void addstuntlist();
    CellFrame& frame() { return frame_; }

    QListWidget* lstboxCell = nullptr;
    QToolButton* sbtnNew = nullptr;
    QToolButton* sbtnEdit = nullptr;
    QToolButton* sbtnUp = nullptr;
    QToolButton* sbtnDown = nullptr;
    QToolButton* sbtnDel = nullptr;
    QToolButton* SbtnSamest = nullptr;
    QLineEdit* edtCellName = nullptr;
    QComboBox* cmbStunt = nullptr;
    QComboBox* CbDirect = nullptr;
    QComboBox* cbgridspeed = nullptr;
    QComboBox* cbgridspeed_conu = nullptr;
    QSpinBox* SpEdtDelay = nullptr;
    QComboBox* cmbposition = nullptr;
    QCheckBox* chk_cellbksetup = nullptr;
    // The background kind with its pages (the texture and gradient-style pickers, the gradient
    // colours, picture and plain colour) and the transparency.
    kav::editors::framebase::BackgroundBlock background;

  private:
    void ShowView();
    kav::editors::framebase::PlayItemControls Controls() const;
    void OpenEditor(const GridEditRequest& request);
    void OpenPicker(kav::editors::framebase::TextureSet set);
    QWidget* TableControls() const { return tableControls_; }

    // --- UI thread only
    kav::win::Prompter& prompter_;
    CellFrameWiring wiring_;
    CellFrame frame_;
    kav::editors::framebase::TframMain* base_ = nullptr;  // child widget: position, size, name
    QWidget* tableControls_ = nullptr;
    QPointer<kav::editors::framebase::Tfrm_Res> picker_;
    bool showing_ = false;  // the controls are being filled: their change signals are ignored
};

}  // namespace kav::editors::celltable

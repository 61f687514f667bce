#pragma once
// TframDatabase: the property frame of a "database" area. The base controls of TframMain at the
// top, then the element list with its tool bar (add through the connection dialog and the table
// editor, edit the table, reorder, delete), each element's play settings and background with the
// texture picker. The logic is DatabaseFrame's; the frame only shows its view and forwards the
// operator's changes.
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

#include "platform/win/prompt.h"
#include "player/editors/database/connection/sel_db_type_form.h"
#include "player/editors/database/frame/database_frame.h"
#include "player/editors/database/table/table_editor_form.h"
#include "player/editors/framebase/background_block.h"
#include "player/editors/framebase/frame_main_form.h"
#include "player/editors/framebase/play_item_form.h"
#include "player/editors/framebase/texture/texture_picker_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace kav::editors::database {

struct DatabaseFrameWiring {
    // The base frame's play window size, owner window and tree renaming.
    kav::editors::framebase::FrameMainHost base;
    // WM_PREVIEW_BITMAP to the edit renderer's play window: the area index and the picture.
    std::function<void(int32_t, QImage)> previewBitmap;
    // Time limits of the dialogs' connections.
    kav::model::TableConnectionLimits limits;
};

class TframDatabase : public QWidget {
  public:
    TframDatabase(kav::win::Prompter& prompter, DatabaseFrameWiring wiring, QWidget* parent = nullptr);

    // Binds a "database" area (the main window calls this on every selection of one).
    void addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                    int32_t index);
    // Fills the transition list (once at creation and on a language switch).
    void addstuntlist();
    void translate(int32_t n);
    DatabaseFrame& frame() { return frame_; }
    kav::editors::framebase::TframMain& base() { return *base_; }
    // The modal dialogs while they are open (tests drive them), else nullptr.
    TfrmSelDbType* OpenConnectionWindow() const { return connectionWindow_; }
    TfrmSelDbEdit* OpenTableWindow() const { return tableWindow_; }

    // --- Controls, owned by the frame (UI thread)
    QListWidget* lstboxDB = nullptr;
    QToolButton* sbtnAdd = nullptr;
    QToolButton* sbtnEditTable = nullptr;
    QToolButton* sbtnUp = nullptr;
    QToolButton* sbtnDown = nullptr;
    QToolButton* sbtnDel = nullptr;
    QLineEdit* edtName = nullptr;
    QComboBox* cbDirection = nullptr;
    QComboBox* cbdbspeed_normal = nullptr;
    QComboBox* cbdbspeed = nullptr;
    QSpinBox* SpEdtDelay = nullptr;
    QComboBox* cmbposition = nullptr;
    QCheckBox* chk_dbbksetup = nullptr;
    kav::editors::framebase::BackgroundBlock background;

  private:
    void ShowView();
    kav::editors::framebase::PlayItemControls Controls() const;
    void OpenConnection(kav::model::TMDatabase& element);
    void OpenTableEditor(const TableEditRequest& request);
    void OpenPicker(kav::editors::framebase::TextureSet set);

    // --- UI thread only
    kav::win::Prompter& prompter_;
    DatabaseFrameWiring wiring_;
    kav::editors::framebase::TframMain* base_ = nullptr;
    DatabaseFrame frame_;
    QWidget* itemControls_ = nullptr;
    // The shared list controls' copy-down button and direction list, which this frame does not show.
    QToolButton* unusedSame_ = nullptr;
    QComboBox* unusedDirection_ = nullptr;
    QPointer<TfrmSelDbType> connectionWindow_;
    QPointer<TfrmSelDbEdit> tableWindow_;
    QPointer<kav::editors::framebase::Tfrm_Res> picker_;
    bool showing_ = false;  // the controls are being filled: their change signals are ignored
};

}  // namespace kav::editors::database

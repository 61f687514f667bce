#pragma once
// TframFile: the property frame of the media areas. The base controls of TframMain at the top, then
// the file list (which takes files dropped from the desktop) with its tool bar, one page per file
// style (picture, text, GIF, video, stream, web page), the text tools, the item background and the
// video tool panel. The logic is MediaFrame's; the frame shows its view and forwards the changes.
#include <QListWidget>
#include <QPointer>
#include <QSpinBox>
#include <QWidget>

#include <functional>
#include <memory>

#include "platform/win/messages.h"
#include "platform/win/prompt.h"
#include "player/editors/framebase/frame_main_form.h"
#include "player/editors/mediadialogs/media_url_dialog.h"
#include "player/editors/mediaframe/media_frame.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTimeEdit;
class QToolButton;

namespace kav::editors::mediaframe {

// The file list: a list that takes local files dropped as text/uri-list.
class FileDropList : public QListWidget {
  public:
    explicit FileDropList(QWidget* parent);
    std::function<void(const std::vector<std::filesystem::path>&)> onFiles;

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// A spin box that tells its up-down steps apart from typing (the picture cut's edits).
class StepSpinBox : public QSpinBox {
  public:
    using QSpinBox::QSpinBox;
    std::function<void(int)> onStep;
    void stepBy(int steps) override;
};

struct MediaFrameWiring {
    kav::editors::framebase::FrameMainHost base;
    std::function<std::string()> projectFileName;
    // The edit canvas of the screen being edited (nullptr: no preview).
    std::function<MediaPreview*()> preview;
    // The largest texture of the display.
    std::function<std::pair<int32_t, int32_t>()> maxTexture;
    // The current language id (the dialogs translate themselves with it).
    std::function<int32_t()> languageId;
    // Runs the area's change-file work and reports the change (the main window's side of
    // WM_AREA_PROPERTIES); when unset the base frame's message is sent.
    std::function<void(bool, bool)> reportChange;
    // The video probe and the stream probe of the streaming dialog (tests may replace them).
    VideoProbe probe = DefaultVideoProbe();
    kav::editors::mediadialogs::StreamProbe streamProbe = kav::editors::mediadialogs::DefaultStreamProbe();
};

class TframFile : public QWidget {
  public:
    TframFile(kav::win::Prompter& prompter, MediaFrameWiring wiring, QWidget* parent = nullptr);
    ~TframFile() override;

    // Binds a media area (a file, video or picture area, by its type).
    void addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                    int32_t index);
    void addstuntlist();
    void translate(int32_t n);
    MediaFrame& frame() { return frame_; }
    kav::editors::framebase::TframMain& base() { return *base_; }
    // The frame's window: the streaming and 3D dialogs report to it (4034, 2925).
    kav::win::WindowHandle Handle() const { return window_.handle(); }
    // WM_PREVIEW_PROGRESS as the main window forwards it.
    void OnPreviewProgress(int64_t position, int64_t duration);
    // The files the next "Add Files" takes instead of asking (tests).
    std::function<std::vector<std::filesystem::path>()> chooseFiles;

    FileDropList* lstboxPicText = nullptr;
    QToolButton* sbtnAdd = nullptr;
    QToolButton* sbtnvstream = nullptr;
    QToolButton* sbtnUp = nullptr;
    QToolButton* sbtnDown = nullptr;
    QToolButton* sbtnDel = nullptr;
    QToolButton* SbtnSamest = nullptr;
    QToolButton* Sbtnstop = nullptr;
    QToolButton* Sbtnpause = nullptr;
    QStackedWidget* pages = nullptr;
    // Picture page.
    QComboBox* cbEffection = nullptr;
    QComboBox* cbStut = nullptr;
    QComboBox* CbDirect = nullptr;
    QComboBox* cbpicspeed = nullptr;
    QSpinBox* SpEdtDelay = nullptr;
    QCheckBox* chk_bmpupdate = nullptr;
    // Text page and tools.
    QComboBox* cbtextStut = nullptr;
    QComboBox* CbtextDirect = nullptr;
    QComboBox* cbtextspeed = nullptr;
    QComboBox* cbtextspeed_conu = nullptr;
    QSpinBox* SpEdttextdelay = nullptr;
    QCheckBox* chk_txtupdate = nullptr;
    QWidget* textTools = nullptr;
    QToolButton* Txt_sbtnB = nullptr;
    QToolButton* Txt_sbtnI = nullptr;
    QToolButton* Txt_sbtnU = nullptr;
    QToolButton* Txt_btnleft = nullptr;
    QToolButton* Txt_btnCenter = nullptr;
    QToolButton* Txt_btnRight = nullptr;
    QComboBox* sbtnTextfontname = nullptr;
    QLineEdit* sbtnTextfontsize = nullptr;
    QPushButton* sbtnTextcolor = nullptr;
    // GIF page.
    QComboBox* cbgifeffect = nullptr;
    QComboBox* cbgifspeed = nullptr;
    QSpinBox* SpgifEdtDelay = nullptr;
    QLabel* lblgifsize = nullptr;
    QLabel* lblgifcount = nullptr;
    // Video page.
    QComboBox* cbEffection_video = nullptr;
    QCheckBox* Chb_NoEffect = nullptr;
    QComboBox* cbvideoStut = nullptr;
    QComboBox* CbVideoDirect = nullptr;
    QComboBox* cbvideo_speed = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QCheckBox* chb_loopmedia = nullptr;
    QPushButton* btnvideo3D = nullptr;
    // Video tool panel.
    QWidget* Panel3 = nullptr;
    QSlider* TkBar_Video = nullptr;
    QLineEdit* Edit11 = nullptr;
    QToolButton* Image2 = nullptr;
    QSpinBox* Edt_volue = nullptr;
    QSlider* TkBar_Volume = nullptr;
    QCheckBox* Chb_timerange = nullptr;
    QTimeEdit* dtp_starttime = nullptr;
    QTimeEdit* dtp_endtime = nullptr;
    QCheckBox* Chb_videocrop = nullptr;
    StepSpinBox* edt_x = nullptr;
    StepSpinBox* edt_y = nullptr;
    StepSpinBox* edt_w = nullptr;
    StepSpinBox* edt_h = nullptr;
    QSpinBox* UpDown2 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QToolButton* Image3 = nullptr;
    // Streaming page.
    QLineEdit* edtName = nullptr;
    QComboBox* cbmediaurleffect = nullptr;
    QTimeEdit* dtp_durationurl = nullptr;
    QLineEdit* Edit7 = nullptr;
    QSpinBox* Edt_mediaurlvolue = nullptr;
    QSlider* TkBar_Volumemediaurl = nullptr;
    // Web page.
    QLabel* lblbrowser = nullptr;
    // Item background.
    QCheckBox* chk_filebksetup = nullptr;
    QWidget* backgroundBlock = nullptr;
    QComboBox* ComboBox_backmode = nullptr;
    QComboBox* cmbbkpicShowMode = nullptr;
    QPushButton* btnSelBackPic = nullptr;
    QPushButton* sbtnBackColor = nullptr;

  private:
    void BuildPages(QWidget* parent);
    void BuildVideoPanel(QWidget* parent);
    void Connect();
    void ConnectVideo();
    void ShowView();
    void ShowVideoView();
    // The playing preview's place: the position bar and the time beside it.
    void ShowProgress();
    void Act(const std::function<void()>& action);
    void ImportProgress(int done, int total);
    void OpenStreamDialog(const StreamDialogRequest& request);
    void OpenStereoDialog(const T3DinforMsg& info);

    // --- UI thread only
    kav::win::Prompter& prompter_;
    MediaFrameWiring wiring_;
    kav::editors::framebase::TframMain* base_ = nullptr;
    MediaFrame frame_;
    kav::win::MessageWindow window_;
    std::unique_ptr<QProgressDialog> progress_;
    bool showing_ = false;  // the controls are being filled: their change signals are ignored
};

}  // namespace kav::editors::mediaframe

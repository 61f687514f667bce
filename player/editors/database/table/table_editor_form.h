#pragma once
// TfrmSelDbEdit: the modal "Database table settings" editor with the query list and its custom
// query menu, the column list with each column's style, the grid and header settings, "Preview" and
// "Save". The caller fills editor()'s inputs and calls Run(). The logic is SelDbEdit's.
#include <QDialog>
#include <QPointer>

#include <array>

#include "platform/win/prompt.h"
#include "player/editors/database/table/custom_sql_form.h"
#include "player/editors/database/table/table_editor.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QFormLayout;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace kav::editors::database {

class TfrmSelDbEdit : public QDialog {
  public:
    TfrmSelDbEdit(kav::win::Prompter& prompter, QWidget* parent = nullptr,
                  kav::model::TableConnectionLimits limits = {});

    SelDbEdit& editor() { return editor_; }
    // Opens the editor modally; returns at once when the database cannot be opened.
    int Run();
    // The custom query dialog while it is open (tests drive it), else nullptr.
    TfrmCustomSql* OpenCustomSqlWindow() const { return customSql_; }

    // --- Controls, owned by the form (UI thread)
    QComboBox* Cmb_tablelist = nullptr;
    QToolButton* btn_customsql = nullptr;
    QMenu* customMenu = nullptr;
    QAction* actAdd = nullptr;
    QAction* actEdit = nullptr;
    QListWidget* ListBox_FieldItem = nullptr;
    QToolButton* sbtnMoveUp = nullptr;
    QToolButton* sbtnMoveDown = nullptr;
    QLineEdit* Edit6 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QFontComboBox* cmb_textname = nullptr;
    QComboBox* sbtnTextfontsize = nullptr;
    QToolButton* btnBold = nullptr;
    QToolButton* btnItalic = nullptr;
    QToolButton* btnUnderline = nullptr;
    std::array<QToolButton*, 3> Toolbtn_align{};  // left, center, right
    QPushButton* FieldtxtColor_odd = nullptr;
    QPushButton* FieldtxtColor_even = nullptr;
    QPushButton* FieldBgColor_odd = nullptr;
    QPushButton* FieldBgColor_even = nullptr;
    QSpinBox* spedt_rowh = nullptr;
    QSpinBox* spedt_headerh = nullptr;
    QSpinBox* spedt_linehw = nullptr;
    QSpinBox* spedt_linevw = nullptr;
    QPushButton* TableColor_Gridline = nullptr;
    QCheckBox* chk_hasheader = nullptr;
    QFontComboBox* cmb_headername = nullptr;
    QComboBox* cmb_headersize = nullptr;
    QPushButton* cpb_headercolor = nullptr;
    QToolButton* Toolbtn_headerbold = nullptr;
    QToolButton* Toolbtn_headeritalic = nullptr;
    QToolButton* Toolbtn_headerunderline = nullptr;
    std::array<QToolButton*, 3> Toolbtn_headeralign{};
    QCheckBox* chk_ctitlelock = nullptr;
    QCheckBox* chk_tsp = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;

  protected:
    void done(int result) override;

  private:
    void BuildColumnControls(QFormLayout* form);
    void BuildTableControls(QFormLayout* form);
    void ConnectControls();
    void ShowQueries();
    void ShowColumns();
    void ShowColumn();
    void ShowTable();
    void OpenCustomSql(CustomSqlRequest& request);
    // A colour button that edits a column colour (`column`) or a table colour.
    void PickColour(QPushButton* button, int32_t& bgr);

    // --- UI thread only
    kav::win::Prompter& prompter_;
    kav::model::TableConnectionLimits limits_;
    SelDbEdit editor_;
    QPointer<TfrmCustomSql> customSql_;
    bool showing_ = false;
};

}  // namespace kav::editors::database

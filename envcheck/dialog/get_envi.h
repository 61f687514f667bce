#pragma once
// The environment test dialog: the result list with its state pictures, row buttons and explanation
// box, and the three information pages. The work is the presenter's; this form only shows it.
//
// Threads: the user thread only (the wait indicator's animation thread draws into its own form).
#include <QDialog>
#include <array>
#include <memory>
#include <string>

#include "envcheck/presenter/env_presenter.h"
#include "platform/win/clock.h"
#include "platform/win/messages.h"

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace kav::envcheck {

class EnvWaitIndicator;

class TGetEnvi final : public QDialog {
  public:
    // `presenter` does the checks; `frames` are the spinner's frames.
    TGetEnvi(std::unique_ptr<EnvironmentPresenter> presenter, std::vector<QByteArray> frames,
             kav::win::Clock& clock = kav::win::SystemClock());
    ~TGetEnvi() override;

    // User thread; set by the export before the dialog is shown.
    std::string ed_exename;
    int ed_language_id = 0;

    EnvironmentPresenter& presenter() { return *presenter_; }
    EnvWaitIndicator& waitIndicator() { return *wait_; }
    kav::win::WindowHandle messageHandle() const { return messages_.handle(); }

    // What the start timer does a second after the dialog shows (and Button1 does): shows the wait
    // indicator, whose message 2034 runs the test inside its modal run.
    void Timer1Timer();
    // Runs one test at once (what message 2034 with operation code 1 does).
    void readenvi();
    // The button of `row`, or null when there is none.
    QToolButton* RowButton(int row) const;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void TranslateTexts();
    void FillResultList();
    void FillPage(QTreeWidget* list, const std::vector<InfoRow>& rows);
    void ShowRow(int row);
    void ListView1Click();
    void SpBtnClick(int row);
    void freepbutton();
    void ShowLines(const std::vector<std::string>& lines);

    // User thread.
    std::unique_ptr<EnvironmentPresenter> presenter_;
    std::unique_ptr<EnvWaitIndicator> wait_;
    kav::win::MessageWindow messages_;
    QTabWidget* PageControl1;
    QTreeWidget* ListView1;
    QPlainTextEdit* Memo_msg;
    QTreeWidget* LstV_System;
    QTreeWidget* LstV_Display;
    QTreeWidget* LstV_Sound;
    QPushButton* Button1;
    QTimer* Timer1;
    std::array<QToolButton*, kLastButtonRow - kFirstButtonRow + 1> P{};
};

}  // namespace kav::envcheck

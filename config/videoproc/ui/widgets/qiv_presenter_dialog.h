#pragma once
// What the console's dialogs over a presenter share: they are painted in the console's colour scheme
// and filled by the presenter when shown, and they close (by the close box or Escape) only when the
// presenter agrees. Also the prompter they ask with.
#include <QCloseEvent>
#include <QDialog>
#include <QShowEvent>
#include <memory>

#include "config/api/library_state.h"
#include "config/videoproc/ui/scheme/color_scheme.h"
#include "config/videoproc/ui/scheme/scheme_painter.h"
#include "platform/win/qt_prompter.h"

namespace kav::vp {

// `Presenter` has FormShow() and FormCloseQuery(); the dialog shows the presenter's view in ShowView.
template <class Presenter>
class TQIVPresenterDialog : public QDialog {
  public:
    using QDialog::QDialog;

  protected:
    virtual Presenter& DialogPresenter() = 0;
    virtual void ShowView() = 0;

    void showEvent(QShowEvent* event) override {
        PaintWithScheme(*this, QIVColorScheme().roles);  // the console's current colour scheme
        DialogPresenter().FormShow();
        ShowView();
        QDialog::showEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (!DialogPresenter().FormCloseQuery()) {
            event->ignore();
            return;
        }
        QDialog::closeEvent(event);
    }
    void reject() override {
        if (DialogPresenter().FormCloseQuery()) QDialog::reject();
    }
};

// The library's prompter, or for a library state made without one (tests) message boxes of the
// dialog's own, kept in `own`.
inline win::Prompter& DialogPrompter(api::LibraryState& state, std::unique_ptr<win::Prompter>& own,
                                     QWidget* parent) {
    if (state.environment.prompter) return *state.environment.prompter;
    own = std::make_unique<win::QtPrompter>(parent);
    return *own;
}

}  // namespace kav::vp

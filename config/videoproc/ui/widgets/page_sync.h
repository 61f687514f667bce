#pragma once
// Keeps a console page in step with the console while the page is shown: `sync` runs when the page
// is shown and then at a short interval until it is hidden, so the page follows a request running, a
// device read back or another device chosen without the console calling it.
#include <QObject>
#include <functional>

class QTimer;
class QWidget;

namespace kav::vp {

class TQIVPageSync : public QObject {
  public:
    // Owned by `page`.
    TQIVPageSync(QWidget* page, std::function<void()> sync);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // User-interface thread.
    std::function<void()> sync_;
    QTimer* timer_ = nullptr;
};

}  // namespace kav::vp

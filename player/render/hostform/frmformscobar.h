#pragma once
// Tfrmformscobar: the borderless form that is a screen on the desktop. The play window sits in its
// Panel1; pnlflashplayer hosts the flash-text player out of sight. It refuses to close and hides the
// mouse cursor; Ctrl+F and Ctrl+P go to its renderer.
#include <QWidget>

#include <functional>

#include "player/render/renderer/renderer_environment.h"

class QScrollArea;

namespace kav::render {

class Tfrmformscobar final : public QWidget, public THostForm {
  public:
    Tfrmformscobar();
    ~Tfrmformscobar() override;

    void SetCaption(const std::string& caption) override;
    void SetBounds(int left, int top, int width, int height) override;
    void MoveTo(int left, int top) override;
    void SetPanelSize(int width, int height) override;
    void EmbedPlayWindow(QWindow* playWindow) override;
    void ShowForm() override;
    void HideForm() override;
    bool IsFormVisible() const override;
    QWindow* FormWindow() override;
    int32_t Handle() const override;
    void SetKeyTarget(uint64_t rendererWindow) override;
    // The form keeps its place, size and visibility and its embedded play window.
    void SetLayer(kav::win::WindowLayer layer) override;
    void SetTakesFocus(bool value) override;
    void SetOnActivated(std::function<void()> activated) override;

    QWidget* Panel1() const { return Panel1_; }
    QWidget* pnlflashplayer() const { return pnlflashplayer_; }
    QScrollArea* ScrollBox1() const { return ScrollBox1_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QScrollArea* ScrollBox1_ = nullptr;
    QWidget* Panel1_ = nullptr;
    QWidget* pnlflashplayer_ = nullptr;
    QWidget* container_ = nullptr;
    QWindow* playWindow_ = nullptr;  // the embedded play window; owned by the renderer
    bool takesFocus_ = true;
    uint64_t keyTarget_ = 0;
    std::function<void()> activated_;
};

// The host form factory for RendererEnvironment::createHostForm.
std::unique_ptr<THostForm> createhostform();

}  // namespace kav::render

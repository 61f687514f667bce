#pragma once
// Where the test window's pictures are shown: a borderless window on the desktop, owned by the window
// thread that created it.
#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kav::probix {

enum class SurfaceEvent { EscapePressed, Destroyed };

class WindowSurface {
  public:
    virtual ~WindowSurface() = default;
    virtual void Show() = 0;
    virtual void Present(const QImage& picture) = 0;
    // The events that arrived since the last call, without waiting.
    virtual std::vector<SurfaceEvent> PollEvents() = 0;
};

struct SurfaceRequest {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Opens the window; null with `error` set to the failure's text when it cannot.
using SurfaceFactory =
    std::function<std::unique_ptr<WindowSurface>(const SurfaceRequest& request, std::string& error)>;

// A borderless X window ("Player Test") at the request's rectangle, with the mouse cursor hidden.
std::unique_ptr<WindowSurface> OpenX11Surface(const SurfaceRequest& request, std::string& error);

}  // namespace kav::probix

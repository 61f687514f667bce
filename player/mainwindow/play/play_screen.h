#pragma once
// What play control needs of one screen's renderer, and the list of all screens. The main window
// adapts its renderers to these interfaces; tests drive play control with fakes.
#include <cstdint>
#include <memory>
#include <vector>

namespace kav::model {
class TPlayD3DBillList;
}

namespace kav::mainwindow {

// Play modes of a renderer (`fplaymode`).
inline constexpr int32_t kPlayModeEdit = 0;
inline constexpr int32_t kPlayModePlaying = 1;
inline constexpr int32_t kPlayModeStopping = 4;

// Play styles of a renderer (`fplaymode_style`).
inline constexpr int32_t kPlayStyleNormal = 0;
inline constexpr int32_t kPlayStyleSelect = 1;

class PlayScreen {
  public:
    virtual ~PlayScreen() = default;

    // Screen index.
    virtual int32_t ftagid() const = 0;
    // 0 editing, 1 playing, 4 stop under way.
    virtual int32_t fplaymode() const = 0;
    virtual void set_fplaymode(int32_t mode) = 0;
    // 0 normal play, 1 select play.
    virtual int32_t fplaymode_style() const = 0;
    // The screen is paused.
    virtual bool bpauseplay() const = 0;
    // 1 while the main window changes the renderer (its frame rendering skips), 0 after.
    virtual void set_foperation(uint8_t value) = 0;

    virtual void playinit() = 0;
    virtual void playstart() = 0;
    virtual void playstart_memu() = 0;
    virtual void playstart_memu_select(int32_t proid) = 0;
    // Both toggle pause.
    virtual void playpause() = 0;
    virtual void playselectpause() = 0;
    virtual void playstop() = 0;
    virtual void playstop_memu() = 0;

    // True when an urgent program exists.
    virtual bool hasspotpro() const = 0;
    // True when no program has an area.
    virtual bool hasnullpro() const = 0;

    // The programs in tree order (program node number n is entry n - 1).
    virtual std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>>& fPlayBillList() = 0;
};

// Every configured screen, by screen index.
class PlayScreenList {
  public:
    virtual ~PlayScreenList() = default;
    virtual int32_t Count() const = 0;
    // Null at or past the count.
    virtual PlayScreen* Screen(int32_t index) = 0;
};

}  // namespace kav::mainwindow

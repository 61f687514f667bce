/*
 * Lets project code and play control work on a screen's renderer through two narrow interfaces.
 * Most calls are passed straight on; the adapters add the steps that must come first: previews are
 * stopped before a project is freed, and the settings are handed over before play is prepared or
 * started from a menu. Both give out the renderer's own program list, so with the same renderer a
 * change made through one shows in the other. They hold references and own neither renderer, tree
 * nor settings, which must therefore outlive them.
 */
#pragma once
// One configured screen as the project and play-control code see it: its renderer, its program tree
// and its name, adapted to ProjectScreen and PlayScreen.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/foundation/settings/settings_store.h"
#include "player/mainwindow/play/play_screen.h"
#include "player/mainwindow/project/project_screen.h"
#include "player/mainwindow/tree/program_tree.h"
#include "player/render/renderer/play_d3d_render.h"
#include "player/render/renderer/renderer_settings.h"

namespace kav::mainwindow {

class RendererProjectScreen final : public ProjectScreen {
  public:
    // `name` reads the screen's current name (iname of the screen list); `stopPreviews` stops the
    // edit canvas's live previews, whose threads read the elements, before the project is freed.
    RendererProjectScreen(kav::render::TPlayD3DRender& renderer, ProgramTree& tree,
                          std::function<std::string()> name, std::function<void()> stopPreviews)
        : renderer_(renderer), tree_(tree), name_(std::move(name)), stopPreviews_(std::move(stopPreviews)) {}

    // This is the renderer's live list, not a copy: adding or removing programs through it changes
    // what the renderer holds.
    std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>>& Programs() override {
        return renderer_.fPlayBillList();
    }
    int32_t fPlayCount() const override { return renderer_.fPlayCount(); }
    void set_fPlayCount(int32_t value) override { renderer_.set_fPlayCount(value); }
    int32_t Width() const override { return renderer_.FWidth(); }
    int32_t Height() const override { return renderer_.FHeight(); }
    // Asked anew on each call, so a renamed screen shows at once. Unlike stopPreviews_, the
    // function is called without a test and must be set.
    std::string Name() const override { return name_(); }
    ProgramTree& Tree() override { return tree_; }
    void set_foperation(bool value) override { renderer_.set_foperation(value); }
    void freeproject() override {
        // The function may be empty, and calling an empty std::function would throw.
        if (stopPreviews_) stopPreviews_();
        renderer_.freeproject();
    }
    void clearallproject() override {
        if (stopPreviews_) stopPreviews_();
        renderer_.clearallproject();
    }
    // Overwrites the renderer's whole selection with a default one through the returned reference.
    void ResetSelection() override { renderer_.Selection() = {}; }

  private:
    kav::render::TPlayD3DRender& renderer_;
    ProgramTree& tree_;
    std::function<std::string()> name_;
    std::function<void()> stopPreviews_;
};

// Every start of play hands the renderer the settings as they stand in the store.
class RendererPlayScreen final : public PlayScreen {
  public:
    // Keeps a reference to the settings, not a copy, so edits made after construction reach the
    // next TakeSettings().
    RendererPlayScreen(kav::render::TPlayD3DRender& renderer,
                       const kav::foundation::KavrinovaSettings& settings)
        : renderer_(renderer), settings_(settings) {}

    int32_t ftagid() const override { return renderer_.ftagid(); }
    int32_t fplaymode() const override { return renderer_.fplaymode(); }
    void set_fplaymode(int32_t mode) override { renderer_.set_fplaymode(mode); }
    int32_t fplaymode_style() const override { return renderer_.fplaymode_style(); }
    bool bpauseplay() const override { return renderer_.bpauseplay(); }
    // The interface carries a byte and the renderer a bool: 0 is false, and 1 or 2 is true.
    void set_foperation(uint8_t value) override { renderer_.set_foperation(value != 0); }
    void playinit() override {
        TakeSettings();
        renderer_.playinit();
    }
    // Hands over no settings of its own; the renderer keeps those from the last call that did,
    // such as playinit().
    void playstart() override { renderer_.playstart(); }
    void playstart_memu() override {
        TakeSettings();
        renderer_.playstart_memu();
    }
    void playstart_memu_select(int32_t proid) override {
        TakeSettings();
        renderer_.playstart_memu_select(proid);
    }
    void playpause() override { renderer_.playpause(); }
    void playselectpause() override { renderer_.playselectpause(); }
    void playstop() override { renderer_.playstop(); }
    void playstop_memu() override { renderer_.playstop_memu(); }
    bool hasspotpro() const override { return renderer_.hasspotpro(); }
    bool hasnullpro() const override { return renderer_.hasnullpro(); }
    std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>>& fPlayBillList() override {
        return renderer_.fPlayBillList();
    }

  private:
    // Converts the store's current values into the renderer's own form; changes made later are not
    // seen until the next call.
    void TakeSettings() { renderer_.UpdateSettings(kav::render::RendererSettingsOf(settings_)); }

    kav::render::TPlayD3DRender& renderer_;
    const kav::foundation::KavrinovaSettings& settings_;
};

}  // namespace kav::mainwindow

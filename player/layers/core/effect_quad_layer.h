#pragma once
// TEffectQuadLayer: a textured layer that plays pictures through its effect: the owner's loading
// thread loads it and sets its play flags, the render thread draws it once per frame. It keeps the
// effect, the object lock, the play and load flags, the outgoing picture and the frame period, with
// their published properties, and handles device loss and reset for quad and effect alike.
#include <atomic>
#include <mutex>
#include <string>

#include "player/layers/core/layer_effect.h"
#include "player/layers/core/quad_layer.h"

namespace kav::layers {

class TEffectQuadLayer : public TQuadLayer {
  public:
    // Releases the vertex buffer and puts the effect into its lost state.
    void ondevicelost() { LoseDevice(m_effect); }
    // Rebuilds the vertex buffer from the kept vertices and resets the effect.
    void ondevicereset() { ResetDevice(m_effect); }

    // Published properties.
    const std::string& fxname() const { return m_effect.m_fxname; }
    void set_fxname(std::string v) { m_effect.m_fxname = std::move(v); }
    int32_t runinterval() const { return m_interval; }
    void set_runinterval(int32_t v) { m_interval = v; }
    bool startplay() const { return m_startplay; }
    void set_startplay(bool v) { m_startplay = v; }
    bool Loadeffectfile_finish() const { return m_loadeffectfile_finish; }
    void set_Loadeffectfile_finish(bool v) { m_loadeffectfile_finish = v; }
    bool TranstionsComplete() const { return m_TranstionsComplete; }
    void set_TranstionsComplete(bool v) { m_TranstionsComplete = v; }
    TexturePtr original_Texture() const { return m_original_Texture; }
    void set_original_Texture(TexturePtr v) { m_original_Texture = std::move(v); }
    bool Pause() const { return m_pause; }
    void set_Pause(bool v) { m_pause = v; }
    // Whole milliseconds per drawn frame (the display's refresh period); values below 1 count as 1.
    int32_t FramePeriod() const { return m_frameperiod; }
    void set_FramePeriod(int32_t v) { m_frameperiod = v; }

    // Set when a drawing or effect step raised an exception.
    bool error() const { return m_error; }

  protected:
    // `logName` names the layer kind in the effect's log lines.
    explicit TEffectQuadLayer(std::string logName) : m_effect(std::move(logName)) {}
    ~TEffectQuadLayer() = default;

    TLayerEffect m_effect;
    std::mutex FObjectLock;
    bool m_error = false;
    int32_t m_interval = 0;
    int32_t m_frameperiod = 16;
    TexturePtr m_original_Texture;
    std::atomic<bool> m_startplay{false};
    std::atomic<bool> m_loadeffectfile_finish{false};
    std::atomic<bool> m_TranstionsComplete{false};
    std::atomic<bool> m_pause{false};
};

}  // namespace kav::layers

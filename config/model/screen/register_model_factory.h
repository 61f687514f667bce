#pragma once
// The seam through which a screen copy gives its display parameters a driver-chip register model.
// The register models are built on the screen model, so the screen model cannot create them itself:
// the register-model code installs one factory per process at start-up. Without a factory, no model
// is created and existing models stay as they are.
#include <cstdint>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "config/model/screen/persistent.h"

namespace kav::cfg {

class TScreen;
class TRxc_DPARA;

class RegisterModelFactory {
  public:
    virtual ~RegisterModelFactory() = default;
    // A new model of `mode` (1 to 19) for the screen; `chipTypeNode` may be null.
    virtual std::unique_ptr<TPersistent> Create(int mode, TScreen& owner, std::uint32_t maxChnCount,
                                                pugi::xml_node chipTypeNode,
                                                TRxc_DPARA& ownerDpara) const = 0;
    // The mode (1 to 19) of an existing model; 0 when it is none of them.
    virtual int ModeOf(const TPersistent& model) const = 0;
    // The Silan data-file name of a mode-17 model.
    virtual std::string SilanFileName(const TPersistent& model) const = 0;
    virtual void SetSilanFileName(TPersistent& model, const std::string& name) const = 0;
};

// Installs the factory (null removes it); the factory must outlive its use.
void SetRegisterModelFactory(const RegisterModelFactory* factory);
const RegisterModelFactory* GetRegisterModelFactory();

}  // namespace kav::cfg

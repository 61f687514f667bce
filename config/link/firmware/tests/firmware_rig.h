/*
 * Supplies firmware tests with an open link and a ready command call. The constructor joins the
 * rig's guard and link with the fixture's packet and status in `call_`; SetUp then opens the link
 * and TearDown closes it. Tests prepare or inspect the simulated card directly and can list the
 * requests it received.
 */
#pragma once
// A receiving card on the simulator with its firmware loader, addressed by the request packet.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "config/link/commands/command_primitives.h"
#include "sim/controller/sim_loader.h"
#include "sim/controller/testing/serial_sim_rig.h"

namespace kav::link::testing {

class FirmwareRig : public ::testing::Test {
  protected:
    FirmwareRig()
        : rig_(sim::testing::SerialSimRig::OneDeviceWithCards(3, 0)),
          call_{rig_.guard, rig_.link, packet_, status_, 0} {
        packet_.SetSrc_addr(kPcAddress);
        packet_.SetDst_addr(kCard);
        packet_.SetController_Class(1);
        loader_.Install(rig_.controller);
    }
    void SetUp() override { ASSERT_TRUE(rig_.guard.OpenLink(rig_.link)); }
    void TearDown() override { rig_.guard.CloseLink(rig_.link, true); }

    sim::SimCard& Card() { return *rig_.controller.ReceivingCard(0, 0, 1); }
    std::vector<sim::SimRequest> Sent(uint8_t command) const {
        std::vector<sim::SimRequest> out;
        for (const auto& r : rig_.controller.Requests())
            if (r.command == command) out.push_back(r);
        return out;
    }
    // Runs `f` inside the controller's Locked call. The plain `auto` result is a copy, never a
    // reference into the card.
    template <typename F>
    auto Loader(F&& f) {
        return rig_.controller.Locked([&] { return f(loader_.Card(kCard)); });
    }
    // The node points into `catalog_`, so a second call invalidates the node returned earlier.
    pugi::xml_node Controller(const char* xml) {
        EXPECT_TRUE(catalog_.load_string(xml));
        return catalog_.first_child();
    }

    static constexpr uint16_t kCard = 0x0001;
    sim::testing::SerialSimRig rig_;
    sim::SimLoader loader_;
    TPhy1Packet packet_;
    cfg::tag_SendStatus status_;
    // Must stay below the members its initialiser uses, as members are built in declaration order.
    TCommandCall call_;
    pugi::xml_document catalog_;
};

}  // namespace kav::link::testing

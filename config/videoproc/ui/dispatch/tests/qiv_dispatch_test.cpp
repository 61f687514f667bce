// The console's requests as the worker receives them, the busy guard and the parameter address by
// protocol generation.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>

#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/worker/communicate_thread.h"
#include "config/videoproc/ui/dispatch/qiv_dispatch.h"

namespace kav::vp {
namespace {

// The first column serves protocol 0, the second protocols 1 and 2, the third protocol 3. Protocol
// 4 has no address, and an absent third column gives none either: with no3, protocol 3 yields
// nullopt and does not fall back to 0x20.
TEST(QIVDispatchTest, ParameterAddressFollowsTheRegisterMapOfTheProtocol) {
    const TQIVParamColumns all{0x10, 0x20, 0x30};
    const TQIVParamColumns no3{0x10, 0x20, std::nullopt};
    struct Case {
        const TQIVParamColumns* columns;
        std::uint16_t protocol;
        std::optional<std::uint8_t> expected;
    };
    const Case cases[] = {{&all, 0, 0x10},         {&all, 1, 0x20},         {&all, 2, 0x20}, {&all, 3, 0x30},
                          {&all, 4, std::nullopt}, {&no3, 3, std::nullopt}, {&no3, 2, 0x20}};
    for (const Case& c : cases)
        EXPECT_EQ(QIVParamAddress(*c.columns, c.protocol), c.expected) << c.protocol;
}

TEST(QIVDispatchTest, DeviceAddressIsTakenFromTheWorkingCopy) {
    cfg::TQIV_para working;
    working.QIV_Type = 0x5C52;
    working.Address_No = 4;
    const TQIVDeviceAddress device = QIVDeviceAddressOf(working);
    EXPECT_EQ(device.qivType, 0x5C52);
    EXPECT_EQ(device.addressNo, 4);
}

// The requests the worker ran, as its operation saw them.
struct Seen {
    // Held where the operation appends a request and where RunOne reads the last one, since the
    // worker may run the operation on another thread than the test's.
    std::mutex mutex;
    std::vector<link::TWorkerRequest> requests;
};

class QIVDispatchWorkerTest : public ::testing::Test {
  protected:
    // The same recording operation stands in for four send kinds. It copies the request and
    // returns true without touching the rig's link, so a test sees what was queued and no device
    // exchange is involved. A kind missing from this list would not be recorded.
    QIVDispatchWorkerTest() : worker(rig.guard, rig.link) {
        for (cfg::TSendType kind : {cfg::SendType_QIV_Connecting, cfg::SendType_QIV_ReadParas,
                                    cfg::SendType_QIV_WriteComPara, cfg::SendType_QIV_SetupParas}) {
            worker.RegisterOperation(kind, [this](link::TWorkerJob& job) {
                std::lock_guard lock(seen.mutex);
                seen.requests.push_back(job.request);
                return true;
            });
        }
    }
    // Queues through a fresh dispatcher and hands back a copy of the request the operation
    // recorded. Nothing queued, or a worker that does not finish in time, gives nullopt, which the
    // tests catch with ASSERT_TRUE before they look inside.
    std::optional<link::TWorkerRequest> RunOne(const std::function<bool(TQIVDispatcher&)>& queue) {
        // Taken before queueing, because a fast worker could finish before the wait begins. With 0
        // finished here, the wait ends once the count reaches 1.
        const auto before = worker.FinishedCount();
        TQIVDispatcher dispatcher(rig.guard, rig.link, &worker, window.handle());
        if (!queue(dispatcher)) return std::nullopt;
        if (!kav::testing::PumpUntil([&] { return worker.FinishedCount() > before; })) return std::nullopt;
        std::lock_guard lock(seen.mutex);
        return seen.requests.back();
    }

    testing::QIVSerialSimRig rig{1, false};
    testing::QIVReportWindow window{rig.guard};
    Seen seen;
    // Declared last, so it is built after the rig it refers to and destroyed first, while the
    // recorded requests its operations write to still exist.
    link::TCommunicateThread worker;
};

// A connect request has a text and a window but no arguments. QIVRequestText has already put the
// device's name in place of "%s" when the request is queued.
TEST_F(QIVDispatchWorkerTest, ConnectIsALinkOnlyRequestOfKindConnecting) {
    const auto request =
        RunOne([](TQIVDispatcher& d) { return d.QueueConnect(QIVRequestText("Search %s")); });
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->SendType, cfg::SendType_QIV_Connecting);
    EXPECT_EQ(request->MessageStr, "Search video processor");
    EXPECT_EQ(request->hdl, window.handle());
    EXPECT_FALSE(request->Args.has_value());
    // The worker's closing report reaches the console's window with the request's result.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return !window.OfKind(link::kReportQIVFinished).empty(); }));
}

// Distinct numbers show that no two arguments are swapped: 0x21 must arrive as the address, 77 as
// the value, 3 as the device number and 2 as the special sign.
TEST_F(QIVDispatchWorkerTest, OneValueWriteCarriesAddressValueDeviceAndApplyAll) {
    const auto request = RunOne([](TQIVDispatcher& d) {
        return d.QueueOneValue(cfg::SendType_QIV_WriteComPara, "Brightness", 0x21, 77, {0x5C52, 3}, true, 2);
    });
    ASSERT_TRUE(request.has_value());
    const auto* item = request->ArgsAs<link::TQIVItemRequest>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->qiv_addr, 0x21);
    EXPECT_EQ(item->qiv_data, 77);
    EXPECT_EQ(item->qiv_type, 0x5C52);
    EXPECT_EQ(item->qiv_AddressNo, 3);
    EXPECT_TRUE(item->ApplyAll);
    EXPECT_EQ(item->qiv_SpecialSign, 2);
}

// The width is 1920 when the request is queued and 640 straight after. The worker must still see
// 1920, so later edits in the console cannot alter a write that is waiting.
TEST_F(QIVDispatchWorkerTest, ParameterRecordRequestOwnsACopyOfTheWorkingCopy) {
    cfg::TQIV_para working;
    working.LED_W = 1920;
    const auto request = RunOne([&](TQIVDispatcher& d) {
        const bool queued =
            d.QueueParameterRecord(cfg::SendType_QIV_SetupParas, "Setup", working, false, 0x0F);
        working.LED_W = 640;  // the console edits on after queueing
        return queued;
    });
    ASSERT_TRUE(request.has_value());
    const auto* args = request->ArgsAs<link::TQIVParasRequest>();
    ASSERT_NE(args, nullptr);
    // Given a pointer, any_cast returns null on another stored type instead of throwing, so the
    // next assertion also checks that the record travels as a shared_ptr.
    const auto* record = std::any_cast<std::shared_ptr<cfg::TQIV_para>>(&args->VPH_Paras.value);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ((*record)->LED_W, 1920);
    EXPECT_EQ(args->qiv_SpecialSign, 0x0F);
}

// LinkBusy is asked before and after the test itself takes the link, so the change can come from
// the hold alone. The link is released again at the end.
TEST_F(QIVDispatchWorkerTest, BusyLinkIsReportedAndAFreeOneIsNot) {
    TQIVDispatcher dispatcher(rig.guard, rig.link, &worker, 0);
    EXPECT_FALSE(dispatcher.LinkBusy());
    ASSERT_TRUE(rig.guard.HoldLink(rig.link, cfg::ptNormal));
    EXPECT_TRUE(dispatcher.LinkBusy());
    rig.guard.ReleaseLink(rig.link);
}

// A null worker is allowed: the queueing call returns false, and the caller learns that no request
// is on its way.
TEST(QIVDispatchNoWorkerTest, WithoutAWorkerNothingIsQueued) {
    testing::QIVSerialSimRig rig{1, false};
    TQIVDispatcher dispatcher(rig.guard, rig.link, nullptr, 0);
    EXPECT_FALSE(dispatcher.QueueConnect("x"));
}

}  // namespace
}  // namespace kav::vp

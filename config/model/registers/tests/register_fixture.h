#pragma once
// A screen configuration for the register-model tests: one sending card (installed as the library's
// configuration), one screen of 16 scan rows, and a scan library holding its scan description.
#include <gtest/gtest.h>

#include <memory>

#include <pugixml.hpp>

#include "config/model/common/shared_data.h"
#include "config/model/registers/library_tx.h"
#include "config/model/scan/tests/scan_fixture.h"
#include "config/model/screen/tx.h"

namespace kav::cfg::test {

class RegisterFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ScanJson index = EmptyScanLibraryIndex();
        index["ScanList"][0]["SixTeenList"].push_back(MakeScan(16, 0, 1, 32));
        index["ScanList"][0]["ThirtyTwoList"].push_back(MakeScan(32, 0, 1, 32));
        SharedData().ScanLibrary = index;
        tx.AddScreen(std::make_unique<TScreen>());
        screen().Scan = 16;
        screen().RouteSeq = 1;
        SetLibraryTx(&tx);
    }
    void TearDown() override {
        SetLibraryTx(nullptr);
        SharedData().ScanLibrary = ScanJson::object();
    }
    TScreen& screen() { return tx.GetScreen(0); }
    TRxc_DPARA& dpara() { return screen().DPara(); }
    void SetFrameRate(std::uint16_t rate) { tx.GetTxc(0).DVI_Frame = rate; }
    // A chip catalog entry parsed from `xml`; it replaces the one made before.
    pugi::xml_node Chip(const char* xml) {
        chipDoc.reset();
        EXPECT_TRUE(chipDoc.load_string(xml));
        return chipDoc.first_child();
    }

    kav::testing::TempProgramFolder folder;
    TTx tx;
    pugi::xml_document chipDoc;
};

}  // namespace kav::cfg::test

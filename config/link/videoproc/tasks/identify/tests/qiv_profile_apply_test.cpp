/*
 * Checks how applying an identified device type to the shared state switches the active profile
 * and the two frame lengths. Each test fills the state's catalog list, calls ApplyQIVDeviceProfile
 * with a hand-made identity and reads the state back. One takes a known model and then an unknown
 * one on the same state, the other an entry whose array text does not parse.
 */
#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/link/videoproc/tasks/identify/qiv_profile_apply.h"
#include "config/model/catalogs/catalog_document.h"

namespace kav::vp {
namespace {

cfg::tag_QIVVersion Identity(std::uint16_t type, std::uint8_t function) {
    cfg::tag_QIVVersion v;
    v.QIV_Type = type;
    v.Firmware_Function = function;
    return v;
}

TEST(QIVProfileApplyTest, IdentifiedModelBecomesTheStatesProfile) {
    TQIVSharedState state;
    state.QIVCatalogClassList = QIVListCatalog().list;

    TQIVProfileApplication result = ApplyQIVDeviceProfile(state, Identity(23890, 0x01));  // QIV-P2K, wide
    EXPECT_TRUE(result.found);
    EXPECT_EQ(state.Profile().QIV_Name, "QIV-P2K");
    EXPECT_EQ(state.Profile().Range_LED_W_Max, 3840);
    EXPECT_EQ(state.QIVPackageDataLen, 1536);
    EXPECT_EQ(state.QIVSendUnitLen, 1024);

    // An unknown type is not an error: the state falls back to the unconnected profile with both
    // lengths at 512, so the 1536 and 1024 of the model applied before do not stay behind.
    result = ApplyQIVDeviceProfile(state, Identity(4321, 0));
    EXPECT_FALSE(result.found);
    EXPECT_EQ(state.Profile().QIV_Name, "Unconnected");
    EXPECT_FALSE(state.Profile().QIV_Connected);
    EXPECT_EQ(state.QIVPackageDataLen, 512);
    EXPECT_EQ(state.QIVSendUnitLen, 512);
}

TEST(QIVProfileApplyTest, BrokenEntryChangesNothing) {
    const cfg::TCatalog catalog = cfg::LoadCatalogText(
        R"(<Root_QIV><Class_List><QIV_Class_List><QIV_List>
             <QIV QIV_Type="7" Package_Data_Len="64"><Source_Array>{1,x}</Source_Array></QIV>
           </QIV_List></QIV_Class_List></Class_List></Root_QIV>)",
        "Root_QIV", "Class_List");
    TQIVSharedState state;
    state.QIVCatalogClassList = catalog.list;
    // Gives the state a known start: after the throw the length must still be 512, not the 64 of
    // the broken entry.
    state.ResetQIVState();
    EXPECT_THROW(ApplyQIVDeviceProfile(state, Identity(7, 0)), cfg::TCatalogError);
    EXPECT_EQ(state.Profile().QIV_Name, "Unconnected");
    EXPECT_EQ(state.QIVPackageDataLen, 512);
}

}  // namespace
}  // namespace kav::vp

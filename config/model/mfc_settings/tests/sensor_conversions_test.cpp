/*
 * Checks the conversions between list positions, device codes and setting values, including their
 * fallbacks, and the temperature unit formulas.
 */
#include <gtest/gtest.h>

#include "config/model/mfc_settings/sensor_conversions.h"

namespace kav::cfg {
namespace {

TEST(SensorConversionsTest, ListPositions) {
    struct Case {
        int index;
        int tempType, unit, alarm, ioRole;
    };
    // Positions 0 to 3 cover the lists; 4 and 255 lie past the end and show the fallbacks. These
    // differ by function: an alarm role becomes none, while an output role becomes power.
    const Case cases[] = {
        {0, 1, 1, MfcIO_None, MfcIO_None},  {1, 2, 2, MfcIO_Power, MfcIO_Power},
        {2, 2, 1, MfcIO_Fan, MfcIO_Fan},    {3, 2, 1, MfcIO_AirConditioner, MfcIO_AirConditioner},
        {4, 2, 1, MfcIO_None, MfcIO_Power}, {255, 2, 1, MfcIO_None, MfcIO_Power},
    };
    for (const auto& c : cases) {
        auto i = static_cast<uint8_t>(c.index);
        EXPECT_EQ(TempTypeFromIndex(i), c.tempType) << c.index;
        EXPECT_EQ(TempUnitFromIndex(i), c.unit) << c.index;
        EXPECT_EQ(AlarmPowerFromIndex(i), c.alarm) << c.index;
        EXPECT_EQ(MfcIOTypeFromIndex(i), c.ioRole) << c.index;
        EXPECT_EQ(HumTypeFromIndex(i), 2);
    }
}

// The alarm conversion is one-way for fan and air conditioner, which both give position 0; the
// output roles return unchanged.
TEST(SensorConversionsTest, BackToPositions) {
    EXPECT_EQ(TempTypeToIndex(1), 0);
    EXPECT_EQ(TempTypeToIndex(2), 1);
    EXPECT_EQ(TempUnitToIndex(1), 0);
    EXPECT_EQ(TempUnitToIndex(2), 1);
    EXPECT_EQ(HumTypeToIndex(2), 0);
    EXPECT_EQ(AlarmPowerToIndex(MfcIO_Power), 1);
    EXPECT_EQ(AlarmPowerToIndex(MfcIO_Fan), 0);
    EXPECT_EQ(AlarmPowerToIndex(MfcIO_AirConditioner), 0);
    const TMfcIO_Type roles[] = {MfcIO_None, MfcIO_Power, MfcIO_Fan, MfcIO_AirConditioner};
    for (auto role : roles)
        EXPECT_EQ(MfcIOTypeFromIndex(MfcIOTypeToIndex(role)), role);
}

TEST(SensorConversionsTest, DeviceValuesAndUnits) {
    EXPECT_EQ(TempTypeFromDevice(1), 1);
    EXPECT_EQ(TempTypeFromDevice(0), 2);
    EXPECT_EQ(TempTypeFromDevice(3), 2);
    EXPECT_EQ(HumTypeFromDevice(1), 2);
    EXPECT_TRUE(BriSensorFromDevice(0));
    EXPECT_DOUBLE_EQ(CelsiusToFahrenheit(100), 212);
    // -40 is the point where both scales meet: -40 * 1.8 + 32 = -40.
    EXPECT_DOUBLE_EQ(CelsiusToFahrenheit(-40), -40);
    EXPECT_DOUBLE_EQ(FahrenheitToCelsius(212), 100);
    // A tolerance is needed because the intermediate 70.7 has no exact binary form.
    EXPECT_NEAR(FahrenheitToCelsius(CelsiusToFahrenheit(21.5)), 21.5, 1e-12);
}

}  // namespace
}  // namespace kav::cfg

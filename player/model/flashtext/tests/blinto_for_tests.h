#pragma once
// Test binaries that play flash-text movies load the built Blinto library once, as the player's
// start-up does, before any test runs.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "player/model/flashtext/flash_movies.h"

namespace kav::model::testing_support {

class BlintoLoaded : public ::testing::Environment {
  public:
    void SetUp() override {
        void* library = ::dlopen(KAV_BLINTO_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        ASSERT_NE(library, nullptr) << ::dlerror();
        gBlintoHandle = library;
    }
};

inline ::testing::Environment* const kBlintoLoaded = ::testing::AddGlobalTestEnvironment(new BlintoLoaded);

}  // namespace kav::model::testing_support

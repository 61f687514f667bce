// Linked into test suites whose code asks the program's element factory about kinds (type numbers,
// traits): registers every element kind before the first test runs, as the main window does at
// start-up.
#include <gtest/gtest.h>

#include "player/mainwindow/kinds/element_kinds.h"

namespace {

class ProgramKindsEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { kav::mainwindow::RegisterElementKinds(); }
};

// gtest owns and runs the environment.
const ::testing::Environment* const kRegistered =
    ::testing::AddGlobalTestEnvironment(new ProgramKindsEnvironment);

}  // namespace

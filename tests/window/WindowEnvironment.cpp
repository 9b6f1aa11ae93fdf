// One headless application for the window tests: views, windows and alerts.
#include <TestAlerts.h>
#include <TestApp.h>

#include <gtest/gtest.h>

#include "window/YearViews.h"

namespace {

class StorageEnvironment : public ::testing::Environment {
public:
  void SetUp() override
  {
    TestApp::Start(BRect(0, 0, 1023, 767));
    TestAlerts::Install();
    // Every week written back is checked against the merge the recovery record and the
    // export take.
    YearViews::CheckMerges(true);
  }
  void TearDown() override { TestApp::Stop(); }
};

[[maybe_unused]] ::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new StorageEnvironment);

} // namespace

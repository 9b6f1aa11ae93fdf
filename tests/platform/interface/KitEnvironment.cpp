// One headless application for every test of the program, on a 1024 x 768 screen.
#include <TestApp.h>

#include <gtest/gtest.h>

namespace {

class KitEnvironment : public ::testing::Environment {
public:
  void SetUp() override { TestApp::Start(BRect(0, 0, 1023, 767)); }
  void TearDown() override { TestApp::Stop(); }
};

[[maybe_unused]] ::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new KitEnvironment);

} // namespace

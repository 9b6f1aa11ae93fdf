// One headless application for the GUI tests of the diary text view.
#include <TestApp.h>

#include <gtest/gtest.h>

namespace {

class GuiEnvironment : public ::testing::Environment {
public:
  void SetUp() override { TestApp::Start(BRect(0, 0, 1023, 767)); }
  void TearDown() override { TestApp::Stop(); }
};

[[maybe_unused]] ::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace

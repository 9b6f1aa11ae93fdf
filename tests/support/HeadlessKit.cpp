// One headless application, on a 1024 x 768 screen, for a whole GUI test program; it is
// stopped before the program's own teardown. Linked into every program made with
// pn_gui_test().
#include <TestApp.h>

#include <gtest/gtest.h>

namespace {

class HeadlessKit : public ::testing::Environment {
public:
  void SetUp() override { TestApp::Start(BRect(0, 0, 1023, 767)); }
  void TearDown() override { TestApp::Stop(); }
};

[[maybe_unused]] ::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new HeadlessKit);

} // namespace

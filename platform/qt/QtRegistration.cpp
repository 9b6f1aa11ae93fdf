// Makes BApplication use the Qt backend in every program that links kit_qt. The
// link option in CMakeLists.txt keeps this file in the link although nothing calls it.
#include "AppBackend.h"
#include "QtAppBackend.h"

extern "C" {
int pn_qt_backend_anchor = 0;
}

namespace {

std::unique_ptr<AppBackend> make_qt_backend()
{
  return std::make_unique<QtAppBackend>();
}

struct Registration {
  Registration() { set_app_backend_factory(&make_qt_backend); }
} sRegistration;

} // namespace

// kit-demo: one window of views drawn with the kit, for a look at it on a display.
#include <Application.h>

#include "DemoWindow.h"

namespace {

class DemoApp : public BApplication {
public:
  DemoApp() : BApplication("application/x-vnd.pn-kit-demo") {}
  void ReadyToRun() override { (new DemoWindow(BRect(80, 60, 479, 379)))->Show(); }
};

} // namespace

int main()
{
  DemoApp app;
  app.Run();
  return 0;
}

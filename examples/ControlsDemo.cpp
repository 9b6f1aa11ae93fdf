// Opens the window of menus and controls; quitting it (Control-Q or its close box)
// ends the program.
#include <Application.h>

#include "ControlsWindow.h"

int main()
{
  BApplication application("application/x-vnd.pn-kit-controls");
  auto* window = new ControlsWindow(BRect(100, 100, 549, 439));
  window->Show();
  application.Run();
  return 0;
}

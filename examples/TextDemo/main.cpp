// text-demo: the diary's styled text view in a scrolled window, for a person to type
// in: keys, the mouse, an input method, the clipboard, undo, styles and wrapping.
//
//   text-demo
#include <Application.h>

#include "TextDemoWindow.h"

namespace {

class TextDemoApp : public BApplication {
public:
  TextDemoApp() : BApplication("application/x-vnd.pn-text-demo") {}
  void ReadyToRun() override { (new TextDemoWindow(BRect(60, 60, 619, 459)))->Show(); }
};

} // namespace

int main()
{
  TextDemoApp app;
  app.Run();
  return 0;
}

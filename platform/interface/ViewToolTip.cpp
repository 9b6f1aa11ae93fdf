// Tool tips: the view keeps its text, the window finds it under the pointer when the
// display asks, and the display shows it.
#include "View.h"

#include "HostWindow.h"
#include "Window.h"

void BView::SetToolTip(const char* text)
{
  std::string tip = text != nullptr ? text : "";
  if (tip == fToolTip)
    return;
  fToolTip = std::move(tip);
  if (fWindow != nullptr && fWindow->_Host() != nullptr)
    fWindow->_Host()->ToolTipChanged();
}

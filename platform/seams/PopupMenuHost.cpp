/*
 * Keeps one popup host pointer for the process, null until set.
 */
#include "PopupMenuHost.h"

namespace {
PopupMenuHost* gHost = nullptr;
}

PopupMenuHost* popup_menu_host()
{
  return gHost;
}

void set_popup_menu_host(PopupMenuHost* host)
{
  gHost = host;
}

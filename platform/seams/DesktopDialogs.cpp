/*
 * Keeps one dialog backend pointer for the process, null until set.
 */
#include "DesktopDialogs.h"

namespace {
DialogBackend* gDialogs = nullptr;
}

DialogBackend* dialog_backend()
{
  return gDialogs;
}

void set_dialog_backend(DialogBackend* backend)
{
  gDialogs = backend;
}

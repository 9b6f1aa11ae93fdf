#include "window/StorageHost.h"

#include <Alert.h>

bool StorageHost::AskSaveChanges()
{
  BAlert* alert = new BAlert("Save File", "Save changes to the diary file?", "No", "Yes");
  return alert->Go() == 1;
}

void StorageHost::Alert(const char* text, const char* button)
{
  BAlert* alert = new BAlert("", text, button, nullptr, nullptr, B_WIDTH_AS_USUAL, B_STOP_ALERT);
  alert->Go();
}

// SIGTERM and SIGHUP (the desktop ending the session) end the diary after it has
// written the recovery record of whatever is unsaved. The handler only notes the
// signal in a pipe; a small thread reads it and posts the message to the application,
// whose thread does the writing. An application that has not ended five seconds later
// (held in a question at the start) is ended by that thread.
#pragma once

#include <Messenger.h>
#include <SupportDefs.h>

// Sends `what` to target once one of the signals arrives; a target that is gone by then
// (the application deleted) gets nothing. Called once, before the loop.
void WatchSessionSignals(const BMessenger& target, uint32 what);

// SIGTERM and SIGHUP (the desktop ending the session) end the diary after it has
// written the recovery record of whatever is unsaved. The handler only notes the
// signal in a pipe; a small thread reads it and posts the message to the application,
// whose thread does the writing. An application that has not ended five seconds later
// (held in a question at the start) is ended by that thread.
#pragma once

#include <SupportDefs.h>

class BLooper;

// Posts `what` to target once one of the signals arrives. Called once, before the loop.
void WatchSessionSignals(BLooper* target, uint32 what);

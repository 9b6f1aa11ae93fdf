// Starting the diary again once it has closed: the running program is replaced by a
// fresh start of its own executable, with the same environment, without a shell.
#pragma once

// Replaces the process by a new start of the running program. Returns only when that
// could not be done, with the reason (errno).
int RestartProgram();

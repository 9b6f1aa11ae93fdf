/*
 * Holds the start values of the variables the diary's windows share.
 */
#include "window/WindowGlobals.h"

// Right is less than left, so IsValid() is false until a frame is set.
BRect screenRect(0, 0, -1, -1);
PnWindow* mainWindow = nullptr;
const char* const viewName[7] = {"viewsun", "viewmon", "viewtue", "viewwed",
                                 "viewthu", "viewfri", "viewsat"};

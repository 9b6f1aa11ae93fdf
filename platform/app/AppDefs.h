// Message codes of the kit, the input method protocol and the standard cursors.
#pragma once

#include "SupportDefs.h"

enum : uint32 {
  // Application and window life.
  B_QUIT_REQUESTED = '_QRQ',
  B_ABOUT_REQUESTED = '_ABR',
  B_READY_TO_RUN = '_RTR',
  B_WINDOW_ACTIVATED = '_ACT',
  B_WINDOW_RESIZED = '_WRS',
  B_WINDOW_MOVED = '_WMV',
  B_PULSE = '_PUL',
  // Escape pressed where no view takes it: a dialog closes as its Cancel does.
  B_CANCEL = '_CNL',
  // A save panel's choice (BFilePanel): "directory" and "name".
  B_SAVE_REQUESTED = '_SRQ',

  // Input, as the window's current message while a hook runs.
  B_KEY_DOWN = '_KYD',
  B_KEY_UP = '_KYU',
  B_MODIFIERS_CHANGED = '_MCH',
  B_MOUSE_DOWN = '_MDN',
  B_MOUSE_UP = '_MUP',
  B_MOUSE_MOVED = '_MMV',
  B_MOUSE_WHEEL_CHANGED = '_MWC',
  B_VIEW_RESIZED = '_VRS',
  B_VIEW_MOVED = '_VMV',

  // Standard editing commands.
  B_CUT = 'CCUT',
  B_COPY = 'COPY',
  B_PASTE = 'PSTE',
  B_SELECT_ALL = 'SALL',
  B_UNDO = 'UNDO',
  B_REDO = 'REDO',

  // Data handed over by drag and drop or the clipboard.
  B_SIMPLE_DATA = 'DATA',
  B_MIME_DATA = 'MIME',
  B_ARCHIVED_OBJECT = 'ARCV',
  B_REFS_RECEIVED = '_RRC',

  B_CLIPBOARD_CHANGED = 'CLCH',
  B_INPUT_METHOD_EVENT = 'IMEV',
  B_NO_REPLY = '_NRP',
};

// The "be:opcode" of a B_INPUT_METHOD_EVENT.
enum {
  B_INPUT_METHOD_STARTED = 0,
  B_INPUT_METHOD_STOPPED = 1,
  B_INPUT_METHOD_CHANGED = 2,
  B_INPUT_METHOD_LOCATION_REQUEST = 3,
};

// Field names of input method messages.
inline constexpr const char* B_INPUT_METHOD_OPCODE = "be:opcode";
inline constexpr const char* B_INPUT_METHOD_STRING = "be:string";
inline constexpr const char* B_INPUT_METHOD_CONFIRMED = "be:confirmed";
inline constexpr const char* B_INPUT_METHOD_SELECTION = "be:selection";
inline constexpr const char* B_INPUT_METHOD_CLAUSE_START = "be:clause_start";
inline constexpr const char* B_INPUT_METHOD_CLAUSE_END = "be:clause_end";
inline constexpr const char* B_INPUT_METHOD_REPLY_TO = "be:reply_to";
inline constexpr const char* B_INPUT_METHOD_LOCATION = "be:location_reply";
inline constexpr const char* B_INPUT_METHOD_HEIGHT = "be:height_reply";

// Cursors for BApplication::SetCursor and BView::SetViewCursor. Each names a shape
// of the system's cursor theme; only its address matters.
inline constexpr unsigned char B_HAND_CURSOR[] = {'h', 'a', 'n', 'd'};
inline constexpr unsigned char B_I_BEAM_CURSOR[] = {'b', 'e', 'a', 'm'};
inline constexpr unsigned char B_CURSOR_SYSTEM_DEFAULT[] = {'a', 'r', 'r', 'w'};

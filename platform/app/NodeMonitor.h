// Node monitoring: a looper asks to be told when a file or a folder changes, and is
// sent B_NODE_MONITOR messages with an "opcode" (B_STAT_CHANGED, B_ENTRY_REMOVED,
// B_ENTRY_MOVED, B_ENTRY_CREATED), the watched "path" and, for an entry of a watched
// folder, its "name".
//
// On Linux this stands on inotify. One watcher thread reads the events and posts them
// through the messengers that asked (posting is safe from any thread), so they are
// handled in the looper's own turn like any other message. A watch follows the node
// it was set on, not its name: once the file is renamed over or removed, its watch ends
// (after one B_ENTRY_MOVED or B_ENTRY_REMOVED) and whoever wants the new file at that
// name watches it again. Links are never followed.
#pragma once

#include "Messenger.h"
#include "SupportDefs.h"

enum {
  B_NODE_MONITOR = 'NDMN',
};

// What is watched (flags of watch_node).
enum {
  B_STOP_WATCHING = 0x0000,
  // The node's data, size, times, mode or attributes changed.
  B_WATCH_STAT = 0x0001,
  // The node was renamed, moved away or removed.
  B_WATCH_NAME = 0x0002,
  // Entries of a folder were created, removed or renamed (by "name").
  B_WATCH_DIRECTORY = 0x0004,
};

// The "opcode" of a B_NODE_MONITOR message.
enum {
  B_ENTRY_CREATED = 1,
  B_ENTRY_REMOVED = 2,
  B_ENTRY_MOVED = 3,
  B_STAT_CHANGED = 4,
};

// Watches the node at path for the target. Watching the same path for the same target
// again replaces its flags; B_STOP_WATCHING ends that one watch. B_ENTRY_NOT_FOUND
// when there is no node at path.
status_t watch_node(const char* path, uint32 flags, const BMessenger& target);
// Ends every watch of the target.
status_t stop_watching(const BMessenger& target);

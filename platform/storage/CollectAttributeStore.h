// Tidying a folder's attribute store (AttributeStore.h), for callers that replace or
// remove files by name: a rename over a file, or an unlink, drops the file's references
// without the typed calls seeing it.
#pragma once

#include <SupportDefs.h>

class BDirectory;
class BNode;

// Removes every companion in the folder's store that no entry of the folder refers to,
// and the store folder when it is then empty. B_OK when there is no store. When an
// entry cannot be looked into (a file the process may not read), nothing is removed and
// the status says why.
status_t collect_attribute_store(const BDirectory& folder);

// True when a typed attribute of the node lives in its folder's store, so that
// replacing or removing the node calls for collect_attribute_store afterwards.
bool refers_to_attribute_store(const BNode& node);

// After a typed attribute call of this thread gave B_NOT_ALLOWED because a store was
// not to be trusted (someone else's, a link, open to others): why, naming the store,
// for the caller's message ("the attribute store \"/tmp/shared/.be-attrs-0\" belongs
// to another user"). Empty when that call was refused for another reason.
const char* attribute_store_refusal();

/*
 * Lets callers that hold only a BDirectory or BNode tidy a folder's store, test whether that is
 * needed, and fetch a refusal's reason.
 */
#include "CollectAttributeStore.h"

#include <vector>

#include "AttributeReferences.h"
#include "AttributeStore.h"
#include "Directory.h"
#include "Node.h"

status_t collect_attribute_store(const BDirectory& folder)
{
  if (folder.InitCheck() != B_OK)
    return folder.InitCheck();
  return AttributeStore(folder.Descriptor()).Collect();
}

bool refers_to_attribute_store(const BNode& node)
{
  if (node.InitCheck() != B_OK || node.IsPathOnly())
    return false;
  std::vector<attr_codec::AttrId> ids;
  attr_refs::ReferencesOf(node.Descriptor(), &ids);
  return !ids.empty();
}

// The pointer leads into this thread's own string, so copy the text before another attribute call.
const char* attribute_store_refusal()
{
  return AttributeStore::Refusal().c_str();
}

/*
 * Holds an absolute path as text and finds its leaf by text alone.
 */
#include "EntryRef.h"

#include <utility>

entry_ref::entry_ref(std::string absolutePath) : path(std::move(absolutePath)) {}

std::string entry_ref::Name() const
{
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

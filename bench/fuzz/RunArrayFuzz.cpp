// Feeds random bytes to the run-array reader: it must refuse or accept them without
// a fault, and whatever it accepts must flatten to bytes that read back equal.
#include <RunArrayFlattener.h>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  auto runs = RunArrayFlattener::Unflatten(data, size);
  if (runs == nullptr)
    return 0;
  std::vector<uint8> flat = RunArrayFlattener::Flatten(*runs);
  auto again = RunArrayFlattener::Unflatten(flat.data(), flat.size());
  if (again == nullptr || again->Count() != runs->Count())
    std::abort();
  for (int32 i = 0; i < runs->Count(); i++) {
    if (!(again->runs[i] == runs->runs[i]))
      std::abort();
  }
  return 0;
}

// Where a copy's messages go: straight to standard output, or to a sink that keeps them
// until their turn comes (a worker's copy is told in the order of the walk, not in the
// order the copies end).
#pragma once

#include <functional>
#include <string>

class Report {
public:
  using Sink = std::function<void(std::string&& text)>;

  // Says everything on standard output at once.
  Report() = default;
  explicit Report(Sink sink) : fSink(std::move(sink)) {}
  // Appends everything to text.
  explicit Report(std::string* text) : fText(text) {}

  void Say(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
  Sink fSink;
  std::string* fText = nullptr;
};

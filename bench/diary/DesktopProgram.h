// A program started on the benchmarks' display as a desktop starts it: a fresh home of
// its own (settings, runtime folder), the display, the session bus, its output thrown
// away. Killed, never quit, when it goes, so that it saves nothing; its home goes too.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

class VirtualDisplay;

class DesktopProgram {
public:
  using Clock = std::chrono::steady_clock;

  explicit DesktopProgram(const VirtualDisplay& display);
  ~DesktopProgram();
  DesktopProgram(const DesktopProgram&) = delete;
  DesktopProgram& operator=(const DesktopProgram&) = delete;

  // The diary's data folder in the home ("Plenna" in its settings folder), made.
  std::string DiaryFolder() const;

  // Starts program with the arguments after it; false when it could not be started.
  bool Start(const std::string& program, const std::vector<std::string>& arguments = {});
  Clock::time_point Started() const { return fStarted; }
  // The most memory it has held so far (VmHWM), in kilobytes.
  long PeakKb() const;
  // Kills it (at once, so that it saves nothing) and keeps the processor time it used.
  void Kill();
  // Seconds of processor time, user and system, once killed.
  double CpuSeconds() const { return fCpuSeconds; }

private:
  const VirtualDisplay& fDisplay;
  std::string fHome;
  pid_t fPid = -1;
  Clock::time_point fStarted;
  double fCpuSeconds = 0;
};

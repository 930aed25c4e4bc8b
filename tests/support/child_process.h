// A program started by a test, with extra environment variables, its standard output
// and error captured into files. The destructor kills it if it still runs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvane::testing {

class ChildProcess {
 public:
  ChildProcess(std::vector<std::string> arguments, std::map<std::string, std::string> environment,
               const std::filesystem::path& outputDir);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }

  // The exit status, or none if it still runs after `limit`.
  std::optional<int> waitForExit(std::chrono::milliseconds limit);
  void kill();

  std::string standardOutput() const;
  std::string standardError() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::filesystem::path stdoutPath_;
  std::filesystem::path stderrPath_;
};

// Output of a shell command.
std::string commandOutput(const std::string& command);

}  // namespace orvane::testing

/*
 * Starts a program with fork and execve, its output sent to two files, and polls for its end. Once
 * waitForExit() has reaped the process, status_ holds the result, and later calls to it or to
 * kill() no longer touch the pid. The destructor goes through kill(), so it can block while the
 * program ends. commandOutput() is separate and runs its command through the shell.
 */
#include "support/child_process.h"

#include "support/temp_dir.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace orvane::testing {

namespace {

// Shared by all instances, so that several processes can write to one folder: the first gets
// process-1.out and process-1.err.
int counter = 0;

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> arguments,
                           std::map<std::string, std::string> environment,
                           const std::filesystem::path& outputDir) {
  std::string stem = "process-" + std::to_string(++counter);
  stdoutPath_ = outputDir / (stem + ".out");
  stderrPath_ = outputDir / (stem + ".err");

  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string variable = *entry;
    // An inherited variable that the caller sets is dropped, so that its name does not appear
    // twice. "HOME=/tmp" is cut at the "=" and looked up as "HOME".
    if (!environment.contains(variable.substr(0, variable.find('='))))
      variables.push_back(variable);
  }
  for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);

  // Both arrays point into `arguments` and `variables`, which must stay unchanged until execve,
  // and end with the null pointer it requires. They are built before the fork so that the child
  // need not allocate memory.
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork non riuscito");
  if (pid_ == 0) {
    // Ends with the test process, even when that one crashes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    int out = open(stdoutPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(stderrPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    execve(argv[0], argv.data(), envp.data());
    // Reached only when execve fails: the caller sees exit status 127, not an exception. _exit
    // skips the exit handlers and the buffered output copied from the parent.
    _exit(127);
  }
}

ChildProcess::~ChildProcess() {
  kill();
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds limit) {
  if (status_) return status_;
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // An end by signal is reported as a shell does: SIGTERM, 15, gives 143.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return status_;
    }
    // Checked after waitpid, so that even a limit of zero looks once.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void ChildProcess::kill() {
  // The system may give a reaped pid to another process, so it must not be signalled again.
  if (status_ || pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  if (!waitForExit(std::chrono::seconds(5))) {
    ::kill(pid_, SIGKILL);
    waitForExit(std::chrono::seconds(5));
  }
}

std::string ChildProcess::standardOutput() const {
  return readFile(stdoutPath_);
}
std::string ChildProcess::standardError() const {
  return readFile(stderrPath_);
}

// Holds standard output only; the exit status is dropped, and a failed popen gives "".
std::string commandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  while (size_t read = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
  pclose(pipe);
  return output;
}

}  // namespace orvane::testing

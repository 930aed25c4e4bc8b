// The local news service (orvane-service) as a child process for tests: a fresh
// database in a temporary folder, seeded with the demo account, served on an
// ephemeral loopback port with the test fault switch on (unless told otherwise).
// Also a small blocking HTTP client for loopback addresses, to talk to it directly.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace orvane::testing {

struct HttpReply {
  int status = 0;                              // 0 when the connection closed without an answer
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;

  std::string header(const std::string& lowerCaseName) const;
  // The body parsed as JSON (discarded value when it is not JSON).
  nlohmann::json json() const;
  // The body for failure messages, with token values masked.
  std::string printable() const;
  // The error envelope's "code", or "" when the body is not an envelope.
  std::string errorCode() const;
};

// One request to "http://127.0.0.1:PORT/..." over a fresh connection; any other
// address is refused. Gives up (status 0) after 30 seconds without an answer.
HttpReply httpRequest(const std::string& method, const std::string& url,
                      const std::string& body = {},
                      const std::vector<std::pair<std::string, std::string>>& headers = {});

class LocalService {
 public:
  struct Options {
    bool testFaults = true;
    // Added to "serve", for example {"--access-token-ttl", "1"}.
    std::vector<std::string> extraArguments;
    // Added to "seed", for example {"--articles", "2000"}.
    std::vector<std::string> seedArguments;
  };

  LocalService();
  explicit LocalService(Options options);
  ~LocalService();
  LocalService(const LocalService&) = delete;
  LocalService& operator=(const LocalService&) = delete;

  // "http://127.0.0.1:PORT/api/v1"
  const std::string& baseUrl() const { return baseUrl_; }
  // "http://127.0.0.1:PORT", where the service's own images live ("/media/…").
  std::string origin() const;
  const std::string& demoEmail() const { return demoEmail_; }
  const std::string& demoPassword() const { return demoPassword_; }
  const std::filesystem::path& databasePath() const { return database_; }
  pid_t pid() const { return process_->pid(); }

  // A new, unused invitation code (from `orvane-service invite`).
  std::string newInviteCode();

  // A request to baseUrl() + path; a JSON body is sent when not null, and
  // "Authorization: Bearer <token>" when a token is given.
  HttpReply call(const std::string& method, const std::string& path,
                 const nlohmann::json& body = nullptr, const std::string& accessToken = {});
  // The answer of a successful POST /auth/login with the demo account.
  nlohmann::json signInDemo();
  // Registers a new account with a fresh invitation code; the session it answers with.
  nlohmann::json registerAccount(const std::string& email);
  // POST /briefings/today for the account, with the service's clock at this instant (the
  // briefing time of the day is then behind), and the clock back to its own.
  HttpReply prepareTodaysBriefing(const std::string& accessToken);

  // The test fault switch (see service/faults/fault.h for the description's keys).
  void addFault(const nlohmann::json& description);
  void clearFaults();
  // Lets every answer that a "hold" fault keeps waiting go on; from now on the faults in
  // force hold nothing.
  void releaseHeld();
  // How many requests of this method and path (below "/api/v1") arrived so far.
  int requestCount(const std::string& method, const std::string& path);
  void resetRequestCounts();
  // Every access token issued so far answers 401 from now on.
  void expireAccessTokens();

  // Asks the service to stop (SIGTERM) and returns its exit status.
  std::optional<int> stop();
  // Stops the service and serves the same database again, on a new port, with these
  // options (its seed options are not used).
  void restart(Options options);
  // What the service wrote to its standard error (one line per request).
  std::string log() const;

 private:
  void serve(const Options& options);
  void expectControl(const std::string& method, const std::string& path,
                     const nlohmann::json& body = nullptr);

  TempDir folder_;
  std::filesystem::path database_;
  std::unique_ptr<ChildProcess> process_;
  std::string baseUrl_;
  std::string demoEmail_;
  std::string demoPassword_;
};

}  // namespace orvane::testing

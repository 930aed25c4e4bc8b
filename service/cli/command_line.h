// The command line of orvane-service:
//   orvane-service serve --db PATH [--host 127.0.0.1] [--port 0]
//                        [--access-token-ttl SECONDS] [--refresh-token-ttl SECONDS]
//                        [--test-faults] [--release-dir DIR] [--allow-private-feeds]
//                        [--allow-feed-address IP]... [--feed-refresh-minutes N]
//                        [--no-analysis]
//   orvane-service sign --manifest PATH --key-file PATH
//   orvane-service seed --db PATH [--demo-password PASSWORD] [--articles N]
//   orvane-service invite --db PATH
// Options take their value as the next argument or after "=".
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/session_store.h"

namespace orvane::service {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CommandLine {
  std::string command;  // "serve", "seed", "invite", "sign" or "help"
  std::filesystem::path database;
  std::string host = "127.0.0.1";
  int port = 0;
  TokenLifetimes lifetimes;
  bool testFaults = false;
  // serve: the folder of the maker's "latest.json" and "latest.json.sig"; none: the demo
  // release.
  std::optional<std::filesystem::path> releaseDirectory;
  // sign: the manifest to sign and the file holding the private key (never the key itself
  // on the command line).
  std::filesystem::path manifest;
  std::filesystem::path keyFile;
  // Feeds on loopback, link-local and private networks may be read (the test switch
  // implies it); the addresses listed may be read however they are classed.
  bool allowPrivateFeeds = false;
  std::vector<std::string> allowedFeedAddresses;
  // A feed source is read again when its user's feed is asked for this long after
  // its last read.
  std::chrono::minutes feedRefreshAge{15};
  // Feed articles get a summary and topics, written by the analysis worker.
  bool analysis = true;
  // The demo account's password, used when seed creates the account.
  std::string demoPassword = "orvane-demo-password";
  // How many articles seed writes when it creates the demo content; none: the demo
  // data set as written.
  std::optional<std::size_t> articleCount;
};

// Throws UsageError with a one-line reason.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

const char* usageText();

}  // namespace orvane::service

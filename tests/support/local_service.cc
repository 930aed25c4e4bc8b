/*
 * Starts orvane-service as a child process and talks to it with blocking HTTP over loopback
 * sockets. Construction seeds a database, reads the demo credentials from the seed's output, then
 * starts the server and takes its base URL from the line it prints. call() puts that URL before
 * each path and passes the request to httpRequest(), which returns a parsed HttpReply. Requests
 * that only steer the service throw on failure, so a test does not run on without the state it
 * asked for.
 */
#include "support/local_service.h"

#include <glib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <stdexcept>

#include "support/test_loop.h"

namespace orvane::testing {

namespace {

using namespace std::chrono_literals;

const std::string kBinary = ORVANE_BINARY_DIR "/service/orvane-service";
constexpr std::string_view kListeningPrefix = "orvane-service: listening on ";

std::string lowerCase(std::string text) {
  // tolower() is undefined for negative values, so the character goes through unsigned char first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The value after "label: " on the line that starts with it.
std::string lineValue(const std::string& text, const std::string& label) {
  std::size_t start = text.find(label + ": ");
  if (start == std::string::npos) return {};
  start += label.size() + 2;
  // Without a final newline the count is huge and substr() stops at the end of the text.
  return text.substr(start, text.find('\n', start) - start);
}

// Owns one descriptor, so each early return or exception in httpRequest() still closes it. Copying
// is deleted because two owners would close it twice.
class Socket {
 public:
  Socket() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    if (fd_ < 0) throw std::runtime_error("socket non creato");
    // The limit holds for each send or receive, not for the whole exchange, so an answer that
    // keeps trickling in can take longer than 30 seconds.
    timeval limit{30, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  }
  ~Socket() { close(fd_); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Joins the chunks of a body. For "4\r\nabcd\r\n0\r\n\r\n" the first size line ends at 1, "abcd"
// is taken from 3, and the position moves to 1 + 2 + 4 + 2 = 9, where size 0 ends the loop. A body
// cut short gives what arrived.
std::string dechunked(const std::string& body) {
  std::string result;
  std::size_t position = 0;
  while (position < body.size()) {
    std::size_t lineEnd = body.find("\r\n", position);
    if (lineEnd == std::string::npos) break;
    std::size_t size = 0;
    // Parsing stops at the first character that is not a hex digit, so a chunk extension is
    // ignored. A line without a number leaves the size at 0 and ends the loop.
    std::from_chars(body.data() + position, body.data() + lineEnd, size, 16);
    if (size == 0) break;
    result += body.substr(lineEnd + 2, size);
    position = lineEnd + 2 + size + 2;
  }
  return result;
}

// Expects everything received until the connection closed. Text that is not HTTP/1.x, or whose
// headers never end, gives the default reply with status 0, the same as a failed connection.
HttpReply parseReply(const std::string& raw) {
  HttpReply reply;
  std::size_t headerEnd = raw.find("\r\n\r\n");
  if (!raw.starts_with("HTTP/1.") || headerEnd == std::string::npos) return reply;
  std::size_t lineEnd = raw.find("\r\n");
  // In "HTTP/1.1 200 OK" the three status digits start at offset 9.
  reply.status = std::atoi(raw.substr(9, 3).c_str());
  for (std::size_t start = lineEnd + 2; start < headerEnd;) {
    // The last header line ends at headerEnd itself, so this search finds a line end for each
    // header and the loop stops before the blank line.
    std::size_t end = raw.find("\r\n", start);
    std::string line = raw.substr(start, end - start);
    std::size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::size_t value = line.find_first_not_of(' ', colon + 1);
      // Names are stored in lower case because header() compares exactly. When a name repeats, the
      // last value wins.
      reply.headers[lowerCase(line.substr(0, colon))] =
          value == std::string::npos ? "" : line.substr(value);
    }
    start = end + 2;
  }
  reply.body = raw.substr(headerEnd + 4);
  if (reply.header("transfer-encoding") == "chunked") {
    reply.body = dechunked(reply.body);
  } else if (auto length = reply.headers.find("content-length"); length != reply.headers.end()) {
    // Bytes beyond the declared length are dropped. The minimum keeps a short body from being
    // padded with zero bytes.
    reply.body.resize(std::min(reply.body.size(), std::stoul(length->second)));
  }
  return reply;
}

}  // namespace

std::string HttpReply::header(const std::string& lowerCaseName) const {
  auto found = headers.find(lowerCaseName);
  return found == headers.end() ? std::string() : found->second;
}

nlohmann::json HttpReply::json() const {
  // With exceptions off, bad input gives a discarded value, for which is_object() is false;
  // printable() and errorCode() rely on that.
  return nlohmann::json::parse(body, nullptr, false);
}

std::string HttpReply::printable() const {
  nlohmann::json parsed = json();
  if (!parsed.is_object()) return body;
  for (const char* key : {"access_token", "refresh_token"}) {
    if (parsed.contains(key)) parsed[key] = "(masked)";
  }
  return parsed.dump();
}

std::string HttpReply::errorCode() const {
  nlohmann::json body = json();
  // contains() comes before the index because operator[] on a mutable object would insert a
  // missing key.
  if (!body.is_object() || !body.contains("error") || !body["error"].is_object()) return {};
  return body["error"].value("code", "");
}

HttpReply httpRequest(const std::string& method, const std::string& url, const std::string& body,
                      const std::vector<std::pair<std::string, std::string>>& headers) {
  constexpr std::string_view origin = "http://127.0.0.1:";
  if (!url.starts_with(origin)) throw std::invalid_argument("solo indirizzi di loopback: " + url);
  std::size_t pathStart = url.find('/', origin.size());
  std::string port = url.substr(origin.size(), pathStart - origin.size());
  std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);

  Socket connection;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(std::stoi(port)));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(connection.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    return {};
  }
  // "Connection: close" matters to the receive loop below, which takes the end of the connection
  // as the end of the answer. On a connection kept open it would wait for the timeout and return
  // status 0.
  std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                        "\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\n";
  for (const auto& [name, value] : headers) request += name + ": " + value + "\r\n";
  request += "\r\n" + body;
  for (std::size_t sent = 0; sent < request.size();) {
    // send() may take only part of the request, so the loop goes on from the first unsent byte.
    ssize_t written = send(connection.fd(), request.data() + sent, request.size() - sent, 0);
    if (written <= 0) return {};
    sent += static_cast<std::size_t>(written);
  }
  std::string raw;
  char buffer[16384];
  while (true) {
    ssize_t received = recv(connection.fd(), buffer, sizeof buffer, 0);
    // A timeout or error discards what has already arrived.
    if (received < 0) return {};
    if (received == 0) break;
    raw.append(buffer, static_cast<std::size_t>(received));
  }
  return parseReply(raw);
}

LocalService::LocalService() : LocalService(Options{}) {}

// folder_ is declared before database_, so the folder exists when the path is built from it.
LocalService::LocalService(Options options) : database_(folder_ / "service.sqlite") {
  std::vector<std::string> seedLine = {kBinary, "seed", "--db", database_.string()};
  seedLine.insert(seedLine.end(), options.seedArguments.begin(), options.seedArguments.end());
  ChildProcess seed(seedLine, {}, folder_.path());
  // A timeout gives an empty optional, which also differs from 0 and so throws.
  if (seed.waitForExit(60s) != 0) {
    throw std::runtime_error("orvane-service seed non riuscito: " + seed.standardError());
  }
  demoEmail_ = lineValue(seed.standardOutput(), "demo email");
  demoPassword_ = lineValue(seed.standardOutput(), "demo password");
  serve(options);
}

// The new process gets a new port, so addresses taken from baseUrl() or origin() earlier no longer
// hold. The demo credentials stay, as the database does.
void LocalService::restart(Options options) {
  stop();
  serve(options);
}

void LocalService::serve(const Options& options) {
  // Port 0 lets the system choose a free port; the real one is read from the output below.
  std::vector<std::string> arguments = {kBinary,  "serve", "--db", database_.string(),
                                        "--port", "0"};
  if (options.testFaults) arguments.push_back("--test-faults");
  arguments.insert(arguments.end(), options.extraArguments.begin(), options.extraArguments.end());
  process_ = std::make_unique<ChildProcess>(arguments, std::map<std::string, std::string>{},
                                            folder_.path());

  std::string output;
  bool announced = iterateUntil(
      [&] {
        output = process_->standardOutput();
        // Checking for an exit as well reports a failed start at once instead of after 30 seconds.
        return output.find('\n') != std::string::npos || process_->waitForExit(0ms).has_value();
      },
      30s);
  // The wait also ends when the process exits, so the newline has to be checked again.
  if (!announced || !output.starts_with(kListeningPrefix) ||
      output.find('\n') == std::string::npos) {
    throw std::runtime_error("orvane-service non è partito: " + process_->standardError());
  }
  baseUrl_ = output.substr(kListeningPrefix.size(), output.find('\n') - kListeningPrefix.size());
}

// Members go in reverse order, so process_ is destroyed before folder_ removes the database's
// folder.
LocalService::~LocalService() = default;

std::string LocalService::origin() const {
  constexpr std::string_view apiPath = "/api/v1";
  return baseUrl_.substr(0, baseUrl_.size() - apiPath.size());
}

std::string LocalService::newInviteCode() {
  ChildProcess invite({kBinary, "invite", "--db", database_.string()}, {}, folder_.path());
  if (invite.waitForExit(30s) != 0) {
    throw std::runtime_error("orvane-service invite non riuscito: " + invite.standardError());
  }
  std::string code = invite.standardOutput();
  return code.substr(0, code.find('\n'));
}

HttpReply LocalService::call(const std::string& method, const std::string& path,
                             const nlohmann::json& body, const std::string& accessToken) {
  std::vector<std::pair<std::string, std::string>> headers;
  if (!body.is_null()) headers.emplace_back("Content-Type", "application/json");
  if (!accessToken.empty()) headers.emplace_back("Authorization", "Bearer " + accessToken);
  // A null body must become an empty string here, since dump() would send the text "null".
  return httpRequest(method, baseUrl_ + path, body.is_null() ? std::string() : body.dump(),
                     headers);
}

HttpReply LocalService::prepareTodaysBriefing(const std::string& accessToken) {
  g_autoptr(GDateTime) now = g_date_time_new_now_utc();
  g_autofree char* instant = g_date_time_format_iso8601(now);
  if (call("PUT", "/__test/clock", {{"now", instant}}).status != 204) {
    throw std::runtime_error("orologio di prova non impostato");
  }
  // The reply is returned whatever its status, after the clock is put back, so the caller has to
  // check it.
  HttpReply reply = call("POST", "/briefings/today", nullptr, accessToken);
  call("DELETE", "/__test/clock");
  return reply;
}

nlohmann::json LocalService::signInDemo() {
  HttpReply reply =
      call("POST", "/auth/login", {{"email", demoEmail_}, {"password", demoPassword_}});
  if (reply.status != 200) {
    throw std::runtime_error("accesso demo non riuscito: " + std::to_string(reply.status));
  }
  return reply.json();
}

nlohmann::json LocalService::registerAccount(const std::string& email) {
  nlohmann::json body = {{"invite_code", newInviteCode()},
                         {"email", email},
                         {"password", "una-password-di-prova"},
                         {"display_name", "Utente di prova"}};
  HttpReply reply = call("POST", "/auth/register", body);
  if (reply.status != 201) {
    throw std::runtime_error("registrazione non riuscita: " + std::to_string(reply.status) + " " +
                             reply.printable());
  }
  return reply.json();
}

// Any status outside 200 to 299 throws, including the 0 of a connection that failed.
void LocalService::expectControl(const std::string& method, const std::string& path,
                                 const nlohmann::json& body) {
  HttpReply reply = call(method, path, body);
  if (reply.status < 200 || reply.status > 299) {
    throw std::runtime_error(method + " " + path + " rifiutato: " + std::to_string(reply.status) +
                             " " + reply.body);
  }
}

void LocalService::addFault(const nlohmann::json& description) {
  expectControl("POST", "/__test/faults", description);
}

void LocalService::clearFaults() {
  expectControl("DELETE", "/__test/faults");
}

void LocalService::releaseHeld() {
  expectControl("POST", "/__test/release");
}

int LocalService::requestCount(const std::string& method, const std::string& path) {
  HttpReply reply = call("GET", "/__test/requests");
  nlohmann::json counts = reply.json();
  if (reply.status != 200 || !counts.contains("requests")) {
    throw std::runtime_error("conteggio delle richieste non disponibile");
  }
  // The service's keys join method and path, as in "GET /articles"; a pair not listed counts as 0.
  return counts["requests"].value(method + " " + path, 0);
}

void LocalService::resetRequestCounts() {
  expectControl("DELETE", "/__test/requests");
}

void LocalService::expireAccessTokens() {
  expectControl("POST", "/__test/expire-access-tokens");
}

// Can be called again after an exit: it then returns the known status and sends no signal. An
// empty result means the process outlasted the 30 seconds. process_ is kept, so log() still works
// until restart() replaces it.
std::optional<int> LocalService::stop() {
  if (auto status = process_->waitForExit(0ms)) return status;
  ::kill(process_->pid(), SIGTERM);
  auto status = process_->waitForExit(30s);
  process_->kill();
  return status;
}

std::string LocalService::log() const {
  return process_->standardError();
}

}  // namespace orvane::testing

/*
 * Turns the argument list into one CommandLine or throws UsageError with a message in Italian. The
 * first argument picks the command; the loop then walks the options, and each branch accepts an
 * option only for the commands it belongs to, so a real option under the wrong command gets the
 * same error as a misspelt one. Required options are checked after the loop, because options may
 * come in any order.
 */
#include "cli/command_line.h"

#include <glib.h>

#include <charconv>
#include <optional>

namespace orvane::service {

namespace {

// Bounds for number(). The LL on the first factor makes the whole product long long; ten years
// come to 315360000 seconds.
constexpr long long kMaxLifetimeSeconds = 10LL * 365 * 24 * 3600;
constexpr long long kMaxSeedArticles = 100000;
constexpr long long kMaxRefreshMinutes = 7 * 24 * 60;

// Reads the whole text as a decimal integer within the two bounds, both included; the option's
// name is there for the error message.
long long number(const std::string& option, const std::string& text, long long minimum,
                 long long maximum) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use, so the test on end is what rejects
  // "80x", which would otherwise pass as 80. Empty text, a leading space or plus, and a number too
  // large for long long come back as an error code.
  if (error != std::errc() || end != text.data() + text.size() || value < minimum ||
      value > maximum) {
    throw UsageError(option + " vuole un numero intero tra " + std::to_string(minimum) + " e " +
                     std::to_string(maximum));
  }
  return value;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  if (arguments.empty()) throw UsageError("manca il comando");
  line.command = arguments.front();
  if (line.command == "help" || line.command == "--help" || line.command == "-h") {
    line.command = "help";
    return line;
  }
  if (line.command != "serve" && line.command != "seed" && line.command != "invite" &&
      line.command != "sign") {
    throw UsageError("comando sconosciuto: " + line.command);
  }
  bool serving = line.command == "serve";
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    std::string option = arguments[i];
    std::optional<std::string> inlineValue;
    // Splits at the first equals sign: --db=a=b gives the option --db and the value a=b. The name
    // is cut short so that the comparisons below see it bare.
    if (auto equals = option.find('='); option.starts_with("--") && equals != std::string::npos) {
      inlineValue = option.substr(equals + 1);
      option.resize(equals);
    }
    // Called only in the branch that matched, since without an inline value it advances i and
    // consumes the next argument. An inline value may be empty: --db= yields an empty path, which
    // the last check reports as missing.
    auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= arguments.size()) throw UsageError(option + " vuole un valore");
      return arguments[++i];
    };
    bool signing = line.command == "sign";
    if (!signing && option == "--db") {
      line.database = value();
    } else if (serving && option == "--host") {
      line.host = value();
    } else if (serving && option == "--port") {
      line.port = static_cast<int>(number(option, value(), 0, 65535));
    } else if (serving && option == "--access-token-ttl") {
      line.lifetimes.access = std::chrono::seconds(number(option, value(), 1, kMaxLifetimeSeconds));
    } else if (serving && option == "--refresh-token-ttl") {
      line.lifetimes.refresh =
          std::chrono::seconds(number(option, value(), 1, kMaxLifetimeSeconds));
    } else if (line.command == "seed" && option == "--demo-password") {
      line.demoPassword = value();
      if (line.demoPassword.empty()) throw UsageError("--demo-password non può essere vuota");
    } else if (line.command == "seed" && option == "--articles") {
      line.articleCount = static_cast<std::size_t>(number(option, value(), 1, kMaxSeedArticles));
    } else if (serving && option == "--test-faults" && !inlineValue) {
      // Switches take no value: with --test-faults=1 the inlineValue test fails and the option
      // falls through to the error.
      line.testFaults = true;
      line.allowPrivateFeeds = true;
    } else if (serving && option == "--release-dir") {
      line.releaseDirectory = value();
    } else if (signing && option == "--manifest") {
      line.manifest = value();
    } else if (signing && option == "--key-file") {
      line.keyFile = value();
    } else if (serving && option == "--allow-private-feeds" && !inlineValue) {
      line.allowPrivateFeeds = true;
    } else if (serving && option == "--allow-feed-address") {
      std::string address = value();
      if (!g_hostname_is_ip_address(address.c_str())) {
        throw UsageError("--allow-feed-address vuole un indirizzo IP: " + address);
      }
      // Repeating this option adds up; for the others that take a value, the last one given wins.
      line.allowedFeedAddresses.push_back(address);
    } else if (serving && option == "--feed-refresh-minutes") {
      line.feedRefreshAge = std::chrono::minutes(number(option, value(), 0, kMaxRefreshMinutes));
    } else if (serving && option == "--no-analysis" && !inlineValue) {
      line.analysis = false;
    } else {
      throw UsageError("opzione non valida per " + line.command + ": " + option);
    }
  }
  // Signing works on files alone and leaves before the database check.
  if (line.command == "sign") {
    if (line.manifest.empty()) throw UsageError("manca --manifest PATH");
    if (line.keyFile.empty()) throw UsageError("manca --key-file PATH");
    return line;
  }
  if (line.database.empty()) throw UsageError("manca --db PATH");
  return line;
}

const char* usageText() {
  return "uso:\n"
         "  orvane-service serve --db PATH [--host 127.0.0.1] [--port 0]\n"
         "                       [--access-token-ttl SECONDI] [--refresh-token-ttl SECONDI]\n"
         "                       [--test-faults] [--release-dir CARTELLA] [--allow-private-feeds]\n"
         "                       [--allow-feed-address IP]... [--feed-refresh-minutes N]\n"
         "                       [--no-analysis]\n"
         "  orvane-service sign --manifest PATH --key-file PATH\n"
         "  orvane-service seed --db PATH [--demo-password PASSWORD] [--articles N]\n"
         "  orvane-service invite --db PATH\n";
}

}  // namespace orvane::service

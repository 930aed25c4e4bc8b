// The service's one way to write a line. Every line is "<name>: <text>", alone on its
// line (line breaks inside become spaces) and written at once.
//
// Diagnostics go to standard error, each beginning with its component's name; they
// never carry a secret (no body, header, query, token, password or code). A command's
// results go to standard output, where scripts and tests read them: the address `serve`
// listens on, and what `seed` and `invite` hand to the developer.
#pragma once

#include <string_view>

namespace orvane::service {

namespace component {
inline constexpr std::string_view kService = "orvane-service";  // the commands themselves
inline constexpr std::string_view kHttpServer = "HttpServer";   // one line per answer
inline constexpr std::string_view kDispatcher = "Dispatcher";
inline constexpr std::string_view kFeedFetcher = "FeedFetcher";
inline constexpr std::string_view kFeedRefresher = "FeedRefresher";
inline constexpr std::string_view kAnalysis = "AnalysisWorker";
inline constexpr std::string_view kStoryClusters = "StoryClusters";
}  // namespace component

// "<component>: <message>" on standard error.
void logLine(std::string_view component, std::string_view message);

// "<label>: <value>" on standard output, or the value alone when the label is empty.
void printResult(std::string_view label, std::string_view value);

}  // namespace orvane::service

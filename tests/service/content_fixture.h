// What the content tests share: the local service with its demo data, the demo
// account's access token, and reading a paged list to its end.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/local_service.h"

namespace orvane::testing {

// A query value percent-encoded as one URI component.
inline std::string urlEncoded(std::string_view text) {
  std::string encoded;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      encoded += escape;
    }
  }
  return encoded;
}

// "2024-05-01T08:30:00.000Z": a UTC time with milliseconds.
inline bool isUtcTimeWithMilliseconds(std::string_view text) {
  constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd.dddZ";
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    bool fits = shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(text[i])) != 0
                                : text[i] == shape[i];
    if (!fits) return false;
  }
  return true;
}

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override { token = service.signInDemo()["access_token"]; }

  // A GET below "/api/v1" with the demo account's token, or with another one.
  HttpReply get(const std::string& path) { return getAs(token, path); }
  HttpReply getAs(const std::string& accessToken, const std::string& path) {
    return service.call("GET", path, nullptr, accessToken);
  }
  HttpReply send(const std::string& method, const std::string& path) {
    return service.call(method, path, nullptr, token);
  }

  // Every item of a paged list: the first request with `query`, then with each
  // next_cursor until there is none. `pages` gets the number of requests.
  std::vector<nlohmann::json> allPages(const std::string& path, const std::string& query,
                                       int* pages = nullptr) {
    return allPagesAs(token, path, query, pages);
  }
  std::vector<nlohmann::json> allPagesAs(const std::string& accessToken, const std::string& path,
                                         const std::string& query, int* pages = nullptr) {
    return allPagesFrom(service, accessToken, path, query, pages);
  }
  static std::vector<nlohmann::json> allPagesFrom(LocalService& from,
                                                  const std::string& accessToken,
                                                  const std::string& path, const std::string& query,
                                                  int* pages = nullptr) {
    std::vector<nlohmann::json> items;
    std::string cursor;
    for (int requests = 1; requests <= 200; ++requests) {
      std::string url = path + "?" + query + (cursor.empty() ? "" : "&cursor=" + cursor);
      HttpReply reply = from.call("GET", url, nullptr, accessToken);
      EXPECT_EQ(reply.status, 200) << url << " " << reply.printable();
      nlohmann::json page = reply.json();
      if (reply.status != 200 || !page["items"].is_array()) break;
      for (const auto& item : page["items"]) items.push_back(item);
      if (pages != nullptr) *pages = requests;
      if (!page["next_cursor"].is_string()) break;
      cursor = page["next_cursor"];
    }
    return items;
  }

  std::vector<nlohmann::json> wholeFeed() { return allPages("/feed", "limit=100"); }

  static std::vector<std::int64_t> ids(const std::vector<nlohmann::json>& items) {
    std::vector<std::int64_t> result;
    for (const auto& item : items) result.push_back(item["id"]);
    return result;
  }

  // The first article of the feed for which `wanted` holds.
  template <typename Predicate>
  nlohmann::json firstArticle(Predicate wanted) {
    for (const auto& item : wholeFeed()) {
      if (wanted(item)) return item;
    }
    ADD_FAILURE() << "no such article in the demo feed";
    return nlohmann::json::object();
  }

  LocalService service;
  std::string token;
};

}  // namespace orvane::testing

// The reader's controller against the local news service, signed in as the demo user,
// with the program's container and its real local store: opening an article, answering
// the next request of a path with a body or a failure, and reading back what the store
// keeps of an article.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/auth/auth_controller.h"
#include "core/db/account_stores.h"
#include "features/article/reader_controller.h"
#include "support/app_window_test.h"
#include "support/test_loop.h"

namespace orvane::testing {

// A row of a failure table: the service's answer (`body` when `status` is 200, else a
// refusal with `status` and the service's `message`) and the message the reader shows.
struct AnswerCase {
  const char* name;
  int status;
  std::string message;
  nlohmann::json body;
  std::string shown;
};

class ReaderControllerTest : public AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    if (IsSkipped()) return;
    runTask(services->get<AuthController>().login(service.demoEmail(), service.demoPassword()));
    // A store of its own for each test (opened by its first statement), also when the tests
    // of a binary share one process and one home folder.
    if (auto file = services->get<AccountStores>().pathOf(services->get<AuthController>().state().user->id)) {
      for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(file->string() + suffix);
      }
    }
  }

  void TearDown() override {
    reader.reset();
    AppWindowTest::TearDown();
  }

  // The first article of the demo user's feed for which `wanted` holds.
  nlohmann::json feedArticle(const std::function<bool(const nlohmann::json&)>& wanted) {
    std::string token = service.signInDemo()["access_token"];
    std::string cursor;
    for (int page = 0; page < 50; ++page) {
      nlohmann::json feed = service.call("GET", "/feed?limit=100" + cursor, nullptr, token).json();
      for (const nlohmann::json& item : feed["items"]) {
        if (wanted(item)) return item;
      }
      if (!feed["next_cursor"].is_string()) break;
      cursor = "&cursor=" + feed["next_cursor"].get<std::string>();
    }
    ADD_FAILURE() << "no such article in the demo feed";
    return nlohmann::json::object();
  }

  // Opens the reader on `id` and waits until the article is shown.
  ReaderController& open(std::int64_t id) {
    reader = std::make_unique<ReaderController>(*services, id);
    EXPECT_TRUE(iterateUntil([&] { return !reader->state().loading; }));
    EXPECT_TRUE(reader->state().article.has_value());
    return *reader;
  }

  static std::string articlePath(std::int64_t id, const std::string& rest = {}) {
    return "/articles/" + std::to_string(id) + rest;
  }

  // The next `method` request of `path` is answered with `status` and the JSON `body`.
  void answerNext(const std::string& method, const std::string& path, int status,
                  const nlohmann::json& body) {
    service.addFault({{"path", path},
                      {"method", method},
                      {"status", status},
                      {"envelope", false},
                      {"content_type", "application/json"},
                      {"body", body.dump()}});
  }
  // The next `method` request of `path` fails with `status` and the service's `message`.
  void failNext(const std::string& method, const std::string& path, int status,
                const std::string& message) {
    service.addFault(
        {{"path", path}, {"method", method}, {"status", status}, {"message", message}});
  }

  void answerNext(const std::string& method, const std::string& path, const AnswerCase& answer) {
    if (answer.status == 200) {
      answerNext(method, path, 200, answer.body);
    } else {
      failNext(method, path, answer.status, answer.message);
    }
  }

  std::optional<Article> stored(std::int64_t id) {
    return runTask(services->get<AccountStores>().current().articleById(id));
  }

  std::unique_ptr<ReaderController> reader;
};

}  // namespace orvane::testing

// The base of the tests of the content repositories: an HTTP server in the test that
// answers as told, the service client that reaches it, and a recorder of request lines
// as they were sent, with a client of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/api/http_test_server.h"
#include "core/api/token_storage.h"
#include "support/test_loop.h"

namespace orvane::testing {

class ContentRepositoryTest : public ::testing::Test {
 protected:
  // Answers every request to `path` with `status`, `contentType` and `body`.
  void answer(const std::string& path, int status, const std::string& contentType,
              const std::string& body) {
    server.on(path, [=](SoupServerMessage* message, const HttpTestServer::Request&) {
      HttpTestServer::reply(message, status, contentType, body);
    });
  }

  // The path and query of the request `task` sent, once it ended.
  template <typename T>
  std::string sentTarget(Task<T> task) {
    runTask(std::move(task));
    if (server.requests().empty()) return "(no request)";
    const HttpTestServer::Request& sent = server.requests().back();
    return sent.path + "?" + sent.query;
  }

  // The message of the ApiException that `task` fails with.
  template <typename T>
  std::string failure(Task<T> task) {
    try {
      runTask(std::move(task));
    } catch (const ApiException& error) {
      return error.message();
    }
    return "(no failure)";
  }

  HttpTestServer server;
  TokenStorage tokens{nullptr};
  ApiClient api{ApiClient::serviceConfig(server.url("/api/v1")), tokens};
  // Request lines as sent: an HTTP server would decode the paths.
  RequestLineRecorder recorder;
  ApiClient recordedApi{ApiClient::serviceConfig(recorder.origin() + "/api/v1"), tokens};
};

}  // namespace orvane::testing

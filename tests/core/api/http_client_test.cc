/*
 * Checks the HTTP client by sending real requests to small test servers: decoding, list and size
 * caps, redirects, time-outs, cancellation, and the steps that run around a send. A test registers
 * a handler for a path and lets testing::runTask turn the loop until the request ends. Where
 * something has to happen midway, testing::start launches the request and iterateUntil turns the
 * loop up to a condition, with a held answer or a blocked worker keeping the exchange at that
 * point. Many handlers capture locals by reference, so an exchange has to end before those go out
 * of scope.
 */
#include "core/api/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "core/api/api_exception.h"
#include "core/api/http_test_server.h"
#include "core/async/lifetime.h"
#include "core/async/worker.h"
#include "support/test_loop.h"
#include "support/test_session.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::HttpTestServer;

HttpClientConfig configFor(const HttpTestServer& server) {
  HttpClientConfig config;
  config.baseUrl = server.origin();
  return config;
}

HttpRequest requestTo(std::string path) {
  HttpRequest request;
  request.path = std::move(path);
  return request;
}

// Lets the kind and the response of the failure be checked outside the handler. A request that
// succeeds ends in runtime_error, so a test that expects a failure cannot pass without one.
HttpFailure failureOf(Task<HttpResponse> task) {
  try {
    testing::runTask(std::move(task));
  } catch (const HttpFailure& failure) {
    return failure;
  }
  throw std::runtime_error("the request did not fail");
}

TEST(HttpClientTest, DecodesTheBodyByItsContentType) {
  struct Case {
    const char* name;
    const char* contentType;
    std::string body;
    json data;
    bool isJson;
  };
  // The content type decides, not the look of the body: {"a":1} sent as text/html stays a string.
  // A type ending in +json counts as JSON. An empty JSON body gives null, while one that does not
  // parse comes back as plain text with isJson false, not as a failure.
  const Case cases[] = {
      {"json", "application/json", R"({"a":1})", {{"a", 1}}, true},
      {"json with a charset", "application/json; charset=utf-8", "[1,2]", {1, 2}, true},
      {"structured json", "application/problem+json", R"({"t":"x"})", {{"t", "x"}}, true},
      {"empty json", "application/json", "", nullptr, true},
      {"text", "text/plain", "ciao", "ciao", false},
      {"html that looks like json", "text/html", R"({"a":1})", R"({"a":1})", false},
      {"json that does not parse", "application/json", "{oops", "{oops", false},
  };
  HttpTestServer server;
  HttpClient client(configFor(server));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on("/body", [&](SoupServerMessage* message, const auto&) {
      HttpTestServer::reply(message, 200, c.contentType, c.body);
    });
    auto response = testing::runTask(client.get("/body"));
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.data, c.data);
    EXPECT_EQ(response.isJson, c.isJson);
  }
}

TEST(HttpClientTest, CutsTheListsAtTheTopOfTheAnswerToTheRequestsCap) {
  struct Case {
    const char* name;
    std::optional<std::size_t> cap;
    json body;
    json data;
    std::map<std::string, std::size_t> dropped;
  };
  // With a cap of 1 nothing here is cut: the top "items" holds one element, and the four tags and
  // the list inside "page" lie deeper than the cap reaches.
  const json deep = {{"items", {{{"tags", {1, 2, 3, 4}}}}}, {"page", {{"items", {1, 2, 3}}}}};
  // The last column counts what was cut. With a cap of 3, "items" goes from five elements to three
  // and reports 2, while "other" has exactly three and gets no entry. A list that is the whole
  // answer is cut too, and objects, lists and null count as one element each.
  const Case cases[] = {
      {"no cap", std::nullopt, {{"items", {1, 2, 3, 4, 5}}}, {{"items", {1, 2, 3, 4, 5}}}, {}},
      {"members over and at the cap",
       3,
       {{"items", {1, 2, 3, 4, 5}}, {"other", {1, 2, 3}}, {"n", 7}},
       {{"items", {1, 2, 3}}, {"other", {1, 2, 3}}, {"n", 7}},
       {{"items", 2}}},
      {"an answer that is a list", 2, {1, 2, 3, 4, 5}, {1, 2}, {{"", 3}}},
      {"elements of every kind count",
       3,
       {{{"a", 1}}, {1}, "x", nullptr, 2},
       {{{"a", 1}}, {1}, "x"},
       {{"", 2}}},
      {"deeper lists stay whole", 1, deep, deep, {}},
  };
  HttpTestServer server;
  HttpClient client(configFor(server));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on("/list", [&](SoupServerMessage* message, const auto&) {
      HttpTestServer::replyJson(message, 200, c.body);
    });
    HttpRequest request = requestTo("/list");
    request.maxListItems = c.cap;
    auto response = testing::runTask(client.send(request));
    EXPECT_EQ(response.data, c.data);
    EXPECT_EQ(response.droppedItems, c.dropped);
  }
  // A list that breaks off is no JSON at all: the caller gets the text, nothing cut.
  server.on("/list", [&](SoupServerMessage* message, const auto&) {
    HttpTestServer::reply(message, 200, "application/json", "[1, 2, 3, {");
  });
  HttpRequest broken = requestTo("/list");
  // The cap is reached long before the text breaks off. The rest must be parsed all the same, or a
  // damaged answer would pass for a shortened one.
  broken.maxListItems = 1;
  auto response = testing::runTask(client.send(broken));
  EXPECT_EQ(response.data, "[1, 2, 3, {");
  EXPECT_FALSE(response.isJson);
  EXPECT_TRUE(response.droppedItems.empty());
}

// A gated worker holds the decoding back: the answer is in, the loop turns, and the
// request ends only once the worker has decoded it.
TEST(HttpClientTest, ALargeAnswerIsDecodedOnTheWorkerWhileTheLoopGoesOn) {
  constexpr std::size_t kItems = 100000;
  json items = json::array();
  for (std::size_t i = 0; i < kItems; ++i) items.push_back({{"id", i}, {"title", "Fonte"}});
  const std::string body = json{{"items", items}}.dump();
  HttpTestServer server;
  server.on("/sources", [&](SoupServerMessage* message, const auto&) {
    HttpTestServer::reply(message, 200, "application/json", body);
  });
  WorkerThread decoder("test-decoder");
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
  // Occupies the worker until open is set, so the decoding posted later has to queue behind it.
  decoder.post([&] {
    std::unique_lock lock(mutex);
    opened.wait(lock, [&] { return open; });
  });
  HttpClientConfig config = configFor(server);
  config.decoder = &decoder;
  HttpClient client(config);
  HttpRequest request = requestTo("/sources");
  request.maxListItems = 1000;
  auto outcome = testing::start(client.send(request));

  // With the gate job running, the one job that waits is the decoding: the whole body has arrived
  // and was handed to the worker.
  ASSERT_TRUE(testing::iterateUntil([&] { return decoder.waitingJobs() == 1; }));
  bool idleRan = false;
  // The unary plus turns the lambda, which captures nothing, into the plain function pointer that
  // GLib takes. An idle source runs when nothing of higher priority is ready, so its turn shows
  // that the loop is not blocked by the pending request. It removes itself after one run.
  g_idle_add(
      +[](gpointer ran) -> gboolean {
        *static_cast<bool*>(ran) = true;
        return G_SOURCE_REMOVE;
      },
      &idleRan);
  ASSERT_TRUE(testing::iterateUntil([&] { return idleRan; }));
  EXPECT_FALSE(outcome->done);
  {
    // Set under the mutex, so the change cannot fall between the worker's check of the condition
    // and its wait, where the notification would be lost.
    std::lock_guard lock(mutex);
    open = true;
  }
  opened.notify_one();
  ASSERT_TRUE(testing::iterateUntil([&] { return outcome->done; }));
  ASSERT_FALSE(outcome->error);
  const HttpResponse& response = *outcome->value;
  // Of 100000 items the first 1000 are kept, ids 0 to 999, and 99000 are reported as dropped.
  EXPECT_EQ(response.data.at("items").size(), 1000u);
  EXPECT_EQ(response.data.at("items").back().at("id"), 999);
  EXPECT_EQ(response.droppedFrom("items"), kItems - 1000);
}

TEST(HttpClientTest, AnErrorStatusFailsWithItsBodyRead) {
  struct Case {
    const char* name;
    int status;
    const char* contentType;
    std::string body;
    json data;
  };
  // Error bodies are decoded by the same rule as successful ones, JSON into a value and HTML into
  // a string, and travel inside the failure. The error envelope can be read only because of this.
  const Case cases[] = {
      {"json",
       404,
       "application/json",
       R"({"error":{"code":"not_found"}})",
       {{"error", {{"code", "not_found"}}}}},
      {"html", 502, "text/html", "<h1>Bad Gateway</h1>", "<h1>Bad Gateway</h1>"},
  };
  HttpTestServer server;
  HttpClient client(configFor(server));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on("/broken", [&](SoupServerMessage* message, const auto&) {
      HttpTestServer::reply(message, c.status, c.contentType, c.body);
    });
    auto failure = failureOf(client.get("/broken"));
    EXPECT_EQ(failure.kind(), HttpFailureKind::badStatus);
    ASSERT_TRUE(failure.response().has_value());
    EXPECT_EQ(failure.response()->statusCode, c.status);
    EXPECT_EQ(failure.response()->data, c.data);
  }
}

TEST(HttpClientTest, FollowsAtMostFiveRedirects) {
  HttpTestServer server;
  // "/hop?n=K" sends on to "/hop?n=K-1"; "/hop?n=0" answers.
  server.on("/hop", [](SoupServerMessage* message, const HttpTestServer::Request& request) {
    // Skips the two characters "n=" to reach the number.
    int left = std::stoi(request.query.substr(2));
    if (left == 0) return HttpTestServer::replyJson(message, 200, {{"arrived", true}});
    HttpTestServer::redirect(message, 302, "/hop?n=" + std::to_string(left - 1));
  });
  HttpClient client(configFor(server));

  auto response = testing::runTask(client.get("/hop", {{"n", "5"}}));
  EXPECT_EQ(response.data, json({{"arrived", true}}));
  // The response carries the address that answered, not the one first asked for.
  EXPECT_EQ(response.url, server.url("/hop?n=0"));

  auto failure = failureOf(client.get("/hop", {{"n", "6"}}));
  EXPECT_EQ(failure.kind(), HttpFailureKind::other);
  // From n=5 five redirects are followed, which makes six requests, and the last one answers. From
  // n=6 the requests for 6 down to 1 are also six; the redirect to n=0 would be the sixth and is
  // not followed.
  EXPECT_EQ(server.count("/hop"), 6 + 6);
}

TEST(HttpClientTest, RedirectsKeepAuthorizationOnlyWithinTheOrigin) {
  HttpTestServer first;
  HttpTestServer second;  // same host, another port: another origin
  first.on("/same", [](SoupServerMessage* message, const auto&) {
    HttpTestServer::redirect(message, 307, "/end");
  });
  first.on("/elsewhere", [&](SoupServerMessage* message, const auto&) {
    HttpTestServer::redirect(message, 307, second.url("/end"));
  });
  // Both servers need "/end", because one case finishes on the first server and the other on the
  // second.
  for (auto* server : {&first, &second}) {
    server->on("/end", [](SoupServerMessage* message, const auto&) {
      HttpTestServer::replyJson(message, 200, json::object());
    });
  }
  struct Case {
    const char* path;
    HttpTestServer* target;
    bool keepsAuthorization;
  };
  // Both redirects use 307, so the cases differ only in the origin of the target. A bearer value
  // must reach the same origin and be gone once the port changes.
  const Case cases[] = {{"/same", &first, true}, {"/elsewhere", &second, false}};
  HttpClient client(configFor(first));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    HttpRequest request = requestTo(c.path);
    request.headers["Authorization"] = "Bearer test-value";
    testing::runTask(client.send(request));
    auto arrived = c.target->requestsTo("/end");
    ASSERT_FALSE(arrived.empty());
    EXPECT_EQ(arrived.back().headers.count("Authorization") == 1, c.keepsAuthorization);
  }
}

TEST(HttpClientTest, RedirectsKeepOrChangeTheMethodByTheirStatus) {
  struct Case {
    int status;
    const char* method;
    bool keepsBody;
  };
  // After 301, 302 and 303 a POST goes on as a GET without its body; 307 and 308 repeat the POST
  // with the same JSON.
  const Case cases[] = {
      {301, "GET", false}, {302, "GET", false}, {303, "GET", false},
      {307, "POST", true}, {308, "POST", true},
  };
  HttpTestServer server;
  server.on("/end", [](SoupServerMessage* message, const auto&) {
    HttpTestServer::replyJson(message, 200, json::object());
  });
  HttpClient client(configFor(server));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    server.on("/moved", [&](SoupServerMessage* message, const auto&) {
      HttpTestServer::redirect(message, c.status, "/end");
    });
    testing::runTask(client.post("/moved", {{"titolo", "Notizia"}}));
    // The server is shared by the cases, so the last request to "/end" is the one of this case.
    auto arrived = server.requestsTo("/end").back();
    EXPECT_EQ(arrived.method, c.method);
    EXPECT_EQ(arrived.body, c.keepsBody ? R"({"titolo":"Notizia"})" : "");
  }
}

TEST(HttpClientTest, OverHttpsRefusesADowngradeAndAnUntrustedCertificate) {
  testing::TestCertificate certificate;
  ORVANE_REQUIRE(certificate.ready(), "the openssl tool, for a test certificate");
  HttpTestServer secure(certificate.certificate());
  HttpTestServer plain;
  secure.on("/ok", [](SoupServerMessage* message, const auto&) {
    HttpTestServer::replyJson(message, 200, json::object());
  });
  secure.on("/down", [&](SoupServerMessage* message, const auto&) {
    HttpTestServer::redirect(message, 302, plain.url("/end"));
  });

  struct Case {
    const char* name;
    bool trusted;
    const char* path;
    std::optional<HttpFailureKind> failure;
  };
  const Case cases[] = {
      {"trusted", true, "/ok", std::nullopt},
      {"redirect to http", true, "/down", HttpFailureKind::other},
      {"untrusted certificate", false, "/ok", HttpFailureKind::tls},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpClientConfig config = configFor(secure);
    // Without this database the client has no reason to accept the test certificate, and the
    // request has to fail with the kind tls.
    if (c.trusted) config.tlsDatabase = certificate.database();
    HttpClient client(config);
    if (!c.failure) {
      EXPECT_EQ(testing::runTask(client.get(c.path)).statusCode, 200);
    } else {
      EXPECT_EQ(failureOf(client.get(c.path)).kind(), *c.failure);
    }
  }
  // The redirect to http is refused before anything is sent: the plain server saw no request at
  // all.
  EXPECT_EQ(plain.requests().size(), 0u);
}

TEST(HttpClientTest, AnAnswerThatDoesNotComeEndsInAReceiveTimeOut) {
  HttpTestServer server;
  server.on("/silent", [&](SoupServerMessage* message, const auto&) {
    // The answer is filled in before it is held, so there is something to send once releaseHeld()
    // lets it go.
    HttpTestServer::replyJson(message, 200, json::object());
    server.hold(message);
  });
  struct Case {
    const char* name;
    std::chrono::milliseconds clientLimit;
    std::optional<std::chrono::milliseconds> requestLimit;
  };
  // Both cases wait 200 ms. In the second the request's own limit has to win over the client's 20
  // seconds.
  const Case cases[] = {
      {"the client's time-out", 200ms, std::nullopt},
      {"the request's own time-out", 20s, 200ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpClientConfig config = configFor(server);
    config.receiveTimeout = c.clientLimit;
    HttpClient client(config);
    HttpRequest request = requestTo("/silent");
    request.receiveTimeout = c.requestLimit;
    auto failure = failureOf(client.send(request));
    EXPECT_EQ(failure.kind(), HttpFailureKind::receiveTimeout);
    auto error = ApiException::fromHttpFailure(failure);
    EXPECT_EQ(error.statusCode(), 0);
    EXPECT_EQ(error.code(), "network_error");
    // Lets go of this case's message before the next case holds another one.
    server.releaseHeld();
  }
}

TEST(HttpClientTest, NoAnswerAtAllIsAConnectionFailure) {
  int closedPort = 0;
  {
    // Lives just long enough to give a port number. After the block this server no longer listens
    // there, so a connection to the port is refused.
    HttpTestServer gone;
    closedPort = gone.port();
  }
  HttpTestServer server;
  server.on("/drop",
            [](SoupServerMessage* message, const auto&) { HttpTestServer::drop(message); });
  struct Case {
    const char* name;
    std::string url;
  };
  const Case cases[] = {
      {"closed port", "http://127.0.0.1:" + std::to_string(closedPort) + "/drop"},
      {"connection dropped", server.url("/drop")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpClient client(HttpClientConfig{.baseUrl = c.url});
    auto failure = failureOf(client.get(""));
    EXPECT_EQ(failure.kind(), HttpFailureKind::connection) << failure.description();
    EXPECT_FALSE(failure.response().has_value());
  }
}

TEST(HttpClientTest, ABodyOverTheCapFails) {
  constexpr std::size_t kCap = 1000;
  struct Case {
    const char* name;
    bool chunked;
    std::size_t size;
    bool ends;  // the server finishes the body
    bool fits;
  };
  // The cap itself still fits: 1000 bytes pass and 1001 fail. A declared length can be judged from
  // the headers, a chunked body only by counting what arrives. The last body never ends, so the
  // failure has to come from the count and cannot wait for the end.
  const Case cases[] = {
      {"declared length at the cap", false, kCap, true, true},
      {"declared length over the cap", false, kCap + 1, true, false},
      {"chunked at the cap", true, kCap, true, true},
      {"chunked over the cap", true, kCap + 1, true, false},
      {"chunked over the cap and never ending", true, kCap + 1, false, false},
  };
  HttpTestServer server;
  HttpClientConfig config = configFor(server);
  config.maxBodyBytes = kCap;
  HttpClient client(config);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on("/big", [&](SoupServerMessage* message, const auto&) {
      std::string body(c.size, 'x');
      if (!c.chunked) return HttpTestServer::reply(message, 200, "text/plain", body);
      soup_server_message_set_status(message, 200, nullptr);
      auto* headers = soup_server_message_get_response_headers(message);
      soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
      soup_message_headers_set_content_type(headers, "text/plain", nullptr);
      auto* out = soup_server_message_get_response_body(message);
      // Pieces of at most 100 bytes: 1001 bytes make ten full ones and one of a single byte, so
      // the cap is passed by the last piece.
      for (std::size_t at = 0; at < body.size(); at += 100) {
        // Copied, because body is local to this handler and gone by the time libsoup writes the
        // chunks.
        soup_message_body_append(out, SOUP_MEMORY_COPY, body.data() + at,
                                 std::min<std::size_t>(100, body.size() - at));
      }
      // Without this call the answer stays open, as the case that never ends requires.
      if (c.ends) soup_message_body_complete(out);
    });
    if (c.fits) {
      EXPECT_EQ(testing::runTask(client.get("/big")).data.get<std::string>().size(), c.size);
    } else {
      EXPECT_EQ(failureOf(client.get("/big")).kind(), HttpFailureKind::other);
    }
  }
}

TEST(HttpClientTest, TheEndOfTheOwnersLifetimeCancelsTheRequest) {
  HttpTestServer server;
  server.on("/slow", [&](SoupServerMessage* message, const auto&) {
    HttpTestServer::replyJson(message, 200, json::object());
    server.hold(message);
  });
  HttpClient client(configFor(server));
  struct Case {
    const char* name;
    bool endedBefore;
    int reachedServer;
  };
  const Case cases[] = {{"ends while waiting", false, 1}, {"ended before", true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The server counts over all the cases, so only the difference from here belongs to this one.
    int before = server.count("/slow");
    Lifetime owner;
    // A request whose owner has already ended must fail the same way, and without a connection to
    // the server: its expected count is 0.
    if (c.endedBefore) owner.end();
    HttpRequest request = requestTo("/slow");
    request.lifetime = owner.token();
    auto outcome = testing::start(client.send(request));
    if (!c.endedBefore) {
      // Waits until the request has reached the server, so that the cancellation hits one that is
      // really waiting for its answer.
      ASSERT_TRUE(testing::iterateUntil([&] { return server.count("/slow") > before; }));
      owner.end();
    }
    ASSERT_TRUE(testing::iterateUntil([&] { return outcome->done; }));
    ASSERT_TRUE(outcome->error);
    // Only HttpFailure is caught; an exception of another type leaves the test body and fails the
    // test.
    try {
      std::rethrow_exception(outcome->error);
    } catch (const HttpFailure& failure) {
      EXPECT_EQ(failure.kind(), HttpFailureKind::cancelled);
    }
    EXPECT_EQ(server.count("/slow") - before, c.reachedServer);
    server.releaseHeld();
  }
}

TEST(HttpClientTest, DestroyingTheClientCancelsWhatItStillRuns) {
  HttpTestServer server;
  server.on("/slow", [&](SoupServerMessage* message, const auto&) {
    HttpTestServer::replyJson(message, 200, json::object());
    server.hold(message);
  });
  auto client = std::make_unique<HttpClient>(configFor(server));
  auto outcome = testing::start(client->get("/slow"));
  ASSERT_TRUE(testing::iterateUntil([&] { return server.count("/slow") == 1; }));
  // The pending request must end with an error and not stay suspended for good, since whoever
  // awaits it would then never go on. The outcome is held outside the client, so it can still be
  // read afterwards.
  client.reset();
  ASSERT_TRUE(testing::iterateUntil([&] { return outcome->done; }));
  try {
    std::rethrow_exception(outcome->error);
  } catch (const HttpFailure& failure) {
    EXPECT_EQ(failure.kind(), HttpFailureKind::cancelled);
  }
}

TEST(HttpClientTest, QueryParametersKeepTheirOrderAndArePercentEncoded) {
  HttpTestServer server;
  server.on("/search", [](SoupServerMessage* message, const auto&) {
    HttpTestServer::replyJson(message, 200, json::array());
  });
  HttpClient client(configFor(server));
  testing::runTask(client.get("/search", {{"z", "1"}, {"q", "b c"}, {"città", "è&=/?+"}}));
  // A space becomes %20, not a plus. The letter à is two bytes in UTF-8, hence %C3%A0, and names
  // are encoded like values. The characters &, =, /, ? and + are escaped inside a value, or the
  // first two would be read as separators.
  EXPECT_EQ(server.requests().back().query, "z=1&q=b%20c&citt%C3%A0=%C3%A8%26%3D%2F%3F%2B");
}

TEST(HttpClientTest, SendsJsonBodiesAndNoHeadersOrOptionsOfItsOwn) {
  HttpTestServer server;
  server.on("/sources", [](SoupServerMessage* message, const auto&) {
    HttpTestServer::replyJson(message, 201, json::object());
  });
  HttpClient client(configFor(server));
  HttpRequest request = requestTo("/sources");
  request.method = "POST";
  request.body = json{{"nome", "Il Post"}, {"tag", {"italia"}}};
  // Options are notes for the code around the client and must not reach the wire; the loop below
  // looks for this one in header names and values.
  request.options["orvane.retried"] = true;
  testing::runTask(client.send(request));

  const auto& sent = server.requests().back();
  EXPECT_EQ(json::parse(sent.body), *request.body);
  EXPECT_EQ(sent.headers.at("Content-Type"), "application/json");
  EXPECT_EQ(sent.headers.count("User-Agent"), 0u);
  for (const auto& [name, value] : sent.headers) {
    EXPECT_EQ(name.find("orvane"), std::string::npos) << name;
    EXPECT_EQ(value.find("orvane"), std::string::npos) << value;
  }
}

// The attempt number is taken by value and so copied into the coroutine's frame. The request is a
// reference: the caller has to keep it alive until the task has ended, and the header is written
// into the caller's own object.
Task<void> stampAttempt(HttpRequest& request, int attempt) {
  request.headers["X-Attempt"] = std::to_string(attempt);
  co_return;
}

// Answers a failed "/fails" by sending the request to "/works" instead.
Task<std::optional<HttpResponse>> sendElsewhere(HttpClient& client, int* failedStatus,
                                                HttpFailure failure, HttpRequest request) {
  // nullopt leaves the failure as it is. This also prevents a loop: the request to "/works" goes
  // through the same client, and if it failed, this step would see another path and stop.
  if (request.path != "/fails") co_return std::nullopt;
  *failedStatus = failure.response() ? failure.response()->statusCode : 0;
  request.path = "/works";
  co_return co_await client.send(std::move(request));
}

TEST(HttpClientTest, TheRequestStepRunsBeforeEverySendAndTheErrorStepMayAnswer) {
  HttpTestServer server;
  server.on("/fails", [](SoupServerMessage* message, const auto&) {
    HttpTestServer::reply(message, 500, "text/plain", "no");
  });
  server.on("/works", [](SoupServerMessage* message, const auto&) {
    HttpTestServer::replyJson(message, 200, {{"ok", true}});
  });
  HttpClient client(configFor(server));
  int attempts = 0;
  int failedStatus = 0;
  // The counter rises each time the step is called, not when it is installed, so the number tells
  // which send a request belongs to.
  client.setRequestStep(
      [&attempts](HttpRequest& request) { return stampAttempt(request, ++attempts); });
  client.setErrorStep([&](HttpFailure failure, HttpRequest request) {
    return sendElsewhere(client, &failedStatus, std::move(failure), std::move(request));
  });

  auto response = testing::runTask(client.get("/fails"));
  // The caller gets the answer supplied by the error step and never sees the 500.
  EXPECT_EQ(response.data, json({{"ok", true}}));
  EXPECT_EQ(failedStatus, 500);
  EXPECT_EQ(server.requestsTo("/fails").back().headers.at("X-Attempt"), "1");
  // The second send starts from a copy of the first request, which may still carry the old header;
  // the request step runs again and leaves 2 in its place.
  EXPECT_EQ(server.requestsTo("/works").back().headers.at("X-Attempt"), "2");
}

}  // namespace
}  // namespace orvane

// Answers that end early or never end, and redirects that would carry a body elsewhere.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/api/api_exception.h"
#include "core/api/http_client.h"
#include "core/api/http_test_server.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::HttpTestServer;

// Catches the HttpFailure itself, before it is mapped to an ApiException, so the kind and the
// response can be checked. A request that succeeds ends in runtime_error and fails the test.
HttpFailure failureOf(Task<HttpResponse> task) {
  try {
    testing::runTask(std::move(task));
  } catch (const HttpFailure& failure) {
    return failure;
  }
  throw std::runtime_error("the request did not fail");
}

TEST(HttpClientFaultsTest, ABodyThatEndsEarlyIsAConnectionFailure) {
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
  struct Case {
    const char* name;
    std::string answer;
  };
  // The first two bodies hold complete JSON, so only the framing tells that they were cut: the
  // closing chunk of size 0 is missing. The third announces hexadecimal 20, that is 32 bytes, and
  // sends 5; the last declares 40 bytes and sends 7. Accepting whatever parses would let the first
  // two through.
  const Case cases[] = {
      {"chunked without its last chunk",
       head + "Transfer-Encoding: chunked\r\n\r\n" + "7\r\n{\"a\":1}\r\n"},
      {"chunked cut between two chunks",
       head + "Transfer-Encoding: chunked\r\n\r\n" + "5\r\n{\"a\":\r\n2\r\n1}\r\n"},
      {"chunked cut inside a chunk", head + "Transfer-Encoding: chunked\r\n\r\n" + "20\r\n{\"a\":"},
      {"shorter than its length", head + "Content-Length: 40\r\n\r\n{\"a\":1}"},
  };
  HttpTestServer server;
  HttpClient client(HttpClientConfig{.baseUrl = server.origin()});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on("/cut", [&](SoupServerMessage* message, const auto&) {
      HttpTestServer::replyRaw(message, c.answer);
    });
    auto failure = failureOf(client.post("/cut", {{"email", "a@b.it"}}));
    EXPECT_EQ(failure.kind(), HttpFailureKind::connection) << failure.description();
    EXPECT_EQ(ApiException::fromHttpFailure(failure).message(),
              "Impossibile contattare il server. Controlla la connessione.");
  }
  // Whole chunked answers still arrive: one on a connection kept open, one on a
  // connection closed as announced.
  server.on("/whole", [](SoupServerMessage* message, const auto&) {
    soup_server_message_set_status(message, 200, nullptr);
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
    soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
    soup_message_headers_set_content_type(headers, "application/json", nullptr);
    SoupMessageBody* body = soup_server_message_get_response_body(message);
    // The literals live as long as the program, so libsoup may use them without a copy. The
    // lengths 5 and 2 leave out the terminating null byte.
    soup_message_body_append(body, SOUP_MEMORY_STATIC, "{\"a\":", 5);
    soup_message_body_append(body, SOUP_MEMORY_STATIC, "1}", 2);
    // Marks the end of the body, which sends the closing empty chunk. Without it this answer would
    // be as unfinished as the ones above.
    soup_message_body_complete(body);
  });
  server.on("/closed", [&](SoupServerMessage* message, const auto&) {
    HttpTestServer::replyRaw(message,
                             head + "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
                                 "7\r\n{\"a\":1}\r\n0\r\n\r\n");
  });
  // The second "/whole" follows an answer after which the connection was closed, so the client has
  // to go on working once a connection is gone.
  for (const char* path : {"/whole", "/closed", "/whole"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(testing::runTask(client.get(path)).data, json({{"a", 1}}));
  }
}

// Writes one byte of a long body at a time, far more often than any receive time-out.
class Trickle {
 public:
  // Takes the connection away from the server, so from here on this object does the writing and
  // owes the close and the unref. At one byte every 10 ms the announced 100000 bytes would take
  // 1000 seconds, far beyond the deadlines under test.
  explicit Trickle(SoupServerMessage* message)
      : connection_(soup_server_message_steal_connection(message)) {
    write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n");
    timer_ = g_timeout_add(10, &Trickle::onTick, this);
  }
  ~Trickle() {
    // The timer goes first: a tick after the unref would write to a stream that may be freed.
    g_source_remove(timer_);
    g_io_stream_close(connection_, nullptr, nullptr);
    g_object_unref(connection_);
  }
  // A copy would remove the same timer and release the same connection a second time, and the
  // timer would still point at the original.
  Trickle(const Trickle&) = delete;
  Trickle& operator=(const Trickle&) = delete;

 private:
  void write(const std::string& bytes) {
    // Errors are not asked for: once the client has given up, a write may fail, and the ticks
    // simply go on until the destructor.
    g_output_stream_write_all(g_io_stream_get_output_stream(connection_), bytes.data(),
                              bytes.size(), nullptr, nullptr, nullptr);
  }
  static gboolean onTick(gpointer data) {
    static_cast<Trickle*>(data)->write(" ");
    return G_SOURCE_CONTINUE;
  }

  GIOStream* connection_;
  guint timer_ = 0;
};

TEST(HttpClientFaultsTest, ATricklingAnswerEndsAtTheOverallDeadline) {
  HttpTestServer server;
  std::unique_ptr<Trickle> trickle;
  server.on("/slow", [&](SoupServerMessage* message, const auto&) {
    trickle = std::make_unique<Trickle>(message);
  });
  struct Case {
    const char* name;
    std::chrono::milliseconds clientDeadline;
    std::optional<std::chrono::milliseconds> requestDeadline;
  };
  // The limit that counts is 300 ms in both cases. In the second it comes from the request and has
  // to win over the client's 60 seconds.
  const Case cases[] = {
      {"the client's deadline", 300ms, std::nullopt},
      {"the request's own deadline", 60s, 300ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpClientConfig config{.baseUrl = server.origin()};
    config.deadline = c.clientDeadline;
    HttpClient client(config);
    HttpRequest request = makeRequest("GET", "/slow");
    request.deadline = c.requestDeadline;
    auto failure = failureOf(client.send(request));
    EXPECT_EQ(failure.kind(), HttpFailureKind::receiveTimeout) << failure.description();
    EXPECT_EQ(ApiException::fromHttpFailure(failure).message(),
              "Impossibile contattare il server. Controlla la connessione.");
    // Stops the timer and closes the connection before the next case starts an answer of its own.
    trickle.reset();
  }
}

TEST(HttpClientFaultsTest, ARequestWithABodyIsNeverRedirectedToAnotherOrigin) {
  HttpTestServer service;
  HttpTestServer other;
  other.on("/auth/login", [](SoupServerMessage* message, const auto&) {
    HttpTestServer::replyJson(message, 200, {{"access_token", "altrove"}});
  });
  HttpClient client(HttpClientConfig{.baseUrl = service.origin()});
  // 307 and 308 keep the method and the body, so following them would carry the password to the
  // other server.
  for (int status : {307, 308}) {
    SCOPED_TRACE(status);
    service.on("/auth/login", [&](SoupServerMessage* message, const auto&) {
      HttpTestServer::redirect(message, status, other.url("/auth/login"));
    });
    auto failure = failureOf(client.post("/auth/login", {{"password", "segreta"}}));
    EXPECT_EQ(failure.kind(), HttpFailureKind::other);
    // The redirect answer is not handed on as a response, so callers see a failed request and no
    // status.
    EXPECT_FALSE(failure.response().has_value());
  }
  // Not even after a 303 has turned it into a GET without the body.
  service.on("/auth/login", [&](SoupServerMessage* message, const auto&) {
    HttpTestServer::redirect(message, 303, other.url("/auth/login"));
  });
  EXPECT_EQ(failureOf(client.post("/auth/login", {{"password", "segreta"}})).kind(),
            HttpFailureKind::other);
  // Covers all three attempts: the other server was never contacted, not even without the body.
  EXPECT_EQ(other.requests().size(), 0u);
}

}  // namespace
}  // namespace orvane

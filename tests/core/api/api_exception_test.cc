/*
 * Checks how an HttpFailure becomes an ApiException and how that exception prints itself. The
 * failures are built by hand, without a server, so malformed envelopes are as easy to try as sound
 * ones. The table compares status, code, message and fields for each failure, and a separate step
 * covers texts too long to show.
 */
#include "core/api/api_exception.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/shown_lengths.h"

namespace orvane {
namespace {

using nlohmann::json;

// Builds what the HTTP client would report for a JSON answer with an error status: the body is
// already parsed and isJson is set. The description "stato N" matters, because it becomes the
// message when the body holds no usable envelope.
HttpFailure statusFailure(int status, json body) {
  HttpResponse response;
  response.statusCode = status;
  response.data = std::move(body);
  response.isJson = true;
  return HttpFailure(HttpFailureKind::badStatus, "stato " + std::to_string(status), response);
}

TEST(ApiExceptionTest, FromHttpFailureReadsTheEnvelopeFirstThenTheKindOfFailure) {
  constexpr const char* kUnreachable =
      "Impossibile contattare il server. Controlla la connessione.";
  struct Case {
    const char* name;
    HttpFailure failure;
    int status;
    const char* code;
    const char* message;
    std::optional<ApiException::Fields> fields;
  };
  // Values of the wrong type count as absent: the code 7 and the list as message give the same
  // defaults as null. In fields, a single text becomes a list of one and the number under "n" is
  // dropped. If "error" is no object there is no envelope, so the failure's own description is
  // used. Without an answer the status is 0.
  const Case cases[] = {
      {"null code and message",
       statusFailure(400, {{"error", {{"code", nullptr}, {"message", nullptr}}}}), 400,
       "unknown_error", "Errore imprevisto.", std::nullopt},
      {"code and message of another kind",
       statusFailure(409, {{"error", {{"code", 7}, {"message", {"a"}}}}}), 409, "unknown_error",
       "Errore imprevisto.", std::nullopt},
      {"one message for a field",
       statusFailure(
           422,
           {{"error", {{"code", "c"}, {"message", "m"}, {"fields", {{"url", "u"}, {"n", 3}}}}}}),
       422, "c", "m", ApiException::Fields{{"url", {"u"}}}},
      {"fields that are not an object",
       statusFailure(422, {{"error", {{"code", "c"}, {"message", "m"}, {"fields", "url"}}}}), 422,
       "c", "m", std::nullopt},
      {"error that is not an object", statusFailure(500, {{"error", "boom"}}), 500, "network_error",
       "stato 500", std::nullopt},
      {"connect time-out", HttpFailure(HttpFailureKind::connectTimeout, "x"), 0, "network_error",
       kUnreachable, std::nullopt},
      {"send time-out", HttpFailure(HttpFailureKind::sendTimeout, "x"), 0, "network_error",
       kUnreachable, std::nullopt},
      {"receive time-out", HttpFailure(HttpFailureKind::receiveTimeout, "x"), 0, "network_error",
       kUnreachable, std::nullopt},
      {"connection", HttpFailure(HttpFailureKind::connection, "x"), 0, "network_error",
       kUnreachable, std::nullopt},
      {"certificate", HttpFailure(HttpFailureKind::tls, "certificato rifiutato"), 0,
       "network_error", "certificato rifiutato", std::nullopt},
      {"no description", HttpFailure(HttpFailureKind::cancelled, ""), 0, "network_error",
       "Errore di rete.", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto error = ApiException::fromHttpFailure(c.failure);
    EXPECT_EQ(error.statusCode(), c.status);
    EXPECT_EQ(error.code(), c.code);
    EXPECT_EQ(error.message(), c.message);
    EXPECT_EQ(error.fields(), c.fields);
  }

  // The service's texts arrive cut to a length a screen can show.
  std::string huge(140 * 1024, 'x');
  auto error = ApiException::fromHttpFailure(
      statusFailure(503, {{"error", {{"message", huge}, {"fields", {{"url", {huge}}}}}}}));
  // The ellipsis takes one place of kMaxMessageLength, which leaves one less for the text. It is
  // three bytes in UTF-8, so the string is two bytes longer than the limit.
  const std::string shown = std::string(kMaxMessageLength - 1, 'x') + "…";
  EXPECT_EQ(error.message(), shown);
  EXPECT_EQ(error.fields()->at("url"), std::vector<std::string>{shown});
}

TEST(ApiExceptionTest, TextFormAndTheInvalidResponseConstant) {
  ApiException error(422, "invalid_source", "Fonte non valida.");
  EXPECT_EQ(error.toString(), "ApiException(invalid_source, 422): Fonte non valida.");
  // what() must give the same text as toString(), since handlers that know just std::exception see
  // nothing else.
  EXPECT_STREQ(error.what(), error.toString().c_str());
  EXPECT_EQ(ApiException::invalidResponse.toString(),
            "ApiException(invalid_response, 0): Risposta del server non valida.");
}

}  // namespace
}  // namespace orvane

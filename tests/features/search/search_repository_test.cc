// The search repository's requests, against an HTTP server in the test.
#include "features/search/search_repository.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/content_repository_test.h"

namespace orvane {
namespace {

class SearchRepositoryTest : public testing::ContentRepositoryTest {
 protected:
  SearchRepository repository{api};
};

TEST_F(SearchRepositoryTest, SendsTheQueryFirstThenThePage) {
  // An empty object is answer enough, as only the request's target is compared.
  answer("/api/v1/search", 200, "application/json", "{}");
  struct Case {
    std::string text;
    std::optional<std::string> cursor;
    const char* target;
  };
  // A space goes out as %20 and "à" as its two UTF-8 bytes, %C3%A0. Without a cursor the parameter
  // is left out, while an empty text still sends `q=`: the two-character minimum is not applied
  // here.
  const Case cases[] = {
      {"", std::nullopt, "/api/v1/search?q=&limit=20"},
      {"città e mare", "x", "/api/v1/search?q=citt%C3%A0%20e%20mare&limit=20&cursor=x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sentTarget(repository.search(c.text, c.cursor)), c.target);
  }
}

}  // namespace
}  // namespace orvane

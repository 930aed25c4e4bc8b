// The saved list repository's requests and answer rules, against an HTTP server in the
// test.
#include "features/saved/saved_repository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/content_repository_test.h"

namespace orvane {
namespace {

using testing::runTask;

// The base fixture supplies two clients: api, whose answers are set with answer, and recordedApi,
// whose request lines are kept by recorder.
class SavedRepositoryTest : public testing::ContentRepositoryTest {
 protected:
  SavedRepository repository{api};
};

TEST_F(SavedRepositoryTest, PagesSaveAndRemoveUseTheirMethodsPathsAndQueries) {
  answer("/api/v1/saved", 200, "application/json", "{}");
  // The limit is sent with the first page too; the cursor is added when one is given.
  EXPECT_EQ(sentTarget(repository.fetchSaved()), "/api/v1/saved?limit=50");
  EXPECT_EQ(sentTarget(repository.fetchSaved("x")), "/api/v1/saved?limit=50&cursor=x");

  SavedRepository recorded{recordedApi};
  runTask(recorded.save(3));
  runTask(recorded.unsave(3));
  // The lines are compared in order and whole, so neither write may carry a query.
  EXPECT_EQ(recorder.lines(),
            (std::vector<std::string>{"POST /api/v1/articles/3/save HTTP/1.1",
                                      "DELETE /api/v1/articles/3/save HTTP/1.1"}));
}

TEST_F(SavedRepositoryTest, APageThatIsNotAnObjectFailsAsUnexpectedContent) {
  // Valid JSON with status 200, so neither the status nor the parser objects; it is the shape that
  // makes the repository refuse it.
  answer("/api/v1/saved", 200, "application/json", "[]");
  try {
    runTask(repository.fetchSaved());
    FAIL();
  } catch (const ApiException& error) {
    EXPECT_EQ(error.code(), "invalid_response");
    EXPECT_EQ(error.message(), "Il server ha risposto con un contenuto inatteso.");
  }
}

}  // namespace
}  // namespace orvane

// The reader's deep-dive request against the local news service and the real local store:
// a deep dive shown and stored, refusals and unreadable answers that keep the earlier one,
// and a deep dive that arrives after the reader closed, stored all the same.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "reader_test_support.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::iterateUntil;
using testing::runTask;

class ReaderDeepDiveTest : public testing::ReaderControllerTest {
 protected:
  void SetUp() override {
    ReaderControllerTest::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the lines
    // below would run on a fixture that was not set up.
    if (IsSkipped()) return;
    // The article must have content, since the service can refuse a deep dive for one without
    // extracted text.
    id = feedArticle([](const json& item) { return item["has_content"] == true; })["id"];
    open(id);
  }

  std::string deepDivePath() const { return articlePath(id, "/deep-dive"); }
  const ReaderState& state() const { return reader->state(); }

  std::int64_t id = 0;
};

TEST_F(ReaderDeepDiveTest, ADeepDiveIsShownAndStoredAndRefusalsKeepIt) {
  std::vector<bool> loading;
  // Connected after the article was opened in SetUp, so only changes made by the request are
  // recorded: one signal with loading on and one with it off.
  reader->signalChanged().connect([&] { loading.push_back(state().deepDiveLoading); });

  runTask(reader->requestDeepDive());

  EXPECT_EQ(loading, (std::vector<bool>{true, false}));
  EXPECT_FALSE(state().deepDiveError);
  ASSERT_TRUE(state().deepDive);
  EXPECT_FALSE(state().deepDive->what.empty());
  EXPECT_EQ(stored(id)->deepDive, state().deepDive);
  // A copy, so that each refusal below is compared with the first deep dive and not with whatever
  // the state holds by then.
  const DeepDive shown = *state().deepDive;

  const std::string generic = "Non è stato possibile preparare l'approfondimento. Riprova.";
  // For 409 and 429 the reader has its own texts and ignores the service's "Prova.". For 422 it
  // shows the service's message, or the generic one when that is empty. A 200 with a string in
  // place of the record and one with a number as its text give two different errors.
  const testing::AnswerCase cases[] = {
      {"409", 409, "Prova.", nullptr, "L'articolo non ha un testo estratto da approfondire."},
      {"422 with a message", 422, "Il servizio rifiuta.", nullptr, "Il servizio rifiuta."},
      {"422 without a message", 422, "", nullptr, generic},
      {"429", 429, "Prova.", nullptr, "Hai raggiunto il limite giornaliero di approfondimenti."},
      {"no record", 200, "", {{"deep_dive", "testo"}}, "Risposta del server non valida."},
      {"a record of the wrong kind",
       200,
       "",
       {{"deep_dive", {{"what", 5}}}},
       "Il server ha risposto con un contenuto inatteso."},
  };
  for (const testing::AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    answerNext("POST", deepDivePath(), c);

    runTask(reader->requestDeepDive());

    EXPECT_FALSE(state().deepDiveLoading);
    EXPECT_EQ(state().deepDiveError, c.shown);
    EXPECT_EQ(state().deepDive, shown);
    EXPECT_EQ(stored(id)->deepDive, shown);
  }
}

TEST_F(ReaderDeepDiveTest, ADeepDiveThatArrivesAfterTheReaderClosedIsStored) {
  const json late = {{"what", "Arrivato dopo la chiusura."}, {"key_points", {"Uno."}}};
  // Starts the counts afresh, so that the count of 1 awaited below can only be this request.
  service.resetRequestCounts();
  service.addFault({{"path", deepDivePath()},
                    {"method", "POST"},
                    {"hold", true},
                    {"status", 200},
                    {"envelope", false},
                    {"content_type", "application/json"},
                    {"body", json{{"deep_dive", late}}.dump()}});
  auto request = testing::start(reader->requestDeepDive());
  // The reader may close only once the service has the request, so that the answer is truly
  // outstanding at that moment.
  ASSERT_TRUE(iterateUntil([&] { return service.requestCount("POST", deepDivePath()) == 1; }));

  // From here state() must not be called, as it reads through the reader. The checks below use the
  // request and the store.
  reader.reset();
  service.releaseHeld();
  ASSERT_TRUE(iterateUntil([&] { return request->done; }));

  EXPECT_FALSE(request->error);
  ASSERT_TRUE(stored(id)->deepDive);
  EXPECT_EQ(stored(id)->deepDive->what, "Arrivato dopo la chiusura.");
  EXPECT_EQ(stored(id)->deepDive->keyPoints, std::vector<std::string>{"Uno."});
}

}  // namespace
}  // namespace orvane

// The reader's translation run against the local news service and the real local store:
// a page that needs nothing, a run stopped by a refused chunk and taken up again, refusals of the
// page and answers that cannot be read, and a reader closed while a chunk is on its way.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "features/article/reader_state.h"
#include "reader_test_support.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::iterateUntil;
using testing::runTask;

// Expected after a 429 on a chunk. The refusal in the test carries "Troppe traduzioni.", so
// finding this text instead shows that the reader words the message itself.
const std::string kDailyLimit = "Hai raggiunto il limite giornaliero di traduzioni.";

// A null `html` marks a chunk still to be translated: chunk(2, original(2)) is work for the run,
// chunk(0, original(0), "<p>Uno</p>") is not.
json chunk(int index, const std::string& original, const json& html = nullptr) {
  return {{"index", index}, {"original", original}, {"html", html}};
}

std::string original(int index) {
  return "<p>Originale " + std::to_string(index) + "</p>";
}

// A page of `total` chunks in their own language.
json untranslatedPage(int total) {
  json chunks = json::array();
  for (int i = 0; i < total; ++i) chunks.push_back(chunk(i, original(i)));
  return {{"total_chunks", total}, {"chunks", chunks}};
}

class ReaderTranslationTest : public testing::ReaderControllerTest {
 protected:
  void SetUp() override {
    ReaderControllerTest::SetUp();
    if (IsSkipped()) return;
    id = feedArticle([](const json& item) { return item.contains("translation"); })["id"];
    open(id);
    // Counting starts after the article is open, so the numbers checked later come from the
    // translation runs of the test.
    service.resetRequestCounts();
  }

  std::string pagePath() const { return articlePath(id, "/translation"); }
  std::string chunkPath(int index) const {
    return articlePath(id, "/translation/" + std::to_string(index));
  }
  int chunkRequests(int index) { return service.requestCount("POST", chunkPath(index)); }
  const ReaderState& state() const { return reader->state(); }

  std::int64_t id = 0;
};

// What to ask for follows from the listed chunks, not from the total: with 2 of 3 listed and both
// translated, the run ends without a request for chunk 2 and the page stays incomplete.
TEST_F(ReaderTranslationTest, APageWithEveryListedChunkTranslatedNeedsNoRequestAndNoWrite) {
  struct Case {
    const char* name;
    json page;
    bool complete;
  };
  const Case cases[] = {
      {"all chunks listed",
       {{"total_chunks", 2},
        {"chunks", {chunk(0, original(0), "<p>Uno</p>"), chunk(1, original(1), "<p>Due</p>")}}},
       true},
      {"a chunk not listed",
       {{"total_chunks", 3},
        {"chunks", {chunk(0, original(0), "<p>Uno</p>"), chunk(1, original(1), "<p>Due</p>")}}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The answer serves one request, so it is set again for each pass over the same reader.
    answerNext("GET", pagePath(), 200, c.page);

    runTask(reader->translateAll());

    EXPECT_FALSE(state().translating);
    EXPECT_FALSE(state().translationError);
    ASSERT_TRUE(state().translation);
    EXPECT_EQ(state().translation->isComplete(), c.complete);
    EXPECT_TRUE(state().showTranslation);
    EXPECT_EQ(readerHtml(state()), "<p>Uno</p><p>Due</p>");
    for (int index : {0, 1, 2}) EXPECT_EQ(chunkRequests(index), 0);
    EXPECT_FALSE(stored(id)->storedTranslation);
  }
}

TEST_F(ReaderTranslationTest, ARefusedChunkEndsTheRunAndRiprovaGoesOnWithTheMissingChunks) {
  answerNext("GET", pagePath(), 200, untranslatedPage(5));
  failNext("POST", chunkPath(2), 429, "Troppe traduzioni.");
  std::vector<std::int64_t> doneWhileRunning;
  // Records the count at each change signalled during the run. The exact list 0, 1, 2 stands for
  // the page, chunk 0 and chunk 1, so results held back until the end, or a second signal with the
  // same count, would fail the test.
  reader->signalChanged().connect([&] {
    if (state().translating && state().translation) {
      doneWhileRunning.push_back(state().translation->doneChunks());
    }
  });

  runTask(reader->translateAll());

  EXPECT_EQ(doneWhileRunning, (std::vector<std::int64_t>{0, 1, 2}));  // each chunk at once
  EXPECT_FALSE(state().translating);
  EXPECT_EQ(state().translationError, kDailyLimit);
  EXPECT_TRUE(state().showTranslation);
  ASSERT_TRUE(state().translation);
  const std::vector<TranslationChunk>& chunks = state().translation->chunks;
  ASSERT_EQ(chunks.size(), 5u);
  for (int i : {0, 1}) {
    ASSERT_TRUE(chunks[i].html) << i;
    // The translated text is the service's own, so the test asks just that it differs from the
    // original.
    EXPECT_NE(*chunks[i].html, original(i));
  }
  std::vector<std::string> pieces = readerHtmlPieces(state());
  ASSERT_EQ(pieces.size(), 5u);
  // A chunk without a translation is shown in its original text, so the reader still has five
  // pieces: two translated, three original.
  for (int i : {2, 3, 4}) {
    EXPECT_FALSE(chunks[i].html) << i;
    EXPECT_EQ(pieces[i], original(i));
  }
  EXPECT_EQ(stored(id)->storedTranslation, state().translation);
  EXPECT_EQ(chunkRequests(2), 1);
  EXPECT_EQ(chunkRequests(3) + chunkRequests(4), 0);

  // "Riprova": the page again, and only the chunk still missing is asked for.
  json again = state().translation->toJson();
  // The page now lists chunks 0 to 2, of which 2 has no translation yet. With the total lowered
  // from 5 to 3 to match, one more chunk makes it complete.
  again["total_chunks"] = 3;
  json& listed = again["chunks"];
  listed.erase(listed.begin() + 3, listed.end());
  answerNext("GET", pagePath(), 200, again);
  // Chunk 2 was already asked for once by the first run; without the reset its count would be 2.
  service.resetRequestCounts();

  runTask(reader->translateAll());

  EXPECT_FALSE(state().translating || state().translationError);
  EXPECT_TRUE(state().translation->isComplete());
  EXPECT_TRUE(state().showTranslation);
  EXPECT_EQ(stored(id)->storedTranslation, state().translation);
  EXPECT_EQ(chunkRequests(0) + chunkRequests(1), 0);
  EXPECT_EQ(chunkRequests(2), 1);
}

TEST_F(ReaderTranslationTest, APageThatIsRefusedOrCannotBeReadLeavesNoPageAndTheMessage) {
  const std::string unreadable = "Il server ha risposto con un contenuto inatteso.";
  const testing::AnswerCase cases[] = {
      {"422", 422, "Italiano per prova.", nullptr, "L'articolo è già in italiano."},
      {"500 without a message", 500, "", nullptr,
       "Non è stato possibile tradurre l'articolo. Riprova."},
      {"503", 503, "Prova.", nullptr, "La traduzione non è disponibile al momento. Riprova."},
      {"a total that is text",
       200,
       "",
       {{"total_chunks", "cinque"}, {"chunks", json::array()}},
       unreadable},
      {"an index that is text",
       200,
       "",
       {{"total_chunks", 1}, {"chunks", {{{"index", "0"}, {"original", "<p>x</p>"}}}}},
       unreadable},
  };
  // One reader goes through the rows, so a run after the first starts with the message the row
  // before left behind.
  for (const testing::AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    answerNext("GET", pagePath(), c);

    runTask(reader->translateAll());

    EXPECT_FALSE(state().translating);
    EXPECT_EQ(state().translationError, c.shown);
    EXPECT_FALSE(state().translation);
    EXPECT_EQ(chunkRequests(0), 0);
  }
}

TEST_F(ReaderTranslationTest, AChunkThatArrivesAfterTheReaderClosedIsNeitherShownNorStored) {
  answerNext("GET", pagePath(), 200, untranslatedPage(2));
  service.addFault({{"path", chunkPath(0)}, {"method", "POST"}, {"hold", true}});
  auto run = testing::start(reader->translateAll());
  // The request has to be at the service before the reader goes; otherwise the test would close a
  // reader with no chunk on its way.
  ASSERT_TRUE(iterateUntil([&] { return chunkRequests(0) == 1; }));

  // Closing comes before the release, so the answer finds the reader gone. The run still has to
  // finish, without an error and without going on to chunk 1.
  reader.reset();
  service.releaseHeld();
  ASSERT_TRUE(iterateUntil([&] { return run->done; }));

  EXPECT_FALSE(run->error);
  EXPECT_EQ(chunkRequests(1), 0);
  EXPECT_FALSE(stored(id)->storedTranslation);
}

}  // namespace
}  // namespace orvane

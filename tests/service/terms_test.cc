// The words the analysis compares: folding, stop words, light stems, splitting.
#include <gtest/gtest.h>

#include "analysis/terms.h"

namespace orvane::service {
namespace {

// Pins down how words become comparable: accents and case are folded, singular and plural meet in
// one stem, and stop words are known in their folded form. The second test follows whole texts
// through splitting, tokenizing and reduction to content terms.
TEST(TermsTest, WordsAreFoldedStemmedAndStopWordsKnown) {
  EXPECT_EQ(foldAccents("Qualità, perché È così naïve"), "Qualita, perche E cosi naive");
  EXPECT_EQ(termForm("Città"), "citta");

  struct Stem {
    const char* a;
    const char* b;
  };
  for (const Stem& pair :
       {Stem{"batteria", "batterie"}, Stem{"treno", "treni"}, Stem{"solare", "solari"},
        Stem{"banca", "banche"}, Stem{"market", "markets"}, Stem{"policy", "policies"}}) {
    SCOPED_TRACE(pair.a);
    // Only equality within a pair matters here, not the stem itself.
    EXPECT_EQ(stem(pair.a), stem(pair.b));
  }
  EXPECT_NE(stem("treno"), stem("trend"));
  EXPECT_EQ(stem("bus"), "bus");

  for (const char* word : {"della", "perche", "the", "which", "piu", "gennaio"}) {
    EXPECT_TRUE(isStopWord(word)) << word;
  }
  for (const char* word : {"siccita", "banca", "energy", "draghi"}) {
    EXPECT_FALSE(isStopWord(word)) << word;
  }
}

TEST(TermsTest, TextsSplitIntoWordsAndContentTerms) {
  EXPECT_EQ(
      splitWords("L'Unione europea, nel 2024 (COVID-19)!"),
      (std::vector<std::string_view>{"L", "Unione", "europea", "nel", "2024", "COVID", "19"}));
  // tokenize keeps stop words such as "perche"; contentTerms leaves them out.
  EXPECT_EQ(tokenize("Perché Già"), (std::vector<std::string>{"perche", "gia"}));
  // Order and repeats are kept, so "batteri" comes twice, while the number 2024 is dropped.
  EXPECT_EQ(contentTerms("Le batterie dell'auto e il 2024: nuove batterie"),
            (std::vector<std::string>{"batteri", "aut", "nuov", "batteri"}));
  EXPECT_TRUE(contentTerms("").empty());
}

}  // namespace
}  // namespace orvane::service

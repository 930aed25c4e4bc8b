// Sentences of Italian and English texts: abbreviations, initials, numbers, quotes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/sentence_splitter.h"

namespace orvane::service {
namespace {

// Feeds short texts to splitSentences and compares the resulting list, in order, with the expected
// sentences. The table pairs real sentence ends with lookalikes, so both a missed split and an
// extra one fail.
TEST(SentenceSplitterTest, SplitsAtSentenceEndsOnly) {
  struct Case {
    const char* text;
    std::vector<std::string> sentences;
  };
  // A dot does not split after "Sig.", after initials as in "J. R. R.", or inside 3.5 and 1.000,
  // yet "2020." before a capital does. A closing quote stays with its sentence, and "\"Chi sei?\"
  // chiese lui." stays whole because a lowercase word follows. A line break ends "Cosa cambia"
  // without punctuation. Blank text gives an empty list.
  const Case cases[] = {
      {"Il treno parte. Arriva domani! Davvero? Sì.",
       {"Il treno parte.", "Arriva domani!", "Davvero?", "Sì."}},
      {"Ne ha parlato il Sig. Rossi con il Dott. Bianchi. Poi è uscito.",
       {"Ne ha parlato il Sig. Rossi con il Dott. Bianchi.", "Poi è uscito."}},
      {"Frutta, p.es. Mele e pere. Basta così.", {"Frutta, p.es. Mele e pere.", "Basta così."}},
      {"Mr. Smith moved to the U.S. Army base. He stayed.",
       {"Mr. Smith moved to the U.S. Army base.", "He stayed."}},
      {"The index rose 3.5 per cent. Sales hit 1.000 units. Fine.",
       {"The index rose 3.5 per cent.", "Sales hit 1.000 units.", "Fine."}},
      {"J. R. R. Tolkien wrote it. It sold well.", {"J. R. R. Tolkien wrote it.", "It sold well."}},
      {"«Andremo avanti.» Poi ha taciuto. \"Chi sei?\" chiese lui.",
       {"«Andremo avanti.»", "Poi ha taciuto.", "\"Chi sei?\" chiese lui."}},
      {"She said \"yes.\" Then (quietly) she left. “Why?” “Because.”",
       {"She said \"yes.\"", "Then (quietly) she left.", "“Why?”", "“Because.”"}},
      {"Aspettava… e poi niente... Ma dopo sì.", {"Aspettava… e poi niente...", "Ma dopo sì."}},
      {"Cosa cambia\nIl mercato riapre ecc. e la gente torna.\n\nVisita www.esempio.it. Ora.",
       {"Cosa cambia", "Il mercato riapre ecc. e la gente torna.", "Visita www.esempio.it.",
        "Ora."}},
      {"Nel 2020. Nel 2021 no.", {"Nel 2020.", "Nel 2021 no."}},
      {"  ", {}},
      {"Senza punto finale", {"Senza punto finale"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    std::vector<std::string> sentences;
    // The splitter yields string views, so they are copied into strings to match the type of the
    // expected list.
    for (std::string_view sentence : splitSentences(test.text)) sentences.emplace_back(sentence);
    EXPECT_EQ(sentences, test.sentences);
  }
}

}  // namespace
}  // namespace orvane::service

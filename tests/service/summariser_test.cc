// Extractive summaries: the central sentences in their order, within the length, none
// for a text too short to summarise.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "analysis/summariser.h"
#include "text/unicode_text.h"

namespace orvane::service {
namespace {

// Eight sentences: five on the solar roofs of the school (the subject), three asides.
const char* const kSolarArticle =
    "Pannelli solari sul tetto della scuola\n"
    "Il comune di Borgo Lario ha acceso ieri i pannelli solari installati sul tetto della "
    "scuola media, che ora produce da sola gran parte dell'energia che consuma. "
    "Il sindaco ricorda che la piazza è stata ripavimentata la scorsa estate con pietra locale. "
    "I pannelli solari della scuola coprono milleduecento metri quadrati e produrranno circa "
    "duecento megawattora di energia elettrica ogni anno. "
    "Alla festa di inaugurazione la banda del paese ha suonato fino a sera tra i gazebo. "
    "L'energia prodotta dai pannelli che la scuola non usa nei mesi estivi andrà alla comunità "
    "energetica del paese, che la distribuirà alle famiglie. "
    "Secondo i tecnici del comune, i pannelli solari ripagheranno il loro costo in otto anni "
    "grazie all'energia risparmiata dalla scuola. "
    "Il prossimo consiglio comunale discuterà anche dei nuovi orari della biblioteca civica. "
    "La scuola sarà la prima di una serie: entro due anni pannelli solari simili copriranno "
    "anche la palestra e il municipio, con altra energia per la comunità.";

// Six sentences: four on the buses, two asides. The stops in "Mr.", "St." and "3.5" end no
// sentence, so a splitter that breaks at every stop would cut these sentences apart.
const char* const kEnglishArticle =
    "The city council approved a new plan for electric buses on Tuesday evening. "
    "Mr. Jones, who chairs the transport committee, said the electric buses will replace "
    "the diesel fleet by 2030. "
    "A bakery on Main St. celebrated its fiftieth birthday with free cakes for everyone. "
    "The plan buys 120 electric buses and builds two charging depots for the buses at a "
    "cost of 3.5 million dollars. "
    "Local football fans were disappointed by the weekend result against the visitors. "
    "Electric buses cut noise and fumes in the centre, and the council expects the buses to "
    "save fuel money within a decade.";

// The test does not fix which central sentences are chosen, only how many, in what order and that
// nothing else comes with them. Scores can therefore shift between sentences on the subject
// without breaking it.
TEST(SummariserTest, PicksTheCentralSentencesInTheirOrder) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> central;  // the subject's sentences, in the article's order
    std::size_t sentences;             // how many the summary takes
    // Words found only in the sentences off the subject. The Italian case adds the heading with
    // its line break, which must not be taken for a sentence.
    std::vector<std::string> asides;
  };
  const Case cases[] = {
      {"italiano",
       kSolarArticle,
       {"Il comune di Borgo Lario", "I pannelli solari della scuola coprono",
        "L'energia prodotta dai pannelli", "Secondo i tecnici del comune",
        "La scuola sarà la prima"},
       3,
       {"banda", "piazza", "biblioteca", "Pannelli solari sul tetto della scuola\n"}},
      {"english",
       kEnglishArticle,
       {"The city council approved", "Mr. Jones, who chairs", "The plan buys 120",
        "Electric buses cut noise"},
       2,
       {"bakery", "football", "Main St."}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::optional<std::string> summary = summarise(test.text);
    // Stops the test here, because the lines below dereference the optional.
    ASSERT_TRUE(summary.has_value());
    std::vector<std::size_t> found;
    for (const std::string& part : test.central) {
      // Positions are gathered in the article's order, not the summary's. If the third central
      // sentence stood before the first, found would hold something like {150, 0} and the sorted
      // check would fail.
      if (std::size_t at = summary->find(part); at != std::string::npos) found.push_back(at);
    }
    // The central sentences and the asides make up the whole article, so this count, with no aside
    // present, is the full number of sentences in the summary.
    EXPECT_EQ(found.size(), test.sentences) << *summary;
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end())) << *summary;
    // Position 0 means that a central sentence opens the summary, with no heading or space in
    // front of it.
    EXPECT_EQ(found.front(), 0u) << *summary;
    for (const std::string& part : test.asides) {
      EXPECT_EQ(summary->find(part), std::string::npos) << part << "\n" << *summary;
    }
    // The limit counts UTF-16 units, not bytes: "è" is one unit but two bytes in UTF-8, so size()
    // would give too much for Italian text.
    EXPECT_LE(utf16Length(*summary), kMaxSummaryLength);
    // Both articles end every sentence with a full stop, so another ending would mean a sentence
    // cut short.
    EXPECT_TRUE(summary->ends_with('.')) << *summary;
  }
}

TEST(SummariserTest, StaysWithinTheLengthByWholeSentences) {
  // Twelve long sentences on one subject: three would not fit.
  std::string text;
  // The sentences differ only in their number, 0 to 11, and each is about 270 characters long.
  // Their weights are therefore nearly equal, and it is the length limit that decides how many are
  // taken.
  for (int i = 0; i < 12; ++i) {
    text += "La centrale idroelettrica della valle numero " + std::to_string(i) +
            " produce energia pulita per le case della valle, per le scuole della valle e "
            "per le fabbriche della valle, con turbine nuove che la regione ha pagato e che "
            "la valle userà per decenni senza bruciare altro carbone nella centrale. ";
  }
  std::optional<std::string> summary = summarise(text);
  ASSERT_TRUE(summary.has_value());
  EXPECT_LE(utf16Length(*summary), kMaxSummaryLength);
  // Every sentence ends with this word, so a summary cut in mid-sentence to meet the limit would
  // fail here.
  EXPECT_TRUE(summary->ends_with("centrale.")) << *summary;
  // The whole summary must occur in the text as one stretch, spaces included. Sentences 0 and 1
  // joined by a space pass; 0 and 2 would not, as they never stand side by side.
  EXPECT_NE(text.find(*summary), std::string::npos) << "whole sentences, as written";
}

// Two conditions are tried apart: the number of sentences and the number of words. Meeting one
// does not make up for missing the other.
TEST(SummariserTest, ATextTooShortHasNoSummary) {
  // The third text has four sentences but only 19 words. The last has 27 + 27 + 28 = 82 words, so
  // only its three sentences can rule it out.
  const char* const tooShort[] = {
      "",
      "Una sola frase che parla di molte cose ma resta una sola frase senza altro.",
      // Four sentences, fewer than eighty words.
      "Il treno è partito. Il treno è arrivato in ritardo. I viaggiatori hanno protestato. "
      "La società ha chiesto scusa.",
      // Eighty words or more in three sentences.
      "Uno due tre quattro cinque sei sette otto nove dieci undici dodici tredici quattordici "
      "quindici sedici diciassette diciotto diciannove venti ventuno ventidue ventitré "
      "ventiquattro venticinque ventisei ventisette. Uno due tre quattro cinque sei sette otto "
      "nove dieci undici dodici tredici quattordici quindici sedici diciassette diciotto "
      "diciannove venti ventuno ventidue ventitré ventiquattro venticinque ventisei "
      "ventisette. Uno due tre quattro cinque sei sette otto nove dieci undici dodici tredici "
      "quattordici quindici sedici diciassette diciotto diciannove venti ventuno ventidue "
      "ventitré ventiquattro venticinque ventisei ventisette ventotto.",
  };
  // Compared with nullopt, so a summary that is present but empty fails too.
  for (const char* text : tooShort) EXPECT_EQ(summarise(text), std::nullopt) << text;
}

}  // namespace
}  // namespace orvane::service

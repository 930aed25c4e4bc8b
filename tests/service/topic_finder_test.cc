// Topics found in articles: names and repeated phrases, never stop words or capitals that
// only open a sentence, the same slug in every article, at most five, boilerplate out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/terms.h"
#include "analysis/topic_finder.h"
#include "analysis/topic_names.h"

namespace orvane::service {
namespace {

// Runs topic extraction on short Italian and English news texts and checks the slugs, labels and
// keys that come out. topicsOf joins the two steps: topicCandidates collects phrases from title
// and text, then chooseTopics selects among them with the help of a PhraseRarity, which says in
// how many articles a phrase occurs. slugsOf and has reduce the result to simple lookups. The bank
// and council texts share a name, which lets the last test compare its key across two languages.
const char* const kBankTitle = "La Bce alza i tassi, Lagarde: «Decisione necessaria»";
const char* const kBankText =
    "Francoforte, la Banca centrale europea ha alzato i tassi di interesse di un quarto di "
    "punto.\n"
    "La presidente Christine Lagarde ha spiegato che l'inflazione resta troppo alta. "
    "Secondo Christine Lagarde, la Banca centrale europea potrebbe alzare ancora i tassi di "
    "interesse in autunno. Le banche temono un calo dei prestiti. Intanto il governo prepara "
    "la manovra. Per la BCE i tassi di interesse restano lo strumento principale.";

const char* const kCouncilText =
    "The European Commission met Christine Lagarde in Brussels on Monday. "
    "Officials said Christine Lagarde asked the European Commission for patience. "
    "Markets barely moved after the meeting.";

// With the default rarity there are no counts from other articles, so the choice rests on this
// article alone.
std::vector<FoundTopic> topicsOf(const char* title, const char* text, PhraseRarity rarity = {}) {
  return chooseTopics(topicCandidates(title, text), rarity);
}

std::vector<std::string> slugsOf(const std::vector<FoundTopic>& topics) {
  std::vector<std::string> slugs;
  for (const FoundTopic& topic : topics) slugs.push_back(topic.slug);
  return slugs;
}

bool has(const std::vector<std::string>& slugs, const std::string& slug) {
  return std::find(slugs.begin(), slugs.end(), slug) != slugs.end();
}

TEST(TopicFinderTest, FindsNamesAndRepeatedPhrasesNotStopWordsOrSentenceOpeners) {
  std::vector<FoundTopic> topics = topicsOf(kBankTitle, kBankText);
  std::vector<std::string> slugs = slugsOf(topics);
  for (const char* slug : {"banca-centrale-europea", "christine-lagarde", "tassi-di-interesse"}) {
    EXPECT_TRUE(has(slugs, slug)) << slug << " in " << ::testing::PrintToString(slugs);
  }
  // "francoforte", "secondo" and "intanto" owe their capital to opening a sentence. "lagarde",
  // "europea", "centrale-europea" and "tassi" are pieces of longer phrases already found, and must
  // not take places beside them.
  for (const char* slug : {"francoforte", "secondo", "intanto", "la", "centrale-europea", "lagarde",
                           "europea", "tassi"}) {
    EXPECT_FALSE(has(slugs, slug)) << slug << " in " << ::testing::PrintToString(slugs);
  }
  EXPECT_LE(topics.size(), kMaxTopicsPerArticle);
  for (const FoundTopic& topic : topics) {
    SCOPED_TRACE(topic.slug);
    EXPECT_FALSE(isStopWord(topic.slug));
    // The slug can be rebuilt from the label, so the two cannot drift apart.
    EXPECT_EQ(topic.slug, topicSlug(topic.label));
    if (topic.slug == "christine-lagarde") {
      EXPECT_EQ(topic.label, "Christine Lagarde");
    }
    if (topic.slug == "banca-centrale-europea") {
      EXPECT_EQ(topic.label, "Banca centrale europea");
    }
  }

  std::vector<std::string> english = slugsOf(topicsOf("Lagarde in Brussels", kCouncilText));
  EXPECT_TRUE(has(english, "christine-lagarde")) << ::testing::PrintToString(english);
  EXPECT_TRUE(has(english, "european-commission")) << ::testing::PrintToString(english);
  // Both words appear only at the start of a sentence, so their capital says nothing about a name.
  EXPECT_FALSE(has(english, "officials"));
  EXPECT_FALSE(has(english, "markets"));
}

TEST(TopicFinderTest, AtMostFiveTheStrongestFirst) {
  std::string text;
  const char* names[] = {"Anna Verdi", "Luca Neri",   "Carla Bruni",  "Marco Galli",
                         "Elena Riva", "Paolo Conti", "Giulia Serra"};
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 7; ++i) {
      // The earlier names more often: they win.
      for (int times = 0; times <= 7 - i; ++times) {
        // "Anche" takes the opening place, so the capitals of the name stand inside the sentence
        // and count.
        text += std::string("Anche ") + names[i] + ". ";
      }
    }
  }
  std::vector<std::string> slugs = slugsOf(topicsOf("", text.c_str()));
  // Compares the whole list, so the order by strength is checked along with the limit of five.
  EXPECT_EQ(slugs, (std::vector<std::string>{"anna-verdi", "luca-neri", "carla-bruni", "marco-galli",
                                             "elena-riva"}));
}

TEST(TopicFinderTest, LabelsAndSlugsFollowTheirRules) {
  struct Case {
    const char* text;
    const char* label;
    const char* slug;
  };
  // A label has its double spaces joined and its first letter raised, but "iPhone" keeps its own
  // capitals. In slugs, spaces and apostrophes become hyphens and accents go, while Cyrillic
  // letters stay and are only lowered.
  for (const Case& test : {Case{"qualità  dell'aria", "Qualità dell'aria", "qualita-dell-aria"},
                           Case{"iPhone", "iPhone", "iphone"}, Case{"BCE", "BCE", "bce"},
                           Case{"Città del Vaticano", "Città del Vaticano", "citta-del-vaticano"},
                           Case{"Москва", "Москва", "москва"}}) {
    SCOPED_TRACE(test.text);
    EXPECT_EQ(topicLabel(test.text), test.label);
    EXPECT_EQ(topicSlug(topicLabel(test.text)), test.slug);
  }
  std::string longName;
  for (int i = 0; i < 20; ++i) longName += "Parola ";
  // The name is 20 * 7 = 140 bytes long. The cut has to fall after a whole word, without a space
  // left at the end of the label or a hyphen at the end of the slug.
  EXPECT_LE(topicLabel(longName).size(), kMaxTopicLabelLength);
  EXPECT_TRUE(topicLabel(longName).ends_with("Parola"));
  EXPECT_LE(topicSlug(longName).size(), kMaxTopicSlugLength);
  EXPECT_FALSE(topicSlug(longName).ends_with("-"));
}

TEST(TopicFinderTest, TheSameTopicHasOneKeyAndBoilerplateIsLeftOut) {
  // Looks a topic up by its slug and returns its key, or "(none)" when the article does not yield
  // that topic.
  auto keyOf = [](const char* title, const char* text, const std::string& slug) {
    for (const FoundTopic& topic : topicsOf(title, text)) {
      if (topic.slug == slug) return topic.key;
    }
    return std::string("(none)");
  };
  EXPECT_EQ(keyOf(kBankTitle, kBankText, "christine-lagarde"),
            keyOf("Lagarde", kCouncilText, "christine-lagarde"));
  // Plural and singular keep separate slugs but share one key, so the key and not the slug tells
  // whether two articles have the same topic.
  EXPECT_EQ(keyOf("Banche", "Le banche centrali europee. Le banche centrali europee. Fine.",
                  "banche-centrali-europee"),
            keyOf(kBankTitle, kBankText, "banca-centrale-europea"));

  // "Redazione Cronache" signs every article of the source: among forty articles that
  // all carry it, it is no topic; the article's own subject still is.
  const char* text =
      "A cura di Redazione Cronache. Il sindaco Mario Bianchi ha inaugurato il ponte. "
      "Il ponte, voluto da Mario Bianchi, unisce le due rive. A cura di Redazione Cronache.";
  // Forty articles known, and this key in all 40 of them.
  PhraseRarity rarity{40, {{keyOf("", text, "redazione-cronache"), 40}}};
  std::vector<std::string> alone = slugsOf(topicsOf("", text));
  std::vector<std::string> among = slugsOf(topicsOf("", text, rarity));
  // The same text without counts does yield the signature, so its absence from the other list is
  // due to the rarity alone.
  EXPECT_TRUE(has(alone, "redazione-cronache"));
  EXPECT_FALSE(has(among, "redazione-cronache"));
  EXPECT_TRUE(has(among, "mario-bianchi"));
}

}  // namespace
}  // namespace orvane::service

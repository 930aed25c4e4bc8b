/*
 * Turns raw text into terms that can be compared. splitWords finds the words, termForm lowers and
 * folds each one, and contentTerms drops those without a subject before stem trims the rest. The
 * order matters: the stop word list and the endings in stem are written for folded lower-case
 * words, and the list is looked up before stemming. The one shared piece of state is the stop word
 * set, built on first use and constant afterwards.
 */
#include "analysis/terms.h"

#include <glib.h>

#include <unordered_set>

#include "text/unicode_text.h"
#include "text/utf8_characters.h"

namespace orvane::service {

namespace {

// GLib asks for a buffer of at least six bytes and writes no terminating zero, so the returned
// length decides how much is appended.
void appendUtf8(std::string& out, char32_t character) {
  char bytes[6];
  out.append(bytes, static_cast<std::size_t>(g_unichar_to_utf8(character, bytes)));
}

bool isWordCharacter(char32_t character) {
  return character != kReplacementCharacter && g_unichar_isalnum(character);
}

// Written in termForm.
const std::unordered_set<std::string_view>& stopWords() {
  // The views point at string literals, which live as long as the program. Pieces such as "dell",
  // "all", "l" and "c" are here because an apostrophe splits words: "dell'aria" arrives as "dell"
  // and "aria". Both languages share one set, so "a", "i", "in" and "no", listed under Italian,
  // serve English as well. A new entry must have no capitals or accents, or no lookup will meet
  // it.
  static const std::unordered_set<std::string_view> words = {
      // Italian
      "a", "ad", "al", "allo", "alla", "ai", "agli", "alle", "all", "anche", "ancora", "avere",
      "aveva", "avevano", "avra", "avranno", "abbiamo", "anno", "anni", "altro", "altri", "altra",
      "altre", "assai", "attraverso", "c", "che", "chi", "ci", "cio", "come", "con", "col", "coi",
      "contro", "cosa", "cose", "cosi", "cui", "d", "da", "dal", "dallo", "dalla", "dai", "dagli",
      "dalle", "dall", "degli", "dei", "del", "dell", "della", "delle", "dello", "dentro", "deve",
      "devono", "di", "dopo", "dove", "dunque", "durante", "e", "ed", "ecco", "era", "erano",
      "essere", "essa", "esse", "essi", "esso", "fa", "fare", "fino", "fra", "fu", "furono", "gia",
      "gli", "giorno", "giorni", "grazie", "ha", "hanno", "ho", "i", "il", "in", "infatti",
      "insieme", "invece", "io", "l", "la", "le", "lei", "li", "lo", "loro", "lui", "ma", "mai",
      "meno", "mentre", "mi", "mia", "mie", "miei", "mio", "molto", "molti", "molta", "molte", "ne",
      "negli", "nei", "nel", "nell", "nella", "nelle", "nello", "no", "noi", "non", "nostro",
      "nostra", "nostri", "nostre", "nulla", "o", "ogni", "oggi", "oltre", "ora", "ormai", "per",
      "pero", "perche", "piu", "poco", "poi", "poiche", "possono", "prima", "proprio", "puo", "qua",
      "qual", "quale", "quali", "qualche", "quando", "quanto", "quanti", "quasi", "quella",
      "quelle", "quelli", "quello", "questa", "queste", "questi", "questo", "qui", "quindi", "se",
      "secondo", "sempre", "senza", "si", "sia", "siamo", "siano", "sono", "sopra", "sotto", "sta",
      "stata", "state", "stati", "stato", "stesso", "stessa", "su", "sua", "sue", "sui", "sul",
      "sull", "sulla", "sulle", "sullo", "suo", "suoi", "tanto", "tanti", "te", "ti", "tra", "tre",
      "due", "tu", "tua", "tuo", "tutti", "tutto", "tutta", "tutte", "un", "una", "uno", "verso",
      "vi", "voi", "volta", "volte", "viene", "vengono", "essendo", "fatto", "detto", "dice",
      "dicono", "ieri", "domani", "dovrebbe", "potrebbe", "sara", "saranno", "sarebbe", "tuttavia",
      "oppure", "nemmeno", "neppure", "ossia", "cioe", "circa", "lunedi", "martedi", "mercoledi",
      "giovedi", "venerdi", "sabato", "domenica", "gennaio", "febbraio", "marzo", "aprile",
      "maggio", "giugno", "luglio", "agosto", "settembre", "ottobre", "novembre", "dicembre", "sig",
      "dott", "prof",
      // words of measure, order and time that every article has
      "primo", "primi", "prime", "ultimo", "ultima", "ultimi", "ultime", "prossimo", "prossima",
      "prossimi", "prossime", "euro", "milioni", "miliardi", "mila", "persone", "posto", "posti",
      "parte", "parti", "modo", "tempo", "caso", "casi", "punto", "punti", "numero", "mese", "mesi",
      "settimana", "settimane", "mattina", "sera", "notte", "ore", "minuti", "cento", "mille",
      // English
      "about", "above", "after", "again", "against", "all", "also", "am", "an", "and", "any", "are",
      "as", "at", "be", "because", "been", "before", "being", "below", "between", "both", "but",
      "by", "can", "could", "did", "do", "does", "doing", "down", "each", "even", "ever", "few",
      "for", "from", "further", "get", "got", "had", "has", "have", "having", "he", "her", "here",
      "hers", "herself", "him", "himself", "his", "how", "however", "if", "into", "is", "it", "its",
      "itself", "just", "last", "like", "made", "make", "many", "may", "me", "might", "more",
      "most", "much", "must", "my", "myself", "new", "nor", "not", "now", "of", "off", "on", "once",
      "one", "only", "or", "other", "our", "ours", "out", "over", "own", "said", "same", "say",
      "says", "she", "should", "since", "so", "some", "still", "such", "than", "that", "the",
      "their", "theirs", "them", "then", "there", "these", "they", "this", "those", "through", "to",
      "too", "two", "under", "until", "up", "us", "very", "was", "we", "were", "what", "when",
      "where", "which", "while", "who", "whom", "why", "will", "with", "would", "year", "years",
      "yet", "you", "your", "yours", "three", "first", "week", "today", "yesterday", "tomorrow",
      "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday", "january",
      "february", "march", "april", "june", "july", "august", "september", "october", "november",
      "december", "mr", "mrs", "ms", "dr", "s", "t", "next", "people", "time", "times", "way",
      "part", "million", "millions", "billion", "percent", "dollars", "hours", "minutes", "month",
      "months", "day", "days"};
  return words;
}

// The word must be longer than the ending, so a match always leaves at least one byte in front of
// it.
bool endsWith(std::string_view word, std::string_view ending) {
  return word.size() > ending.size() && word.ends_with(ending);
}

// Plain ASCII vowels are enough for a word in termForm, where "à" has already become "a".
bool isVowel(char c) {
  return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

}  // namespace

std::string foldAccents(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  forEachUtf8Character(text, [&](Utf8Character character, std::size_t at) {
    if (character.value < 0x80) {
      folded += text[at];
      return;
    }
    // A real replacement character takes three bytes in UTF-8; one that is a single byte long
    // stands for an invalid byte and is dropped.
    if (character.value == kReplacementCharacter && character.bytes == 1) return;
    gunichar parts[G_UNICHAR_MAX_DECOMPOSITION_LENGTH];
    gsize count = g_unichar_fully_decompose(character.value, FALSE, parts, std::size(parts));
    // The base letter replaces the character only when everything after it is a mark: "à" becomes
    // "a" plus a grave accent and is cut to "a". A Hangul syllable decomposes into letters, not
    // marks, so it stays whole, and so does a character with no decomposition, such as "ø".
    bool marksOnly = count > 1;
    for (gsize i = 1; i < count && marksOnly; ++i) marksOnly = g_unichar_ismark(parts[i]);
    appendUtf8(folded, marksOnly ? parts[0] : character.value);
  });
  return folded;
}

std::string termForm(std::string_view word) {
  return foldAccents(lowerCaseForm(word));
}

// An exact lookup of the unstemmed word, which is why the list holds "giorno" and "giorni"
// separately.
bool isStopWord(std::string_view word) {
  return stopWords().contains(word);
}

// At most one English plural ending goes first, then the Italian vowel step runs on what is left,
// whatever the language. "parties" gives "party"; "houses" gives "house" and then "hous", where
// "house" arrives too. The result is meant for comparing, not for showing.
std::string stem(std::string_view word) {
  std::string stemmed(word);
  // The length limit keeps short words recognisable: "ties" has only four letters, so it falls to
  // the next branch and becomes "tie".
  if (endsWith(stemmed, "ies") && stemmed.size() > 4) {
    // "class", "virus" and "crisis" keep their "s", which is no plural ending there.
    stemmed.replace(stemmed.size() - 3, 3, "y");
  } else if (endsWith(stemmed, "s") && stemmed.size() > 3 && !endsWith(stemmed, "ss") &&
             !endsWith(stemmed, "us") && !endsWith(stemmed, "is")) {
    stemmed.pop_back();
  }
  // Italian number and gender: the final vowel goes ("solare", "solari" -> "solar"), and
  // the "h" that keeps a hard sound in the plural with it ("banche" -> "banc").
  if (stemmed.size() >= 4 && isVowel(stemmed.back())) {
    // At least three bytes remain after this. "laghi" becomes "lagh" and then "lag", the same stem
    // as "lago"; the second length test also keeps the look at the letter before the "h" in range.
    stemmed.pop_back();
    if (stemmed.size() >= 4 && stemmed.back() == 'h' &&
        (stemmed[stemmed.size() - 2] == 'c' || stemmed[stemmed.size() - 2] == 'g')) {
      stemmed.pop_back();
    }
  }
  return stemmed;
}

std::vector<std::string_view> splitWords(std::string_view text) {
  std::vector<std::string_view> words;
  // npos means that no word is open; otherwise this is the byte offset where the current one
  // began.
  std::size_t start = std::string_view::npos;
  forEachUtf8Character(text, [&](Utf8Character character, std::size_t at) {
    bool inWord = isWordCharacter(character.value);
    if (inWord && start == std::string_view::npos) start = at;
    if (!inWord && start != std::string_view::npos) {
      words.push_back(text.substr(start, at - start));
      start = std::string_view::npos;
    }
  });
  // A word that runs to the end of the text meets no separator, so it is closed here.
  if (start != std::string_view::npos) words.push_back(text.substr(start));
  return words;
}

// Nothing is filtered: there is one token for each word, stop words and numbers included, and the
// strings no longer depend on `text`.
std::vector<std::string> tokenize(std::string_view text) {
  std::vector<std::string> tokens;
  for (std::string_view word : splitWords(text)) tokens.push_back(termForm(word));
  return tokens;
}

std::vector<std::string> contentTerms(std::string_view text) {
  std::vector<std::string> terms;
  for (std::string& token : tokenize(text)) {
    // The first character decides: "2024" and "5g" are left out, "covid19" stays.
    bool number = g_ascii_isdigit(token.front()) != 0;
    // The length is in characters, not bytes. The stop word test must come before stem: "questo"
    // is in the list, its stem "quest" is not.
    if (number || g_utf8_strlen(token.c_str(), -1) < 3 || isStopWord(token)) continue;
    // Repeated terms are kept, so a caller can count frequencies.
    terms.push_back(stem(token));
  }
  return terms;
}

}  // namespace orvane::service

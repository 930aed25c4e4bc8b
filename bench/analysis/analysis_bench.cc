// Summaries and topics for many feed articles: writes N articles of S sources (Italian
// news-like text, generated) into a fresh service database, starts the real
// orvane-service on it and waits until its analysis worker has done them all. Reports
// the time per article, the service's resident memory (peak and at the end) and how many
// articles got a summary and how many topics; also the time per article of the text
// analysis alone, without the database.
//
//   analysis_bench [--articles 10000] [--sources 20]
#include <glib.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "analysis/summariser.h"
#include "analysis/topic_finder.h"
#include "feeds/html_summary.h"
#include "store/database.h"

namespace {

using namespace orvane::service;
using Clock = std::chrono::steady_clock;

// These lists limit the variety: 15 people, 12 subjects and 8 places give at most 1,440 different
// titles, so 10,000 articles repeat some. Their feed keys and URLs still differ.
const std::vector<std::string> kPeople = {
    "Marta Colombo", "Luca Ferri",      "Giulia Neri",   "Paolo Conti",     "Sara Galli",
    "Marco Bruni",   "Elena Riva",      "Davide Serra",  "Chiara Greco",    "Andrea Fontana",
    "Laura Moretti", "Stefano Rinaldi", "Anna Barbieri", "Franco Lombardi", "Irene Costa"};
const std::vector<std::string> kPlaces = {"Borgo Lario", "Valverde", "Pontechiaro", "Roccalta",
                                          "Lagoverde",   "Vessano",  "Montebruno",  "Serravalle"};
const std::vector<std::string> kSubjects = {"la nuova linea del tram",
                                            "il bilancio del comune",
                                            "la stagione turistica",
                                            "il cantiere della scuola",
                                            "la rete idrica",
                                            "il festival di musica",
                                            "la raccolta differenziata",
                                            "il mercato coperto",
                                            "la pista ciclabile",
                                            "il piano per le energie rinnovabili",
                                            "la biblioteca civica",
                                            "il nuovo ospedale"};
const std::vector<std::string> kVerbs = {"ha presentato", "ha difeso",   "ha criticato",
                                         "ha annunciato", "ha rinviato", "ha approvato"};
const std::vector<std::string> kTails = {
    "davanti al consiglio comunale riunito in seduta straordinaria",
    "dopo mesi di discussioni con i cittadini e le associazioni del territorio",
    "con un investimento di circa 3,5 milioni di euro in tre anni",
    "nonostante le proteste dei commercianti del centro storico",
    "in una conferenza stampa affollata di giornalisti e curiosi",
    "promettendo che i lavori finiranno entro la fine dell'estate"};

struct Article {
  std::string title;
  std::string html;
};

template <typename T>
const T& pick(std::mt19937& random, const std::vector<T>& list) {
  // Both bounds are inclusive, hence size() - 1. The list must not be empty: 0 - 1 would wrap to a
  // huge index.
  return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)];
}

// Builds 16 sentences in four paragraphs. Each draws 0, 1 or 2 and stays on the title's person,
// subject and place for 1 or 2, so about 11 of the 16 repeat the title's phrases while the others
// add stray names.
Article makeArticle(std::mt19937& random) {
  const std::string& person = pick(random, kPeople);
  const std::string& place = pick(random, kPlaces);
  const std::string& subject = pick(random, kSubjects);
  Article article{person + ": " + subject + " a " + place, {}};
  for (int paragraph = 0; paragraph < 4; ++paragraph) {
    article.html += "<p>";
    for (int sentence = 0; sentence < 4; ++sentence) {
      bool onSubject = std::uniform_int_distribution<int>(0, 2)(random) > 0;
      std::string who = onSubject ? person : pick(random, kPeople);
      std::string what = onSubject ? subject : pick(random, kSubjects);
      std::string text = who + " " + pick(random, kVerbs) + " " + what + " di " +
                         (onSubject ? place : pick(random, kPlaces)) + " " + pick(random, kTails) +
                         ". ";
      text[0] = static_cast<char>(g_ascii_toupper(text[0]));
      article.html += text;
    }
    article.html += "</p>";
  }
  return article;
}

// Expects a file without sources, since it inserts ids from 1 upwards itself. The fixed seed gives
// the same texts on each run of one build.
void writeArticles(const std::filesystem::path& file, int articles, int sources) {
  Database db(file);
  std::mt19937 random(42);
  // One commit covers all the rows; separate commits would make SQLite sync to disk for each
  // insert.
  Transaction transaction(db);
  for (int s = 1; s <= sources; ++s) {
    db.prepare("INSERT INTO sources (id, type, url, created_at) VALUES (?1, 'rss', ?2, 0)")
        .bind(1, s)
        .bind(2, "https://fonte" + std::to_string(s) + ".example/feed")
        .run();
  }
  // GLib gives microseconds; published_at is written in milliseconds.
  std::int64_t now = g_get_real_time() / 1000;
  // Sources take turns: with 20 of them, article 19 goes to source 20 and article 20 to source 1,
  // so `sources` must be at least 1. Each article is a minute older than the one before, which
  // spreads 10,000 over almost seven days.
  for (int i = 0; i < articles; ++i) {
    Article article = makeArticle(random);
    db.prepare(
          "INSERT INTO articles (source_id, feed_key, title, url, published_at, content) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .bind(1, i % sources + 1)
        .bind(2, "voce-" + std::to_string(i))
        .bind(3, article.title)
        .bind(4, "https://fonte.example/" + std::to_string(i))
        .bind(5, now - static_cast<std::int64_t>(i) * 60'000)
        .bind(6, article.html)
        .run();
  }
  transaction.commit();
}

// "VmRSS" or "VmHWM" of a process, in KiB.
long memoryOf(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // For "VmRSS:" the number starts after six characters; stol skips the blanks before it and
    // stops at the unit.
    if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
  }
  // Reached when the process is gone or has no such line, as with one that has exited but is not
  // yet reaped.
  return 0;
}

// For queries that yield a row whatever the tables hold, as COUNT(*) does; the result of step() is
// not checked.
std::int64_t count(Database& db, const char* sql) {
  auto query = db.prepare(sql);
  query.step();
  return query.integer(0);
}

// The articles are generated before the clock starts, so only the analysis is timed. The total is
// divided by `articles`, which must be above zero.
double textAnalysisMilliseconds(int articles) {
  std::mt19937 random(7);
  std::vector<Article> texts;
  for (int i = 0; i < articles; ++i) texts.push_back(makeArticle(random));
  PhraseRarity rarity;
  auto start = Clock::now();
  for (const Article& article : texts) {
    std::string text = blockText(article.html);
    summarise(text);
    chooseTopics(topicCandidates(article.title, text), rarity);
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / articles;
}

}  // namespace

int main(int argc, char** argv) {
  int articles = 10000;
  int sources = 20;
  // Reads options in pairs, so a last option without a value is ignored: "--articles 500
  // --sources" keeps 20 sources. A value that is not a number makes stoi throw.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string option = argv[i];
    if (option == "--articles") articles = std::stoi(argv[i + 1]);
    if (option == "--sources") sources = std::stoi(argv[i + 1]);
  }
  g_autofree gchar* folder = g_dir_make_tmp("analysis-bench-XXXXXX", nullptr);
  std::filesystem::path file = std::filesystem::path(folder) / "service.sqlite";
  writeArticles(file, articles, sources);

  std::vector<std::string> line = {ORVANE_SERVICE_BINARY, "serve",  "--db",
                                   file.string(),         "--port", "0"};
  std::vector<char*> arguments;
  // The pointers refer to the strings in `line`, which must not change or go away before the
  // spawn. The list ends with a null, as g_spawn_async requires.
  for (std::string& argument : line) arguments.push_back(argument.data());
  arguments.push_back(nullptr);
  GPid pid = 0;
  GError* error = nullptr;
  auto start = Clock::now();
  // G_SPAWN_DO_NOT_REAP_CHILD keeps the service a direct child, which the waitpid calls below
  // depend on for noticing an early end and reading the exit status.
  if (!g_spawn_async(
          nullptr, arguments.data(), nullptr,
          static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL |
                                   G_SPAWN_STDERR_TO_DEV_NULL),
          nullptr, nullptr, &pid, &error)) {
    std::fprintf(stderr, "analysis_bench: service not started: %s\n", error->message);
    return 1;
  }

  Database db(file);
  long peakRss = 0;
  bool done = false;
  auto deadline = start + std::chrono::minutes(30);
  while (!done && Clock::now() < deadline) {
    // WNOHANG returns 0 while the service runs. Once it returns the pid the child is reaped, so
    // this path must not wait for it again.
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      std::fprintf(stderr, "analysis_bench: the service stopped early\n");
      return 1;
    }
    peakRss = std::max(peakRss, memoryOf(pid, "VmRSS"));
    // The service sets analysed_at from its own process, so progress is visible only through the
    // database.
    done = count(db, "SELECT COUNT(*) FROM articles WHERE analysed_at IS NULL") == 0;
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The poll can notice the end some 50 ms late, which over 10,000 articles adds only 0.005 ms to
  // each.
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // The kernel's own high-water mark includes peaks between two polls. Both figures must be read
  // before the signal, because they vanish with the process.
  long highWater = memoryOf(pid, "VmHWM");
  long endRss = memoryOf(pid, "VmRSS");
  kill(pid, SIGTERM);
  int status = 0;
  // Blocks until the service has ended, so that the counts below are final and nothing is still
  // writing when the folder is removed.
  waitpid(pid, &status, 0);
  std::int64_t summaries = count(db, "SELECT COUNT(*) FROM articles WHERE ai_summary IS NOT NULL");
  std::int64_t topics = count(db, "SELECT COUNT(*) FROM article_topics");
  std::filesystem::remove_all(folder);
  // Tested only after the cleanup, so that a timeout also stops the service and removes the
  // folder.
  if (!done) {
    std::fprintf(stderr, "analysis_bench: not done in time\n");
    return 1;
  }

  std::printf("articles %d, sources %d\n", articles, sources);
  std::printf("service: %.2f s in all, %.2f ms per article (start included)\n", seconds,
              1000.0 * seconds / articles);
  std::printf("service resident memory: peak %.1f MiB, at the end %.1f MiB\n", highWater / 1024.0,
              endRss / 1024.0);
  std::printf("summaries %lld of %d, topics %.2f per article\n", static_cast<long long>(summaries),
              articles, static_cast<double>(topics) / articles);
  // At most 1,000 articles are enough here, since the result is an average per article.
  std::printf("text analysis alone: %.3f ms per article\n",
              textAnalysisMilliseconds(std::min(articles, 1000)));
  // Success needs a normal exit with code 0 after SIGTERM; a service killed by the signal itself
  // makes the benchmark return 1.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

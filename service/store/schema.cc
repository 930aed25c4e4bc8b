#include "store/schema.h"

#include <string>
#include <vector>

#include "store/database.h"

namespace orvane::service {

namespace {

// One entry per schema version; entry i brings the file from version i to i + 1.
const std::vector<std::vector<const char*>>& upgrades() {
  static const std::vector<std::vector<const char*>> steps = {
      {
          R"(CREATE TABLE users (
               id INTEGER PRIMARY KEY,
               email TEXT NOT NULL UNIQUE,
               display_name TEXT NOT NULL,
               role TEXT NOT NULL DEFAULT 'member',
               password_hash TEXT NOT NULL,
               briefing_enabled INTEGER NOT NULL DEFAULT 1,
               briefing_time TEXT NOT NULL DEFAULT '07:00',
               timezone TEXT NOT NULL DEFAULT 'Europe/Rome',
               created_at INTEGER NOT NULL))",
          R"(CREATE TABLE invitations (
               code_digest BLOB PRIMARY KEY,
               created_at INTEGER NOT NULL,
               used_by INTEGER REFERENCES users(id),
               used_at INTEGER))",
          R"(CREATE TABLE sessions (
               id INTEGER PRIMARY KEY,
               user_id INTEGER NOT NULL REFERENCES users(id),
               created_at INTEGER NOT NULL,
               revoked_at INTEGER))",
          R"(CREATE TABLE refresh_tokens (
               token_digest BLOB PRIMARY KEY,
               session_id INTEGER NOT NULL REFERENCES sessions(id),
               expires_at INTEGER NOT NULL,
               used_at INTEGER))",
          R"(CREATE TABLE access_tokens (
               token_digest BLOB PRIMARY KEY,
               session_id INTEGER NOT NULL REFERENCES sessions(id),
               expires_at INTEGER NOT NULL))",
          "CREATE INDEX refresh_tokens_session ON refresh_tokens(session_id)",
          "CREATE INDEX access_tokens_session ON access_tokens(session_id)",
      },
      {
          // Sources and the users who follow them. demo_key names the rows of the
          // demo data set, so that seeding again finds them.
          R"(CREATE TABLE sources (
               id INTEGER PRIMARY KEY,
               demo_key TEXT UNIQUE,
               type TEXT NOT NULL,
               url TEXT NOT NULL,
               title TEXT,
               site_url TEXT,
               icon_path TEXT,
               category TEXT,
               created_at INTEGER NOT NULL))",
          R"(CREATE TABLE subscriptions (
               user_id INTEGER NOT NULL REFERENCES users(id),
               source_id INTEGER NOT NULL REFERENCES sources(id),
               custom_title TEXT,
               category TEXT,
               created_at INTEGER NOT NULL,
               PRIMARY KEY (user_id, source_id)))",
          "CREATE INDEX subscriptions_source ON subscriptions(source_id, user_id)",
          "CREATE INDEX subscriptions_category ON subscriptions(user_id, category)",
          R"(CREATE TABLE clusters (
               id INTEGER PRIMARY KEY,
               demo_key TEXT UNIQUE,
               title TEXT NOT NULL))",
          // content is the extracted HTML (NULL when the service has none); deep_dive
          // the prepared deep dive as JSON, deep_dive_at when it was last handed out.
          R"(CREATE TABLE articles (
               id INTEGER PRIMARY KEY,
               demo_key TEXT UNIQUE,
               source_id INTEGER NOT NULL REFERENCES sources(id),
               cluster_id INTEGER REFERENCES clusters(id),
               title TEXT NOT NULL,
               url TEXT NOT NULL,
               discussion_url TEXT,
               excerpt TEXT,
               image_path TEXT,
               author TEXT,
               published_at INTEGER NOT NULL,
               content TEXT,
               ai_summary TEXT,
               lang TEXT,
               deep_dive TEXT,
               deep_dive_at INTEGER))",
          "CREATE INDEX articles_by_time ON articles(published_at DESC, id DESC)",
          "CREATE INDEX articles_by_source ON articles(source_id, published_at DESC, id DESC)",
          "CREATE INDEX articles_by_cluster ON articles(cluster_id)",
          R"(CREATE TABLE topics (
               slug TEXT PRIMARY KEY,
               label TEXT NOT NULL))",
          R"(CREATE TABLE article_topics (
               article_id INTEGER NOT NULL REFERENCES articles(id),
               slug TEXT NOT NULL REFERENCES topics(slug),
               position INTEGER NOT NULL,
               PRIMARY KEY (article_id, slug)))",
          "CREATE INDEX article_topics_by_slug ON article_topics(slug, article_id)",
          R"(CREATE TABLE followed_topics (
               user_id INTEGER NOT NULL REFERENCES users(id),
               slug TEXT NOT NULL REFERENCES topics(slug),
               followed_at INTEGER NOT NULL,
               PRIMARY KEY (user_id, slug)))",
          R"(CREATE TABLE article_marks (
               user_id INTEGER NOT NULL REFERENCES users(id),
               article_id INTEGER NOT NULL REFERENCES articles(id),
               read_at INTEGER,
               saved_at INTEGER,
               PRIMARY KEY (user_id, article_id)))",
          "CREATE INDEX article_marks_saved ON article_marks(user_id, saved_at DESC, article_id "
          "DESC) "
          "WHERE saved_at IS NOT NULL",
          // An article in another language, cut into chunks of HTML, each with its
          // prepared Italian text; translated_at is set once a chunk has been asked for.
          R"(CREATE TABLE translation_chunks (
               article_id INTEGER NOT NULL REFERENCES articles(id),
               chunk_index INTEGER NOT NULL,
               original TEXT NOT NULL,
               prepared TEXT NOT NULL,
               translated_at INTEGER,
               PRIMARY KEY (article_id, chunk_index)))",
          // Full-text index of the articles; rowid is the article id, body the text
          // of the HTML without markup.
          "CREATE VIRTUAL TABLE article_search USING fts5(title, excerpt, body, "
          "tokenize = 'unicode61 remove_diacritics 2')",
          // Images the service draws itself: name (our own), kind and theme.
          R"(CREATE TABLE media (
               name TEXT PRIMARY KEY,
               kind TEXT NOT NULL,
               theme TEXT NOT NULL))",
      },
      {
          // The tags a user gave a followed source, in the user's order; they follow
          // the subscription when it moves to another source and go with it.
          R"(CREATE TABLE subscription_tags (
               user_id INTEGER NOT NULL,
               source_id INTEGER NOT NULL,
               position INTEGER NOT NULL,
               tag TEXT NOT NULL,
               PRIMARY KEY (user_id, source_id, position),
               FOREIGN KEY (user_id, source_id) REFERENCES subscriptions(user_id, source_id)
                 ON UPDATE CASCADE ON DELETE CASCADE))",
          "CREATE INDEX sources_by_url ON sources(url)",
      },
      {
          // One briefing per user and local day ("YYYY-MM-DD"); content holds the
          // "top", "topics" and "brief" lists as JSON.
          R"(CREATE TABLE briefings (
               id INTEGER PRIMARY KEY,
               user_id INTEGER NOT NULL REFERENCES users(id),
               day TEXT NOT NULL,
               title TEXT NOT NULL,
               intro TEXT NOT NULL,
               content TEXT NOT NULL,
               created_at INTEGER NOT NULL,
               UNIQUE (user_id, day)))",
      },
      {
          // Sources read from their feeds: when the service last read one, and for
          // each article the key its feed gives it (guid or id), so a new read
          // updates the article instead of adding it again.
          "ALTER TABLE sources ADD COLUMN read_at INTEGER",
          "ALTER TABLE articles ADD COLUMN feed_key TEXT",
          "CREATE UNIQUE INDEX articles_by_feed_key ON articles(source_id, feed_key) "
          "WHERE feed_key IS NOT NULL",
      },
      {
          // The analysis of feed articles (summary and topics), done on a worker:
          // analysed_at is when it last ran, NULL while an article waits for it. A topic
          // it found keeps the stems of its words (term_key), so that another article
          // saying it in other words gets the same topic; phrase_counts holds how many
          // analysed articles had each key among their candidates, the empty key how
          // many were analysed.
          "ALTER TABLE articles ADD COLUMN analysed_at INTEGER",
          "CREATE INDEX articles_to_analyse ON articles(published_at DESC) "
          "WHERE analysed_at IS NULL AND demo_key IS NULL",
          "ALTER TABLE topics ADD COLUMN term_key TEXT",
          "CREATE INDEX topics_by_term_key ON topics(term_key) WHERE term_key IS NOT NULL",
          R"(CREATE TABLE phrase_counts (
               term_key TEXT PRIMARY KEY,
               articles INTEGER NOT NULL) WITHOUT ROWID)",
          // The story clusters computed from the articles read from feeds: each one's
          // lead, its most central article, whose title it takes.
          "ALTER TABLE clusters ADD COLUMN lead_article_id INTEGER REFERENCES articles(id)",
      },
  };
  return steps;
}

std::size_t storedVersion(Database& db) {
  auto statement = db.prepare("PRAGMA user_version");
  statement.step();
  return static_cast<std::size_t>(statement.integer(0));
}

}  // namespace

void applySchema(Database& db) {
  Transaction transaction(db);
  const auto& steps = upgrades();
  std::size_t current = storedVersion(db);
  if (current >= steps.size()) return;
  for (; current < steps.size(); ++current) {
    for (const char* sql : steps[current]) db.run(sql);
  }
  // PRAGMA takes no bound values; the number is our own constant.
  db.run("PRAGMA user_version = " + std::to_string(steps.size()));
  transaction.commit();
}

}  // namespace orvane::service

// The stores behind the content endpoints, over one database connection.
#pragma once

#include <cstdint>
#include <functional>

#include "content/article_store.h"
#include "content/topic_store.h"
#include "content/translation_store.h"
#include "store/database.h"

namespace orvane::service {

struct ContentServices {
  explicit ContentServices(Database& database)
      : db(database), articles(database), topics(database), translations(database) {}

  Database& db;
  // Told of every read of a user's feed (the feed sources' refresh hangs on it).
  std::function<void(std::int64_t userId)> onFeedRead;
  ArticleStore articles;
  TopicStore topics;
  TranslationStore translations;
};

}  // namespace orvane::service

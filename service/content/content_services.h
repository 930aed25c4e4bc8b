// The stores behind the content endpoints, over one database connection.
#pragma once

#include "content/article_store.h"
#include "content/topic_store.h"
#include "content/translation_store.h"
#include "store/database.h"

namespace orvane::service {

struct ContentServices {
  explicit ContentServices(Database& database)
      : db(database), articles(database), topics(database), translations(database) {}

  Database& db;
  ArticleStore articles;
  TopicStore topics;
  TranslationStore translations;
};

}  // namespace orvane::service

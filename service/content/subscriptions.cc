/*
 * Copies the sources that carry a demo_key into one user's subscriptions with a single statement,
 * passing over rows that already exist.
 */
#include "content/subscriptions.h"

#include "store/database.h"

namespace orvane::service {

void subscribeToDemoSources(Database& db, std::int64_t userId, std::int64_t now) {
  db.prepare(
        "INSERT OR IGNORE INTO subscriptions (user_id, source_id, category, created_at) "
        "SELECT ?1, id, category, ?2 FROM sources WHERE demo_key IS NOT NULL")
      .bind(1, userId)
      .bind(2, now)
      .run();
}

}  // namespace orvane::service

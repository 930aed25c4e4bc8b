/*
 * Digests every code before it meets the table, so lookups work only with exactly the text given
 * to add.
 */
#include "store/invitation_store.h"

#include "security/secrets.h"
#include "store/clock.h"
#include "store/database.h"

namespace orvane::service {

void InvitationStore::add(std::string_view code) {
  db_.prepare("INSERT INTO invitations (code_digest, created_at) VALUES (?1, ?2)")
      .bindBlob(1, secretDigest(code))
      .bind(2, nowMilliseconds())
      .run();
}

bool InvitationStore::isAvailable(std::string_view code) {
  return db_.prepare("SELECT 1 FROM invitations WHERE code_digest = ?1 AND used_at IS NULL")
      .bindBlob(1, secretDigest(code))
      .step();
}

bool InvitationStore::consume(std::string_view code, std::int64_t userId) {
  // Testing used_at inside the UPDATE lets just one of two competing registrations change the row;
  // the other counts 0 changes and gets false, even if isAvailable had said true.
  db_.prepare(
         "UPDATE invitations SET used_by = ?1, used_at = ?2 "
         "WHERE code_digest = ?3 AND used_at IS NULL")
      .bind(1, userId)
      .bind(2, nowMilliseconds())
      .bindBlob(3, secretDigest(code))
      .run();
  return db_.changes() == 1;
}

}  // namespace orvane::service

/*
 * Creates the demo account with its invitation codes, or a single code for invite, and prints the
 * results. A seed run has two halves: the account and codes are written only when the demo address
 * is not found, while the content and briefings are seeded on every run, with the same user id and
 * the same time for both.
 */
#include "cli/seed_command.h"

#include <string>
#include <vector>

#include "briefing/demo_briefings.h"
#include "demo/demo_seeder.h"
#include "log/print_line.h"
#include "security/password_hasher.h"
#include "security/secrets.h"
#include "store/clock.h"
#include "store/database.h"
#include "store/invitation_store.h"
#include "store/user_store.h"

namespace orvane::service {

namespace {

// The demo account exists for the local demo only.
constexpr const char* kDemoEmail = "demo@orvane.local";
constexpr const char* kDemoName = "Utente demo";
constexpr int kSeededInvitations = 3;

}  // namespace

int runSeed(const CommandLine& line) {
  Database db(line.database);
  UserStore users(db);
  InvitationStore invitations(db);
  std::vector<std::string> codes;
  bool created = !users.findByEmail(kDemoEmail).has_value();
  if (created) {
    // Hashed before the transaction opens, so that it spans only the inserts.
    std::string passwordHash = hashPassword(line.demoPassword);
    // Account and codes are committed together: an account stored without its codes would make the
    // next run find it present and create none.
    Transaction transaction(db);
    users.create(kDemoEmail, kDemoName, passwordHash);
    for (int i = 0; i < kSeededInvitations; ++i) {
      codes.push_back(newInviteCode());
      invitations.add(codes.back());
    }
    transaction.commit();
  }
  printResult(component::kService,
              created ? "demo account created"
                      : "demo account already present (use invite for new invitation codes)");
  // Looked up again rather than kept from create(), so new and existing accounts follow one path;
  // value() throws if the account is not there.
  const std::int64_t demoUserId = users.findByEmail(kDemoEmail).value().id;
  const std::int64_t now = nowMilliseconds();
  DemoSeedReport content = seedDemoContent(db, demoUserId, now, line.articleCount);
  printResult(component::kService,
              std::string("demo content ") +
                  (content.created ? "created" : "present, dates brought forward") + ": " +
                  std::to_string(content.articles) + " articles from " +
                  std::to_string(content.sources) + " sources");
  printResult(component::kService,
              std::to_string(seedDemoBriefings(db, demoUserId, now)) + " past briefings");
  // For the developer: the demo account and the new codes are this command's result.
  printResult("demo email", kDemoEmail);
  printResult("demo password", line.demoPassword);
  for (const auto& code : codes) printResult("invitation code", code);
  return 0;
}

int runInvite(const CommandLine& line) {
  Database db(line.database);
  std::string code = newInviteCode();
  InvitationStore(db).add(code);
  printResult("", code);
  return 0;
}

}  // namespace orvane::service

#include "cli/seed_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "briefing/demo_briefings.h"
#include "demo/demo_seeder.h"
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
    std::string passwordHash = hashPassword(line.demoPassword);
    Transaction transaction(db);
    users.create(kDemoEmail, kDemoName, passwordHash);
    for (int i = 0; i < kSeededInvitations; ++i) {
      codes.push_back(newInviteCode());
      invitations.add(codes.back());
    }
    transaction.commit();
  }
  std::printf("orvane-service: %s\n", created ? "demo account created"
                                              : "demo account already present (use invite for "
                                                "new invitation codes)");
  const std::int64_t demoUserId = users.findByEmail(kDemoEmail).value().id;
  const std::int64_t now = nowMilliseconds();
  DemoSeedReport content = seedDemoContent(db, demoUserId, now, line.articleCount);
  std::printf("orvane-service: demo content %s: %zu articles from %zu sources\n",
              content.created ? "created" : "present, dates brought forward", content.articles,
              content.sources);
  std::printf("orvane-service: %d past briefings\n", seedDemoBriefings(db, demoUserId, now));
  std::printf("demo email: %s\ndemo password: %s\n", kDemoEmail, line.demoPassword.c_str());
  for (const auto& code : codes) std::printf("invitation code: %s\n", code.c_str());
  return 0;
}

int runInvite(const CommandLine& line) {
  Database db(line.database);
  std::string code = newInviteCode();
  InvitationStore(db).add(code);
  std::printf("%s\n", code.c_str());
  return 0;
}

}  // namespace orvane::service

// The stores behind the account endpoints, over one database connection.
#pragma once

#include "store/database.h"
#include "store/invitation_store.h"
#include "store/session_store.h"
#include "store/user_store.h"

namespace orvane::service {

struct AccountServices {
  AccountServices(Database& database, TokenLifetimes tokenLifetimes)
      : db(database),
        lifetimes(tokenLifetimes),
        users(database),
        invitations(database),
        sessions(database, tokenLifetimes) {}

  Database& db;
  TokenLifetimes lifetimes;
  UserStore users;
  InvitationStore invitations;
  SessionStore sessions;
};

}  // namespace orvane::service

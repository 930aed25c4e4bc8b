// What the briefing endpoints work on, over one database connection.
#pragma once

#include "briefing/briefing_store.h"
#include "briefing/service_clock.h"
#include "store/database.h"
#include "store/user_store.h"

namespace orvane::service {

struct BriefingServices {
  BriefingServices(Database& database, ServiceClock& serviceClock)
      : db(database), users(database), briefings(database), clock(serviceClock) {}

  Database& db;
  UserStore users;
  BriefingStore briefings;
  ServiceClock& clock;
};

}  // namespace orvane::service

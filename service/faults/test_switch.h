// The test fault switch, present only when the service runs with --test-faults.
// Control endpoints (no token needed, never counted, never faulted):
//   POST   /__test/faults                 add a fault (body: see fault.h)      → 204
//   DELETE /__test/faults                 remove every fault, release the held → 204
//   POST   /__test/release                every held answer goes on, and no     → 204
//                                         fault in force holds any more
//   GET    /__test/requests               {"requests": {"GET /me": 2, ...}}    → 200
//   DELETE /__test/requests               reset the counts                     → 204
//   POST   /__test/expire-access-tokens   every access token issued so far
//                                         answers 401 from now on              → 204
// Every other request under "/api/v1" is counted by method and path, then meets the
// oldest matching fault, if any.
#pragma once

#include "faults/fault_board.h"
#include "http/interception.h"
#include "http/router.h"
#include "store/session_store.h"

namespace orvane::service {

void addTestSwitchEndpoints(Router& router, FaultBoard& board, SessionStore& sessions);

Interceptor testSwitchInterceptor(FaultBoard& board);

}  // namespace orvane::service

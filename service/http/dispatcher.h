// Runs a request through the route table: 404 and 405 for unknown paths and methods,
// the token check on routes that need one, the handler, and the error envelope for
// every refusal. The answer goes to `send`, at once or, for a deferred handler, later.
#pragma once

#include <functional>

#include "http/request.h"
#include "http/response.h"
#include "http/router.h"

namespace orvane::service {

// Resolves the caller from the "Authorization" header; throws ApiError 401.
using Authenticate = std::function<SessionOwner(const Request&)>;

class Dispatcher {
 public:
  Dispatcher(const Router& router, Authenticate authenticate)
      : router_(router), authenticate_(std::move(authenticate)) {}

  using Send = std::function<void(const Response&)>;
  void dispatch(Request& request, const Send& send) const;

 private:
  const Router& router_;
  Authenticate authenticate_;
};

// The envelope answer for a path outside the API or without a route.
Response notFoundResponse();

}  // namespace orvane::service

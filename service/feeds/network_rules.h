// Which hosts the service may fetch feeds from. Feeds come from the public internet:
// loopback, link-local, private, unique-local, multicast and unspecified addresses are
// refused unless the service runs with the option that allows them, or the address is
// one the operator named.
#pragma once

#include <gio/gio.h>

#include <string>
#include <vector>

namespace orvane::service {

// Whether the address lies on the public internet (IPv4-mapped IPv6 addresses are
// judged by their IPv4 address).
bool isPublicAddress(GInetAddress* address);

struct FeedNetworkRules {
  bool allowPrivate = false;
  // Addresses allowed however they are classed, in the text form GInetAddress reads.
  std::vector<std::string> allowedAddresses;

  bool permits(GInetAddress* address) const;
};

}  // namespace orvane::service

// Which hosts the service may fetch feeds from. Feeds come from the public internet:
// addresses of this network or this machine (unspecified, loopback, link-local,
// private, shared, unique-local and site-local), multicast and broadcast, and the ranges
// reserved for documentation, benchmarking and protocol use are refused unless the
// service runs with the option that allows them, or the address is one the operator
// named.
#pragma once

#include <gio/gio.h>

#include <string>
#include <string_view>
#include <vector>

namespace orvane::service {

// Whether the address lies on the public internet. An IPv6 address that carries an IPv4
// address (IPv4-mapped, NAT64 well-known prefix, 6to4) is judged by that IPv4 address.
bool isPublicAddress(GInetAddress* address);

struct FeedNetworkRules {
  bool allowPrivate = false;
  // Addresses allowed however they are classed, in the text form GInetAddress reads.
  std::vector<std::string> allowedAddresses;

  bool permits(GInetAddress* address) const;
  // Whether an address naming `host` may be fetched, decided without asking DNS: a literal
  // IP address, in any form a resolver reads as one (IPv6, dotted, short or numeric IPv4),
  // is judged by `permits`; "localhost" and the names under ".localhost" stand for both
  // loopback addresses. Any other name passes: it is not resolved.
  bool permitsHost(std::string_view host) const;
};

}  // namespace orvane::service

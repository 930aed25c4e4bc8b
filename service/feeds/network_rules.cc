#include "feeds/network_rules.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "text/ascii_case.h"

namespace orvane::service {

namespace {

// The first `bits` bits of an address.
template <std::size_t N>
struct Block {
  std::array<std::uint8_t, N> prefix;
  int bits;

  bool holds(const std::uint8_t* address) const {
    int whole = bits / 8;
    if (!std::equal(prefix.begin(), prefix.begin() + whole, address)) return false;
    int rest = bits % 8;
    if (rest == 0) return true;
    auto mask = static_cast<std::uint8_t>(0xFF << (8 - rest));
    return (address[whole] & mask) == (prefix[whole] & mask);
  }
};

constexpr Block<4> kNonPublicIpv4[] = {
    {{0, 0, 0, 0}, 8},        // "this network", 0.0.0.0 included
    {{10, 0, 0, 0}, 8},       // private
    {{100, 64, 0, 0}, 10},    // shared address space (carrier-grade NAT)
    {{127, 0, 0, 0}, 8},      // loopback
    {{169, 254, 0, 0}, 16},   // link-local
    {{172, 16, 0, 0}, 12},    // private
    {{192, 0, 0, 0}, 24},     // protocol assignments
    {{192, 0, 2, 0}, 24},     // documentation
    {{192, 168, 0, 0}, 16},   // private
    {{198, 18, 0, 0}, 15},    // benchmarking
    {{198, 51, 100, 0}, 24},  // documentation
    {{203, 0, 113, 0}, 24},   // documentation
    {{224, 0, 0, 0}, 4},      // multicast
    {{240, 0, 0, 0}, 4},      // reserved, 255.255.255.255 included
};

constexpr Block<16> kNonPublicIpv6[] = {
    {{}, 96},                              // unspecified, loopback, IPv4-compatible
    {{0, 0x64, 0xFF, 0x9B, 0, 1}, 48},     // local-use NAT64
    {{0x01, 0x00}, 64},                    // discard-only
    {{0x20, 0x01, 0x00, 0x02, 0, 0}, 48},  // benchmarking
    {{0x20, 0x01, 0x0D, 0xB8}, 32},        // documentation
    {{0x3F, 0xFF}, 20},                    // documentation
    {{0xFC}, 7},                           // unique-local
    {{0xFE, 0x80}, 10},                    // link-local
    {{0xFE, 0xC0}, 10},                    // site-local (deprecated)
    {{0xFF}, 8},                           // multicast
};

// Where an IPv6 address carries an IPv4 address, the offset of its four bytes.
struct Carrier {
  Block<16> block;
  std::size_t offset;
};

constexpr Carrier kIpv4Carriers[] = {
    {{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}, 96}, 12},  // IPv4-mapped
    {{{0, 0x64, 0xFF, 0x9B}, 96}, 12},                       // NAT64 well-known prefix
    {{{0x20, 0x02}, 16}, 2},                                 // 6to4
};

template <std::size_t N, std::size_t M>
bool inAny(const Block<N> (&blocks)[M], const std::uint8_t* address) {
  return std::any_of(std::begin(blocks), std::end(blocks),
                     [address](const Block<N>& block) { return block.holds(address); });
}

bool isPublicIpv4(const std::uint8_t* bytes) {
  return !inAny(kNonPublicIpv4, bytes);
}

bool isPublicIpv6(const std::uint8_t* bytes) {
  for (const Carrier& carrier : kIpv4Carriers) {
    if (carrier.block.holds(bytes)) return isPublicIpv4(bytes + carrier.offset);
  }
  return !inAny(kNonPublicIpv6, bytes);
}

bool isLocalhostName(std::string_view name) {
  constexpr std::string_view kLocalhost = "localhost";
  return name == kLocalhost || (name.size() > kLocalhost.size() && name.ends_with(kLocalhost) &&
                                name[name.size() - kLocalhost.size() - 1] == '.');
}

// The address a host written as an IP address stands for; null for a name.
GInetAddress* literalAddress(const std::string& host) {
  if (GInetAddress* address = g_inet_address_new_from_string(host.c_str())) return address;
  // The resolver also reads "127.1", "2130706433" and "0x7f.0.0.1" as IPv4 addresses.
  in_addr ipv4{};
  if (inet_aton(host.c_str(), &ipv4) == 0) return nullptr;
  return g_inet_address_new_from_bytes(reinterpret_cast<const guint8*>(&ipv4.s_addr),
                                       G_SOCKET_FAMILY_IPV4);
}

}  // namespace

bool isPublicAddress(GInetAddress* address) {
  const auto* bytes = g_inet_address_to_bytes(address);
  return g_inet_address_get_family(address) == G_SOCKET_FAMILY_IPV4 ? isPublicIpv4(bytes)
                                                                    : isPublicIpv6(bytes);
}

bool FeedNetworkRules::permits(GInetAddress* address) const {
  if (allowPrivate || isPublicAddress(address)) return true;
  return std::any_of(
      allowedAddresses.begin(), allowedAddresses.end(), [address](const std::string& text) {
        g_autoptr(GInetAddress) allowed = g_inet_address_new_from_string(text.c_str());
        return allowed != nullptr && g_inet_address_equal(allowed, address);
      });
}

bool FeedNetworkRules::permitsHost(std::string_view host) const {
  std::string name = asciiLower(host);
  if (name.ends_with('.')) name.pop_back();
  if (isLocalhostName(name)) {
    g_autoptr(GInetAddress) ipv4 = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    g_autoptr(GInetAddress) ipv6 = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV6);
    return permits(ipv4) && permits(ipv6);
  }
  g_autoptr(GInetAddress) address = literalAddress(name);
  if (address != nullptr) return permits(address);
  // Neither a name nor an address any resolver reads (an IPv6 zone, a stray colon).
  return allowPrivate || name.find_first_of(":%") == std::string::npos;
}

}  // namespace orvane::service

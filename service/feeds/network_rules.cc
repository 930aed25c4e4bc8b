#include "feeds/network_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace orvane::service {

namespace {

bool isPublicIpv4(const std::uint8_t* b) {
  if (b[0] == 0 || b[0] == 10 || b[0] == 127 || b[0] >= 224) return false;  // incl. broadcast
  if (b[0] == 169 && b[1] == 254) return false;
  if (b[0] == 172 && (b[1] & 0xF0) == 16) return false;
  if (b[0] == 192 && b[1] == 168) return false;
  if (b[0] == 100 && (b[1] & 0xC0) == 64) return false;  // shared address space
  return true;
}

bool isPublicIpv6(const std::uint8_t* b) {
  static constexpr std::array<std::uint8_t, 12> kMappedPrefix = {0, 0, 0, 0, 0,    0,
                                                                 0, 0, 0, 0, 0xFF, 0xFF};
  if (std::memcmp(b, kMappedPrefix.data(), kMappedPrefix.size()) == 0) {
    return isPublicIpv4(b + kMappedPrefix.size());
  }
  if (std::all_of(b, b + 15, [](std::uint8_t byte) { return byte == 0; })) {
    return false;  // :: and ::1
  }
  if ((b[0] & 0xFE) == 0xFC) return false;                  // fc00::/7
  if (b[0] == 0xFE && (b[1] & 0xC0) == 0x80) return false;  // fe80::/10
  if (b[0] == 0xFE && (b[1] & 0xC0) == 0xC0) return false;  // fec0::/10
  if (b[0] == 0xFF) return false;                           // multicast
  return true;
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

}  // namespace orvane::service

// The addresses the service reads feeds from: the public internet only, each class of
// address that is not public refused, in IPv4 and IPv6 and at the edges of each range.
#include "feeds/network_rules.h"

#include <gtest/gtest.h>

namespace orvane::service {
namespace {

TEST(NetworkRulesTest, OnlyPublicAddressesArePublic) {
  struct Case {
    const char* address;
    bool isPublic;
  };
  const Case cases[] = {
      // IPv4, public, among them the neighbours of every refused range.
      {"8.8.8.8", true},
      {"1.1.1.1", true},
      {"1.0.0.0", true},
      {"9.255.255.255", true},
      {"11.0.0.0", true},
      {"100.63.255.255", true},
      {"100.128.0.0", true},
      {"126.255.255.255", true},
      {"128.0.0.0", true},
      {"169.253.255.255", true},
      {"169.255.0.0", true},
      {"172.15.255.255", true},
      {"172.32.0.0", true},
      {"192.0.1.0", true},
      {"192.0.3.0", true},
      {"192.167.255.255", true},
      {"192.169.0.0", true},
      {"198.17.255.255", true},
      {"198.20.0.0", true},
      {"198.51.99.255", true},
      {"203.0.112.255", true},
      {"223.255.255.255", true},
      // IPv4, refused.
      {"0.0.0.0", false},          // unspecified
      {"0.1.2.3", false},          // this network
      {"10.0.0.1", false},         // private
      {"10.255.255.255", false},   // private
      {"100.64.0.1", false},       // shared (carrier-grade NAT)
      {"100.127.255.255", false},  // shared
      {"127.0.0.1", false},        // loopback
      {"127.255.255.254", false},  // loopback
      {"169.254.0.1", false},      // link-local
      {"169.254.169.254", false},  // link-local (cloud metadata)
      {"172.16.0.1", false},       // private
      {"172.31.255.255", false},   // private
      {"192.0.0.8", false},        // protocol assignments
      {"192.0.2.1", false},        // documentation
      {"192.168.0.1", false},      // private
      {"192.168.1.1", false},      // private
      {"192.168.255.255", false},  // private
      {"198.18.0.1", false},       // benchmarking
      {"198.19.255.255", false},   // benchmarking
      {"198.51.100.7", false},     // documentation
      {"203.0.113.9", false},      // documentation
      {"224.0.0.1", false},        // multicast
      {"239.255.255.250", false},  // multicast
      {"240.0.0.1", false},        // reserved
      {"255.255.255.255", false},  // broadcast
      // IPv6, public.
      {"2001:4860:4860::8888", true},
      {"2a03:2880:f10c::1", true},
      {"2001:db9::1", true},
      {"::ffff:8.8.8.8", true},    // IPv4-mapped
      {"64:ff9b::808:808", true},  // NAT64 of 8.8.8.8
      {"2002:808:808::1", true},   // 6to4 of 8.8.8.8
      // IPv6, refused.
      {"::", false},                  // unspecified
      {"::1", false},                 // loopback
      {"::8.8.8.8", false},           // IPv4-compatible (deprecated)
      {"::ffff:192.168.1.1", false},  // IPv4-mapped private
      {"::ffff:127.0.0.1", false},    // IPv4-mapped loopback
      {"::ffff:100.64.0.1", false},   // IPv4-mapped shared
      {"::ffff:0.0.0.0", false},      // IPv4-mapped unspecified
      {"64:ff9b::c0a8:101", false},   // NAT64 of 192.168.1.1
      {"64:ff9b:1::1", false},        // local-use NAT64
      {"2002:c0a8:101::1", false},    // 6to4 of 192.168.1.1
      {"100::1", false},              // discard-only
      {"2001:2::1", false},           // benchmarking
      {"2001:db8::1", false},         // documentation
      {"2001:db8:ffff::1", false},    // documentation
      {"3fff::1", false},             // documentation
      {"fc00::1", false},             // unique-local
      {"fd12:3456::1", false},        // unique-local
      {"fdff:ffff::1", false},        // unique-local
      {"fe80::1", false},             // link-local
      {"febf::1", false},             // link-local
      {"fec0::1", false},             // site-local
      {"ff02::1", false},             // multicast
      {"ff05::2", false},             // multicast
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    g_autoptr(GInetAddress) address = g_inet_address_new_from_string(c.address);
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(isPublicAddress(address), c.isPublic);
  }
}

// The hosts of image addresses, judged without DNS: by the rules alone, with the operator's
// exception for 127.0.0.1 (which names that address, not the IPv6 forms that carry it), and
// where private feeds are allowed, where everything passes.
TEST(NetworkRulesTest, HostsAreJudgedByTheirLiteralAddressOrTheirLocalName) {
  struct Case {
    const char* host;
    bool permitted;     // plain rules
    bool withLoopback;  // 127.0.0.1 allowed by the operator
  };
  const Case cases[] = {
      {"img.example", true, true},  // a name is not resolved
      {"8.8.8.8", true, true},
      {"2001:4860:4860::8888", true, true},
      {"::ffff:8.8.8.8", true, true},
      {"127.0.0.1", false, true},
      {"127.0.0.2", false, false},
      {"127.1", false, true},              // short IPv4
      {"2130706433", false, true},         // one number
      {"0x7f.0.0.1", false, true},         // hexadecimal
      {"0177.0.0.1", false, true},         // octal
      {"127.0.0.1.", false, true},         // fully qualified
      {"10.1.2.3", false, false},          // private
      {"192.168.1.1", false, false},       // private
      {"169.254.169.254", false, false},   // link-local
      {"100.64.0.1", false, false},        // shared
      {"0.0.0.0", false, false},           // unspecified
      {"::1", false, false},               // loopback
      {"fe80::1", false, false},           // link-local
      {"fd00::1", false, false},           // unique-local
      {"::ffff:127.0.0.1", false, false},  // IPv4-mapped
      {"::ffff:10.0.0.1", false, false},
      {"64:ff9b::a00:1", false, false},  // NAT64 of 10.0.0.1
      {"2002:7f00:1::1", false, false},  // 6to4 of 127.0.0.1
      {"fe80::1%eth0", false, false},    // with a zone
      {"localhost", false, false},       // both loopback addresses
      {"LocalHost.", false, false},
      {"immagini.localhost", false, false},
      {"notlocalhost", true, true},
      {"localhost.example", true, true},
  };
  const FeedNetworkRules plain;
  const FeedNetworkRules withLoopback{.allowedAddresses = {"127.0.0.1"}};
  const FeedNetworkRules open{.allowPrivate = true};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(plain.permitsHost(c.host), c.permitted);
    EXPECT_EQ(withLoopback.permitsHost(c.host), c.withLoopback);
    EXPECT_TRUE(open.permitsHost(c.host));
  }
}

}  // namespace
}  // namespace orvane::service

// Tells whether the server has closed the connection that carried a message. libsoup
// takes a connection that closes where the next chunk's size is due for the end of a
// chunked body; a body that ends so, on a connection the server closed without saying
// it would ("Connection: close"), was cut off.
#pragma once

#include <libsoup/soup.h>

#include <map>

namespace orvane {

class PeerCloseWatch {
 public:
  PeerCloseWatch() = default;
  ~PeerCloseWatch();
  PeerCloseWatch(const PeerCloseWatch&) = delete;
  PeerCloseWatch& operator=(const PeerCloseWatch&) = delete;

  // Remembers the socket of every connection that `message` opens. The sockets are not
  // kept alive: a connection that libsoup lets go is forgotten.
  void follow(SoupMessage* message);
  void unfollow(SoupMessage* message);
  // True when the server has closed the connection of `message` (known only for
  // connections opened by followed messages).
  bool closedByPeer(SoupMessage* message);

 private:
  static void onNetworkEvent(SoupMessage* message, GSocketClientEvent event, GIOStream* stream,
                             gpointer data);
  void forgetGone();

  std::map<guint64, GWeakRef*> sockets_;
};

}  // namespace orvane

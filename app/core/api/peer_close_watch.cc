/*
 * Records a weak reference to each socket that a followed message connects, keyed by libsoup's
 * connection id, and later probes that socket for the server's end of stream. A message sent on a
 * reused connection finds the entry its predecessor left under the same id. Entries whose socket
 * is gone are swept out whenever a new connection is recorded.
 */
#include "core/api/peer_close_watch.h"

#include "core/utils/unhandled_failures.h"

namespace orvane {

PeerCloseWatch::~PeerCloseWatch() {
  for (auto& [id, socket] : sockets_) {
    g_weak_ref_clear(socket);
    g_free(socket);
  }
}

void PeerCloseWatch::follow(SoupMessage* message) {
  // The handler holds a bare pointer to this watch, so a message must be unfollowed before the
  // watch is destroyed.
  g_signal_connect(message, "network-event",
                   G_CALLBACK(guardedCallback<&PeerCloseWatch::onNetworkEvent>), this);
}

void PeerCloseWatch::unfollow(SoupMessage* message) {
  g_signal_handlers_disconnect_by_data(message, this);
}

void PeerCloseWatch::onNetworkEvent(SoupMessage* message, GSocketClientEvent event,
                                    GIOStream* stream, gpointer data) {
  if (event != G_SOCKET_CLIENT_CONNECTED || !G_IS_SOCKET_CONNECTION(stream)) return;
  auto* self = static_cast<PeerCloseWatch*>(data);
  self->forgetGone();
  guint64 id = soup_message_get_connection_id(message);
  auto* socket = g_new0(GWeakRef, 1);
  g_weak_ref_init(socket, g_socket_connection_get_socket(G_SOCKET_CONNECTION(stream)));
  // emplace leaves an existing entry alone, so for an id already known the old reference is
  // released and replaced by hand.
  auto [entry, added] = self->sockets_.emplace(id, socket);
  if (added) return;
  g_weak_ref_clear(entry->second);
  g_free(entry->second);
  entry->second = socket;
}

void PeerCloseWatch::forgetGone() {
  for (auto entry = sockets_.begin(); entry != sockets_.end();) {
    g_autoptr(GObject) socket = G_OBJECT(g_weak_ref_get(entry->second));
    if (socket != nullptr) {
      ++entry;
      continue;
    }
    g_weak_ref_clear(entry->second);
    g_free(entry->second);
    entry = sockets_.erase(entry);
  }
}

bool PeerCloseWatch::closedByPeer(SoupMessage* message) {
  auto found = sockets_.find(soup_message_get_connection_id(message));
  if (found == sockets_.end()) return false;
  g_autoptr(GSocket) socket = G_SOCKET(g_weak_ref_get(found->second));
  if (socket == nullptr) return false;
  // This check does not wait; the receive below is reached only when the socket is already
  // readable.
  GIOCondition state =
      g_socket_condition_check(socket, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR));
  if ((state & (G_IO_HUP | G_IO_ERR)) != 0) return true;
  if ((state & G_IO_IN) == 0) return false;
  // Readable with nothing left to read: the server's end of the stream.
  char byte = 0;
  GInputVector vector = {&byte, 1};
  gint flags = G_SOCKET_MSG_PEEK;
  // Peeking leaves the byte queued for the connection's real reader. 0 means end of stream; 1
  // (data waiting) and -1 (an error) both give false.
  return g_socket_receive_message(socket, nullptr, &vector, 1, nullptr, nullptr, &flags, nullptr,
                                  nullptr) == 0;
}

}  // namespace orvane

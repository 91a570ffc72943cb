// A real nats-server on 127.0.0.1 for the tests of "On the air": started
// on a free port by the test that needs it, killed (and started again on
// the same port, for a reconnect) by it, and stopped at the end.

#ifndef PAXMERE_PLATFORM_LINUX_NATS_SERVER_TESTUTIL_H_
#define PAXMERE_PLATFORM_LINUX_NATS_SERVER_TESTUTIL_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace paxmere {

class NatsServer {
 public:
  // True where nats-server can be started.
  static bool Installed();

  NatsServer();  // picks a free port on 127.0.0.1
  // The same with more of nats-server's arguments (a cluster's routes).
  explicit NatsServer(std::vector<std::string> extra);
  // A free port on 127.0.0.1, for a cluster's listener.
  static int FreePort();
  // Writes text (nats-server's configuration: a tls or authorization
  // block) to path and gives the arguments that make a server read it.
  static std::vector<std::string> Configured(const std::string& path,
                                             const std::string& text);
  ~NatsServer() { Stop(); }
  NatsServer(const NatsServer&) = delete;
  NatsServer& operator=(const NatsServer&) = delete;

  // Starts the server and waits until it takes connections (at most 5 s).
  bool Start();
  // Kills it at once, as a server that goes away.
  void Stop();

  int port() const { return port_; }
  std::string url() const { return url("nats://"); }
  // The server's URL in scheme (tls://, or nats:// with USER:PASSWORD@).
  std::string url(const std::string& scheme) const {
    return scheme + "127.0.0.1:" + std::to_string(port_);
  }

 private:
  int port_;
  std::vector<std::string> extra_;
  pid_t pid_ = 0;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_NATS_SERVER_TESTUTIL_H_

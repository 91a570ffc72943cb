/*
 * Runs nats-server as a child process on a loopback port picked once, at construction. Start
 * forks, executes the server and polls the port until a connection succeeds; Stop kills and reaps
 * the child. pid_ links the two: above 0 it names a child not yet reaped, and Stop does nothing
 * otherwise.
 */
#include "platform/linux/nats_server_testutil.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace paxmere {

namespace {

int AnyFreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still 0 here, which lets the kernel pick a free one; getsockname then reads it
  // back.
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t size = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
  close(fd);
  return ntohs(addr.sin_port);
}

bool TakesConnections(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

}  // namespace

bool NatsServer::Installed() {
  return std::system("command -v nats-server >/dev/null 2>&1") == 0;
}

int NatsServer::FreePort() { return AnyFreePort(); }

std::vector<std::string> NatsServer::Configured(const std::string& path,
                                                const std::string& text) {
  std::ofstream(path) << text;
  return {"-c", path};
}

NatsServer::NatsServer() : port_(AnyFreePort()) {}

NatsServer::NatsServer(std::vector<std::string> extra)
    : port_(AnyFreePort()), extra_(std::move(extra)) {}

bool NatsServer::Start() {
  pid_ = fork();
  if (pid_ == 0) {
    std::string port = std::to_string(port_);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    std::vector<std::string> args = {"nats-server", "-a", "127.0.0.1", "-p",
                                     port};
    // The caller's arguments follow the fixed address and port.
    args.insert(args.end(), extra_.begin(), extra_.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execvp("nats-server", argv.data());
    // Reached only when execvp fails; _exit keeps the child from running the test program's exit
    // handlers.
    _exit(127);
  }
  if (pid_ < 0) return false;
  // 500 rounds of 10 ms make the 5 s limit.
  for (int i = 0; i < 500; ++i) {
    if (TakesConnections(port_)) return true;
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      // The child has been reaped, so Stop must not signal a pid the system may reuse.
      pid_ = 0;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void NatsServer::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  // Waiting until the process is gone lets Start bind the same port again.
  waitpid(pid_, nullptr, 0);
  pid_ = 0;
}

}  // namespace paxmere

/*
 * Runs a small HTTP responder for tests on the loopback interface. The constructor binds and
 * listens before it starts the thread, so a client may connect as soon as the object exists. That
 * thread takes one connection at a time, reads the request, notes its body and sends the prepared
 * answer. The test reads the noted bodies under the same mutex, and an atomic flag ends the loop.
 */
#include "tests/engine/services/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace qm::test {
namespace {
int BindLoopback(int& port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  // Port 0 lets the kernel choose; the address is read back to learn which port it chose.
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}
}  // namespace

TestHttpServer::TestHttpServer(std::string body, std::vector<int> statuses, bool silent)
    : answerBody(std::move(body)), answerStatuses(std::move(statuses)), isSilent(silent) {
  listenFd = BindLoopback(portNumber);
  listen(listenFd, 16);
  thread = std::thread([this] { Serve(); });
}

TestHttpServer::~TestHttpServer() {
  isStopping = true;
  // Joining comes before closing, so the loop never polls or accepts on a closed descriptor.
  thread.join();
  close(listenFd);
}

int TestHttpServer::ClosedPort() {
  int port = 0;
  close(BindLoopback(port));
  return port;
}

std::string TestHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(portNumber) + path;
}

std::vector<std::string> TestHttpServer::ReceivedBodies() const {
  std::lock_guard lock(mutex);
  return bodies;
}

void TestHttpServer::Serve() {
  while (!isStopping) {
    pollfd p{listenFd, POLLIN, 0};
    if (isSilent || poll(&p, 1, 20) <= 0) {
      usleep(20000);
      continue;
    }
    int fd = accept(listenFd, nullptr, nullptr);
    if (fd < 0) continue;
    timeval tv{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    Answer(fd);
    close(fd);
  }
}

void TestHttpServer::Answer(int fd) {
  std::string request;
  char buf[4096];
  size_t headerEnd = std::string::npos;
  while (headerEnd == std::string::npos) {
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return;
    request.append(buf, static_cast<size_t>(n));
    headerEnd = request.find("\r\n\r\n");
  }
  size_t length = 0;
  // Only a match before the blank line counts, so body text cannot pass for a header; 16 is the
  // length of the searched text.
  if (size_t at = request.find("Content-Length: "); at != std::string::npos && at < headerEnd)
    length = std::strtoul(request.c_str() + at + 16, nullptr, 10);
  std::string body = request.substr(headerEnd + 4);
  while (body.size() < length) {
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return;
    body.append(buf, static_cast<size_t>(n));
  }
  int status;
  {
    std::lock_guard lock(mutex);
    // The number of earlier requests is the index, capped at the last entry: {500, 200} gives 500,
    // 200, 200. The list must not be empty.
    status = answerStatuses[std::min(bodies.size(), answerStatuses.size() - 1)];
    // Stored before the reply goes out, so a client that has its answer finds its body in
    // ReceivedBodies.
    bodies.push_back(body);
  }
  std::string reply = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " +
                      std::to_string(answerBody.size()) + "\r\nConnection: close\r\n\r\n" + answerBody;
  for (size_t sent = 0; sent < reply.size();) {
    // With MSG_NOSIGNAL a client that has gone gives an error here, not a SIGPIPE that would end
    // the test process.
    ssize_t n = send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace qm::test

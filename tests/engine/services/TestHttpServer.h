#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qm::test {

// A tiny HTTP server on 127.0.0.1 and an ephemeral port, on a thread of its own, for the
// tests of the web code. It answers every request with `body` (statuses taken in turn from
// `statuses`, the last repeating) and keeps the bodies of what it was sent. A silent server
// never accepts a connection, so requests to it can only time out.
class TestHttpServer {
 public:
  explicit TestHttpServer(std::string body, std::vector<int> statuses = {200}, bool isSilent = false);
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int port() const { return portNumber; }
  std::string Url(const std::string& path = "/") const;
  std::vector<std::string> ReceivedBodies() const;

  // A port on 127.0.0.1 that nothing listens on.
  static int ClosedPort();

 private:
  void Serve();
  void Answer(int fd);

  std::string answerBody;
  std::vector<int> answerStatuses;
  bool isSilent;
  int listenFd = -1;
  int portNumber = 0;
  std::atomic<bool> isStopping{false};
  mutable std::mutex mutex;
  std::vector<std::string> bodies;
  std::thread thread;
};

}  // namespace qm::test

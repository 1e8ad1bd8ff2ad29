/*
 * Runs pings and GET requests on threads of their own and hands the caller a shared operation
 * object at once. The worker thread fills in that object, and cancelling goes through its flag,
 * which the connect loop and the HTTP transfer poll. Finished threads are joined on the next
 * launch, and the rest are cancelled and joined on destruction.
 */
#include "engine/platform/services/DesktopNetwork.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Clock.h"

namespace qm {
namespace {

// Opens and closes a TCP connection to host:port; the connect time in ms, or the reason.
void MeasureConnect(PingOperation& op, double timeoutSeconds) {
  // One deadline covers name lookup and all addresses together, though the lookup itself cannot be
  // interrupted. The reported time counts only the connect that succeeded.
  const double deadline = Clock::MonotonicSeconds() + timeoutSeconds;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  int rc = getaddrinfo(op.host().c_str(), std::to_string(op.port()).c_str(), &hints, &found);
  if (rc != 0) {
    op.Finish(false, -1.0, std::string("cannot resolve ") + op.host() + ": " + gai_strerror(rc));
    return;
  }
  std::string why = "no address";
  for (addrinfo* a = found; a; a = a->ai_next) {
    int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    const double start = Clock::MonotonicSeconds();
    int err = connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
    while (err == EINPROGRESS) {
      if (op.cancelFlag().load()) {
        why = "cancelled";
        break;
      }
      if (Clock::MonotonicSeconds() >= deadline) {
        why = "timed out";
        break;
      }
      pollfd p{fd, POLLOUT, 0};
      // Waiting in slices of 20 ms lets the loop look at the cancel flag and deadline again. Once
      // the socket is ready, SO_ERROR replaces err with 0 or the real failure, and either ends the
      // loop.
      if (poll(&p, 1, 20) > 0) {
        socklen_t len = sizeof err;
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
      }
    }
    const double ms = (Clock::MonotonicSeconds() - start) * 1000.0;
    close(fd);
    if (err == 0) {
      freeaddrinfo(found);
      op.Finish(true, ms, "");
      return;
    }
    if (err != EINPROGRESS) why = std::strerror(err);
    // A refused address moves on to the next one, but a cancel or a spent deadline applies to them
    // all.
    if (why == "cancelled" || why == "timed out") break;
  }
  freeaddrinfo(found);
  op.Finish(false, -1.0, why);
}

}  // namespace

DesktopNetwork::~DesktopNetwork() {
  std::vector<Worker> all;
  {
    // The list is taken out under the lock and the joins happen without it. Cancelling everyone
    // before the first join lets the threads wind down together instead of one after another.
    std::lock_guard lock(mutex);
    all.swap(workers);
  }
  for (auto& w : all) w.cancel();
  for (auto& w : all) w.thread.join();
}

void DesktopNetwork::Launch(std::function<void()> work, std::function<void()> cancel) {
  std::lock_guard lock(mutex);
  // Threads that have finished are joined here rather than detached, so none outlives us.
  std::erase_if(workers, [](Worker& w) {
    if (!w.isFinished->load()) return false;
    w.thread.join();
    return true;
  });
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::thread t([work = std::move(work), finished] {
    work();
    // Set as the thread's last step, so a join made after seeing it true hardly waits.
    finished->store(true);
  });
  workers.push_back(Worker{std::move(t), finished, std::move(cancel)});
}

// Looks for a running, non-loopback interface with an IPv4 or IPv6 address. This says nothing
// about whether an outside host answers, and Wi-Fi is not told apart from cable.
Reachability DesktopNetwork::GetReachability() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Reachability::NotReachable;
  bool isUp = false;
  for (ifaddrs* i = list; i && !isUp; i = i->ifa_next) {
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
    bool isRunning = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
    int family = i->ifa_addr->sa_family;
    isUp = isRunning && (family == AF_INET || family == AF_INET6);
  }
  freeifaddrs(list);
  return isUp ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
}

std::shared_ptr<PingOperation> DesktopNetwork::Ping(const std::string& host, int port, double timeoutSeconds) {
  auto op = std::make_shared<PingOperation>(host, port);
  // Both closures share ownership of the operation, so it stays valid even if the caller drops the
  // returned pointer.
  Launch([op, timeoutSeconds] { MeasureConnect(*op, timeoutSeconds); }, [op] { op->Cancel(); });
  return op;
}

std::shared_ptr<WebRequest> DesktopNetwork::Get(const std::string& url, double timeoutSeconds) {
  auto request = std::make_shared<WebRequest>(url);
  HttpRequest http;
  http.url = url;
  http.timeoutSeconds = timeoutSeconds;
  http.connectTimeoutSeconds = timeoutSeconds;
  Launch(
      [request, http] {
        request->Finish(HttpClient::Perform(
            http, [&](int64_t n) { request->ReportBytes(n); }, &request->cancelFlag()));
      },
      [request] { request->Cancel(); });
  return request;
}

}  // namespace qm

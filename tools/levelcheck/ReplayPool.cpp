#include "tools/levelcheck/ReplayPool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace qm {

namespace {

// A piece's stream back to the caller: per report a header and `length` bytes of text, and a
// header of kind Done once the piece has run to its end.
enum Kind : uint32_t { Passed, Failed, Done };
struct Header {
  uint32_t length;
  Kind kind;
};

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) _exit(3);  // the caller went away: nobody is left to read the outcomes
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void Send(int fd, Kind kind, const std::string& text) {
  const Header h{static_cast<uint32_t>(text.size()), kind};
  std::string record(sizeof h, '\0');
  std::memcpy(record.data(), &h, sizeof h);
  record += text;
  WriteAll(fd, record.data(), record.size());
}

[[noreturn]] void Play(size_t piece, int fd, const ReplayPool::Work& work) {
  work(piece, [&](const ReplayPool::Outcome& o) { Send(fd, o.isPassed ? Passed : Failed, o.text); });
  Send(fd, Done, "");
  // Straight out: the caller's buffered output and exit handlers are the caller's own.
  _exit(0);
}

// Takes every complete record off the front of `buffer`.
void Unpack(std::string& buffer, ReplayPool::Piece& piece) {
  size_t at = 0;
  Header h;
  while (buffer.size() - at >= sizeof h) {
    std::memcpy(&h, buffer.data() + at, sizeof h);
    if (buffer.size() - at - sizeof h < h.length) break;
    if (h.kind == Done)
      piece.isFinished = true;
    else
      piece.outcomes.push_back({h.kind == Passed, buffer.substr(at + sizeof h, h.length)});
    at += sizeof h + h.length;
  }
  buffer.erase(0, at);
}

struct Running {
  size_t piece;
  pid_t pid;
  int fd;
  std::string buffer;
};

// Starts `piece` in a process of its own; false if the system would not give one.
bool Start(size_t piece, const ReplayPool::Work& work, std::vector<Running>& running) {
  int ends[2];
  if (pipe(ends) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    close(ends[0]);
    for (const Running& r : running) close(r.fd);
    Play(piece, ends[1], work);
  }
  close(ends[1]);
  if (pid < 0) {
    close(ends[0]);
    return false;
  }
  running.push_back({piece, pid, ends[0], {}});
  return true;
}

// Reads what the running pieces sent; a piece whose stream has ended is reaped and dropped.
void Collect(std::vector<Running>& running, std::vector<ReplayPool::Piece>& pieces) {
  std::vector<pollfd> fds;
  for (const Running& r : running) fds.push_back({r.fd, POLLIN, 0});
  if (poll(fds.data(), fds.size(), -1) < 0) return;  // interrupted: the caller polls again
  char chunk[1 << 16];
  for (size_t i = fds.size(); i-- > 0;) {
    if (fds[i].revents == 0) continue;
    Running& r = running[i];
    const ssize_t n = read(r.fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) {
      r.buffer.append(chunk, static_cast<size_t>(n));
      Unpack(r.buffer, pieces[r.piece]);
      continue;
    }
    close(r.fd);
    int status = 0;
    while (waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
    }
    running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace

std::vector<ReplayPool::Piece> ReplayPool::Run(size_t count, int workers, const Work& work) {
  std::vector<Piece> pieces(count);
  const size_t most = workers > 1 ? static_cast<size_t>(workers) : 1;
  std::vector<Running> running;
  size_t next = 0;
  while (next < count || !running.empty()) {
    while (next < count && running.size() < most && Start(next, work, running)) ++next;
    if (running.empty() && next < count) {
      // No process to be had: the piece runs here, the one place left.
      const size_t i = next++;
      work(i, [&](const Outcome& o) { pieces[i].outcomes.push_back(o); });
      pieces[i].isFinished = true;
      continue;
    }
    if (!running.empty()) Collect(running, pieces);
  }
  return pieces;
}

}  // namespace qm

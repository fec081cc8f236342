#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/signals.h"

namespace platform {
namespace {

std::vector<std::string> split_at_blanks(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    size_t start = text.find_first_not_of(" \t", i);
    if (start == std::string_view::npos) break;
    size_t end = text.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = text.size();
    words.emplace_back(text.substr(start, end - start));
    i = end;
  }
  return words;
}

bool path_writable(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return !S_ISDIR(st.st_mode) && ::access(path.c_str(), W_OK) == 0;
  std::string parent = std::filesystem::path(path).parent_path().string();
  return ::access(parent.empty() ? "." : parent.c_str(), W_OK) == 0;
}

// A print job piped into a command: the stream writes into a socket whose
// other end is the command's standard input. Writing with MSG_NOSIGNAL
// means a command that ends early makes writes fail instead of ending the
// program with SIGPIPE.
struct PrintJob {
  int socket;
  pid_t child;
  const WorkCheck* check;
};

// The check, run inside the stream's write: a stop it acts on ends the
// write here rather than passing through the C library, and the check after
// the write acts on it again.
void check_inside_write(const WorkCheck* check) {
  if (check == nullptr) return;
  try {
    (*check)();
  } catch (const HostSignal&) {
  }
}

// A slow command makes the writes wait for room in the socket, a few
// milliseconds at a time with the check between, so that the screen keeps
// up; after a stop signal the job takes no more bytes.
ssize_t job_write(void* cookie, const char* data, size_t size) {
  constexpr int kWaitMs = 10;
  auto* job = static_cast<PrintJob*>(cookie);
  size_t done = 0;
  while (done < size && !stop_requested()) {
    ssize_t n = ::send(job->socket, data + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (errno != EAGAIN && errno != EINTR) break;
    std::array<pollfd, 2> fds = {{{job->socket, POLLOUT, 0}, {signal_wake_fd(), POLLIN, 0}}};
    if (::poll(fds.data(), fds[1].fd >= 0 ? 2 : 1, kWaitMs) > 0 && fds[1].revents != 0) drain_signal_wake();
    check_inside_write(job->check);
  }
  if (done < size) return done > 0 ? static_cast<ssize_t>(done) : -1;
  return static_cast<ssize_t>(done);
}

// A run that is being stopped does not wait for its print job: the command
// is stopped too.
int job_close(void* cookie) {
  auto* job = static_cast<PrintJob*>(cookie);
  ::close(job->socket);
  if (stop_requested()) {
    ::kill(-job->child, SIGTERM);
    delete job;
    return EOF;
  }
  int status = 0;
  while (::waitpid(job->child, &status, 0) < 0 && errno == EINTR) {
  }
  delete job;
  // A command that did not take the whole job fails its close.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : EOF;
}

std::FILE* start_print_command(const std::vector<std::string>& words, const WorkCheck* check) {
  int sockets[2];
  int exec_report[2];  // closed by a successful exec; carries errno when it fails
  if (words.empty() || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return nullptr;
  if (::pipe2(exec_report, O_CLOEXEC) != 0) {
    ::close(sockets[0]);
    ::close(sockets[1]);
    return nullptr;
  }
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  pid_t child = ::fork();
  if (child == 0) {
    // The command reads the job on its standard input; its own output
    // would land on the full-screen display, so it goes nowhere. In a
    // process group of its own, the terminal's Ctrl-C reaches the program,
    // not the printer.
    ::setpgid(0, 0);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(sockets[1], 0);
    if (null >= 0) {
      ::dup2(null, 1);
      ::dup2(null, 2);
      if (null > 2) ::close(null);
    }
    ::execvp(argv[0], argv.data());
    int error = errno;
    ssize_t ignored = ::write(exec_report[1], &error, sizeof error);
    (void)ignored;
    ::_exit(127);
  }
  if (child > 0) ::setpgid(child, child);  // whichever of the two runs first
  ::close(sockets[1]);
  ::close(exec_report[1]);
  int error = 0;
  ssize_t reported = child < 0 ? -1 : 0;
  if (child >= 0) {
    while ((reported = ::read(exec_report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
  }
  ::close(exec_report[0]);
  if (reported != 0) {  // fork failed or the command could not be started
    ::close(sockets[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return nullptr;
  }
  auto* job = new PrintJob{sockets[0], child, check};
  cookie_io_functions_t io{nullptr, job_write, nullptr, job_close};
  std::FILE* stream = ::fopencookie(job, "w", io);
  if (!stream) job_close(job);
  return stream;
}

}  // namespace

Printer Printer::from_environment() {
  const char* target = std::getenv("QUORLIN_PRINTER");
  return Printer(target ? target : "");
}

uint8_t Printer::status() const {
  constexpr uint8_t kReady = kPrinterNotBusy | kPrinterSelected;
  if (target_.empty()) return kPrinterIoError;
  if (target_[0] == '|') return kReady;  // a command that cannot start fails the job's open
  return path_writable(target_) ? kReady : kPrinterIoError;
}

std::unique_ptr<OutputFile> Printer::open(Translation translation, const WorkCheck* check) const {
  if (target_.empty()) return nullptr;
  std::FILE* stream = nullptr;
  if (target_[0] == '|') {
    stream = start_print_command(split_at_blanks(std::string_view(target_).substr(1)), check);
  } else {
    int fd = ::open(target_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0 && !(stream = ::fdopen(fd, "ab"))) ::close(fd);
  }
  if (!stream) return nullptr;
  auto job = std::make_unique<OutputFile>(stream, translation);
  job->set_work_check(check);
  return job;
}

}  // namespace platform

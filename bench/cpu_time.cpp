// Runs a command and writes its whole-process CPU time and peak memory, as
// the kernel accounts them at its end (what /usr/bin/time reads, to the
// microsecond rather than the hundredth of a second):
//   cpu_time OUT COMMAND [ARG]...
// writes "USER_US SYSTEM_US PEAK_KB STATUS" to the file OUT; COMMAND keeps
// the standard streams. Exits with COMMAND's status (127 when it could not
// be started, 128 + the signal when one ended it).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

long microseconds(const timeval& time) { return time.tv_sec * 1000000L + time.tv_usec; }

int exit_status(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: cpu_time OUT COMMAND [ARG]...\n");
    return 2;
  }
  pid_t child = fork();
  if (child < 0) {
    std::perror("cpu_time: fork");
    return 2;
  }
  if (child == 0) {
    execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) < 0) {
    std::perror("cpu_time: wait4");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  std::fprintf(out, "%ld %ld %ld %d\n", microseconds(usage.ru_utime), microseconds(usage.ru_stime), usage.ru_maxrss,
               exit_status(status));
  std::fclose(out);
  return exit_status(status);
}

// peak_of FILE PROGRAM [ARGS...]: runs PROGRAM and writes its peak resident
// memory in kilobytes to FILE; the exit status is PROGRAM's.
// A process's peak counts the pages it inherited from the process that
// forked it, so a benchmark holding its data measures through this small
// program: what it forks holds almost nothing.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return 127;
  if (FILE* out = std::fopen(argv[1], "w")) {
    std::fprintf(out, "%ld\n", usage.ru_maxrss);
    std::fclose(out);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}

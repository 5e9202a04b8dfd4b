// kelvo_run_recorded <directory> <program> [args...]: runs the program and
// leaves its pid in <directory>/pid and, once it ended, its exit status in
// <directory>/status (the exit code, or 128 + the signal that killed it).
// tmux does not always reap a pane's program promptly, so the tests learn
// the status from here.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

void WriteAtomically(const std::string& path, const std::string& text) {
  std::string temporary = path + ".new";
  if (FILE* file = std::fopen(temporary.c_str(), "w")) {
    std::fputs(text.c_str(), file);
    std::fclose(file);
    std::rename(temporary.c_str(), path.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kelvo_run_recorded <directory> <program> [args...]\n");
    return 2;
  }
  std::string directory = argv[1];
  pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  WriteAtomically(directory + "/pid", std::to_string(pid));
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  int code = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  WriteAtomically(directory + "/status", std::to_string(code));
  return code;
}

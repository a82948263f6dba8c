/*
 * Starts a program as a child process, either with files and a pipe as its standard streams or on
 * a pseudo-terminal, and gathers what it writes. Both routes prepare the argument array before
 * forking, read output until it ends, and then wait for the child to learn its status. A run that
 * could not be set up comes back with status -1 and no output.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace lf::test {

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                       const std::vector<std::string>& env) {
  ProgramRun run;
  std::FILE* in = std::tmpfile();
  if (!in) return run;
  std::fwrite(input.data(), 1, input.size(), in);
  std::fflush(in);
  // The child shares this file's offset, so it has to be back at 0 for the program to see its
  // input from the first byte.
  std::rewind(in);
  // Standard error goes to a file, so that a program writing much to both
  // never blocks on the one not being read.
  std::FILE* err = std::tmpfile();
  if (!err) {
    std::fclose(in);
    return run;
  }
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) {
    std::fclose(in);
    std::fclose(err);
    return run;
  }
  std::vector<std::string> argv_text{program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into argv_text, which must not change from here until the exec.
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(::fileno(in), 0);
    ::dup2(pipe_fds[1], 1);
    ::dup2(::fileno(err), 2);
    ::close(pipe_fds[0]);
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  // The parent has just closed its own write end; with that open, the read below would not see the
  // end of the output.
  char buf[4096];
  ssize_t n;
  while ((n = ::read(pipe_fds[0], buf, sizeof buf)) > 0) run.out.append(buf, static_cast<std::size_t>(n));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::fclose(in);
  // The child's writes moved the shared offset to the end of the file, so go back before reading.
  std::rewind(err);
  while (std::size_t got = std::fread(buf, 1, sizeof buf, err)) run.err.append(buf, got);
  std::fclose(err);
  // A program that could not be executed shows up as 127, one ended by a signal as -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

ProgramRun run_on_terminal(const std::string& program, const std::vector<std::string>& args, const std::string& keys,
                           const std::vector<std::string>& env, int delay_ms) {
  ProgramRun run;
  std::vector<std::string> argv_text{program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  int master = -1;
  // The terminal becomes the child's standard error as well, so error text arrives in `out` and
  // `err` stays empty.
  pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return run;
  if (pid == 0) {
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  // Reads until nothing has come for `ms` milliseconds. True means the program is quiet but the
  // terminal is still open; false means end of output or a failed read.
  auto collect = [&](int ms) {
    pollfd p{master, POLLIN, 0};
    char buf[4096];
    while (::poll(&p, 1, ms) > 0) {
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) return false;
      run.out.append(buf, static_cast<std::size_t>(n));
    }
    return true;
  };
  bool open = collect(delay_ms);
  std::size_t start = 0;
  // The keys "a|bc" are written as "a", a pause, then "bc". An empty group adds just a pause.
  while (open && start <= keys.size() && !keys.empty()) {
    std::size_t bar = keys.find('|', start);
    std::string group = keys.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (::write(master, group.data(), group.size()) < 0) break;
    open = collect(delay_ms);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  // Output ends when the program exits; one that still waits after five
  // quiet seconds is stopped (and reported as not exiting normally).
  if (open && collect(5000)) ::kill(pid, SIGKILL);
  ::close(master);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace lf::test

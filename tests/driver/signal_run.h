// Runs the built program and sends it a signal at one exact moment: when it
// first writes to a file that it opened under a name containing a given
// text, or when it renames a file to such a name, as a Ctrl-C or a kill
// arriving just then would.  The program is traced (ptrace) up to that
// moment, then let go with the signal pending.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace orvek::testing {

// The moment the signal is sent.
enum class SignalMoment {
  FirstWrite,  // the first write to the file opened under the name
  Rename,      // the rename of a file to the name, as it begins
};

struct SignalledRun {
  bool signalSent = false;  // the moment came and the signal was sent
  int waitStatus = 0;       // as waitpid gives it
  std::string problem;      // what went wrong with the tracing, if anything
};

// The NUL-terminated text at `address` in the traced process.
inline std::string tracedText(pid_t pid, std::uint64_t address) {
  std::string text;
  for (std::size_t offset = 0; offset < 4096; offset += sizeof(long)) {
    errno = 0;
    const long word = ::ptrace(PTRACE_PEEKDATA, pid, address + offset, nullptr);
    if (errno != 0) break;
    char bytes[sizeof(long)];
    std::memcpy(bytes, &word, sizeof word);
    for (const char c : bytes) {
      if (c == '\0') return text;
      text += c;
    }
  }
  return text;
}

// The program is `executable` (the built orvek unless named), started with
// `arguments`.
inline SignalledRun runAndSignalAt(const std::filesystem::path& folder,
                                   const std::string& consoleInput, const std::string& nameText,
                                   int signal, SignalMoment moment = SignalMoment::FirstWrite,
                                   const std::vector<std::string>& arguments = {},
                                   const std::string& executable = ORVEK_EXECUTABLE) {
  std::vector<char*> argv = {const_cast<char*>("orvek")};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  SignalledRun run;
  int input[2];
  if (::pipe2(input, O_CLOEXEC) != 0) {
    run.problem = "pipe failed";
    return run;
  }
  // The console input is short: it fits into the pipe before the start.
  if (::write(input[1], consoleInput.data(), consoleInput.size()) !=
      static_cast<ssize_t>(consoleInput.size())) {
    run.problem = "console input not written";
  }
  ::close(input[1]);
  const pid_t child = ::fork();
  if (child == 0) {
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    ::dup2(input[0], 0);
    ::dup2(nowhere, 1);
    ::dup2(nowhere, 2);
    ::execv(executable.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(input[0]);
  if (child < 0) {
    run.problem = "fork failed";
    return run;
  }
  int status = 0;
  ::waitpid(child, &status, 0);  // stopped after the exec
  ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);

  long watched = -1;         // the descriptor of the file opened under nameText
  bool openingWatched = false;
  int passOn = 0;            // a signal of the program's own, handed on
  while (true) {
    ::ptrace(PTRACE_SYSCALL, child, nullptr, passOn);
    passOn = 0;
    if (::waitpid(child, &status, 0) != child) {
      run.problem = "waitpid failed";
      return run;
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;  // the moment never came
    if (!WIFSTOPPED(status)) continue;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      passOn = WSTOPSIG(status);
      continue;
    }
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0) {
      run.problem = "PTRACE_GET_SYSCALL_INFO failed";
      break;
    }
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
      const std::uint64_t call = info.entry.nr;
      if (call == SYS_openat) {
        openingWatched = tracedText(child, info.entry.args[1]).find(nameText) != std::string::npos;
#ifdef SYS_open
      } else if (call == SYS_open) {
        openingWatched = tracedText(child, info.entry.args[0]).find(nameText) != std::string::npos;
#endif
      }
      const bool writesWatched = moment == SignalMoment::FirstWrite && call == SYS_write &&
                                 watched >= 0 && static_cast<long>(info.entry.args[0]) == watched;
      std::string renamedTo;
      if (moment == SignalMoment::Rename) {
        if (call == SYS_renameat || call == SYS_renameat2) {
          renamedTo = tracedText(child, info.entry.args[3]);
#ifdef SYS_rename
        } else if (call == SYS_rename) {
          renamedTo = tracedText(child, info.entry.args[1]);
#endif
        }
      }
      if (writesWatched || renamedTo.find(nameText) != std::string::npos) {
        ::kill(child, signal);
        ::ptrace(PTRACE_DETACH, child, nullptr, nullptr);
        run.signalSent = true;
        ::waitpid(child, &status, 0);
        break;
      }
    } else if (info.op == PTRACE_SYSCALL_INFO_EXIT && openingWatched) {
      if (!info.exit.is_error) watched = static_cast<long>(info.exit.rval);
      openingWatched = false;
    }
  }
  run.waitStatus = status;
  if (!run.signalSent && (!WIFEXITED(status) && !WIFSIGNALED(status))) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  return run;
}

}  // namespace orvek::testing

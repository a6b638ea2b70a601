// Names of files that exist only while the run writes them.  A run stopped
// by SIGINT, SIGTERM or SIGHUP removes every name held here before it ends
// with the signal; the handlers are installed when the first name is held
// (a signal that was ignored stays ignored).  Names are held by their full
// path (RunFolder::fullPath), so that the handler finds them whatever folder
// the run or a batch's route writes in.
// hold() returns the name's place, or -1 with errno set when the name is too
// long (ENAMETOOLONG) or too many names are held at once (EMFILE).
#pragma once

#include <signal.h>

#include <string>

namespace orvek {

// The signals that stop a run: Ctrl-C, a kill, the terminal going away.
inline constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

namespace temporary_names {
int hold(const std::string& name);
void release(int slot);
}  // namespace temporary_names

// SIGINT, SIGTERM and SIGHUP held off for this thread while it lives: one
// that comes meanwhile takes effect when it ends.  For steps that must not
// be cut in two, such as renaming two files that belong together.
class StopSignalsHeld {
 public:
  StopSignalsHeld();
  ~StopSignalsHeld();
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace orvek

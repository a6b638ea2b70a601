#include "text/temporary_names.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace orvek {

namespace temporary_names {

namespace {

constexpr int SLOTS = 16;
constexpr std::size_t NAME_BYTES = 4096;

// Written only outside the handler, read by it: a slot's name is complete
// before its flag is set, and its flag is cleared before the name changes.
char heldNames[SLOTS][NAME_BYTES];
std::atomic<bool> isHeld[SLOTS];
static_assert(std::atomic<bool>::is_always_lock_free);

constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeHeldNamesAndStop(int signal) {
  for (int slot = 0; slot < SLOTS; ++slot) {
    if (isHeld[slot].load()) ::unlink(heldNames[slot]);
  }
  // The action is the default again (SA_RESETHAND): the signal, blocked
  // while this runs, ends the program as soon as the handler returns.
  ::raise(signal);
}

void installHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = removeHeldNamesAndStop;
  sigemptyset(&action.sa_mask);
  for (const int signal : STOP_SIGNALS) sigaddset(&action.sa_mask, signal);
  action.sa_flags = SA_RESETHAND;
  for (const int signal : STOP_SIGNALS) {
    struct sigaction previous {};
    if (::sigaction(signal, &action, &previous) == 0 && previous.sa_handler == SIG_IGN) {
      ::sigaction(signal, &previous, nullptr);  // left ignored, as the caller wants
    }
  }
}

}  // namespace

int hold(const std::string& name) {
  if (name.size() >= NAME_BYTES) {
    errno = ENAMETOOLONG;
    return -1;
  }
  installHandlers();
  for (int slot = 0; slot < SLOTS; ++slot) {
    if (isHeld[slot].load()) continue;
    std::memcpy(heldNames[slot], name.c_str(), name.size() + 1);
    isHeld[slot].store(true);
    return slot;
  }
  errno = EMFILE;
  return -1;
}

void release(int slot) {
  if (slot >= 0 && slot < SLOTS) isHeld[slot].store(false);
}

}  // namespace temporary_names

StopSignalsHeld::StopSignalsHeld() {
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signal : temporary_names::STOP_SIGNALS) sigaddset(&stops, signal);
  ::pthread_sigmask(SIG_BLOCK, &stops, &previous_);
}

StopSignalsHeld::~StopSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace orvek

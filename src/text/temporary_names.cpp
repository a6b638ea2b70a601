#include "text/temporary_names.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

namespace orvek {

namespace temporary_names {

namespace {

// Enough for every file a batch of many workers holds at once.
constexpr int SLOTS = 256;
constexpr std::size_t NAME_BYTES = 4096;

// A slot is free, being filled by the thread that claimed it, or held.  Its
// name is complete before it is marked held and is not changed before it is
// free again, so that the handler, which only reads held slots, never sees
// half a name; threads claim slots with one atomic exchange each.
enum SlotState : int { FREE = 0, FILLING = 1, HELD = 2 };
char heldNames[SLOTS][NAME_BYTES];
std::atomic<int> slotState[SLOTS];
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void removeHeldNamesAndStop(int signal) {
  for (int slot = 0; slot < SLOTS; ++slot) {
    if (slotState[slot].load() == HELD) ::unlink(heldNames[slot]);
  }
  // The action is the default again (SA_RESETHAND): the signal, blocked
  // while this runs, ends the program as soon as the handler returns.
  ::raise(signal);
}

void installHandlers() {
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
  static std::once_flag handlersInstalled;
  std::call_once(handlersInstalled, installHandlers);
  for (int slot = 0; slot < SLOTS; ++slot) {
    int expected = FREE;
    if (!slotState[slot].compare_exchange_strong(expected, FILLING)) continue;
    std::memcpy(heldNames[slot], name.c_str(), name.size() + 1);
    slotState[slot].store(HELD);
    return slot;
  }
  errno = EMFILE;
  return -1;
}

void release(int slot) {
  if (slot >= 0 && slot < SLOTS) slotState[slot].store(FREE);
}

}  // namespace temporary_names

StopSignalsHeld::StopSignalsHeld() {
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signal : STOP_SIGNALS) sigaddset(&stops, signal);
  ::pthread_sigmask(SIG_BLOCK, &stops, &previous_);
}

StopSignalsHeld::~StopSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace orvek

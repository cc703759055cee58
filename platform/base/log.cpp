/*
 * Sends each log line to standard error, subject to a minimum level, and then to the registered
 * hooks. The logging calls all end in deliver(), which copies the hook list under the lock and
 * calls the hooks after releasing it. A per-thread counter keeps a hook's own log lines from
 * reaching the hooks again. Errors and exceptions also carry a trace, made of the caller's context
 * followed by a demangled call stack.
 */
#include "platform/base/log.h"

#include <cxxabi.h>
#ifndef __EMSCRIPTEN__
#include <execinfo.h>
#endif

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace plat {
namespace {

// The function is shared so that a hook removed during a delivery stays alive until that delivery
// has finished with it.
struct HookEntry {
  int id;
  std::shared_ptr<LogHook> fn;
};

// The mutex guards hooks and nextId. The console level is atomic because deliver() reads it
// without the lock.
struct LogState {
  std::mutex mutex;
  std::vector<HookEntry> hooks;
  int nextId = 1;
  std::atomic<int> consoleLevel{static_cast<int>(LogKind::Info)};
};

LogState& state() {
  static LogState s;
  return s;
}

// Above zero while this thread is running hooks; other threads still deliver theirs.
thread_local int delivering = 0;

// __cxa_demangle allocates its result with malloc, hence the free. A name it cannot read is
// returned unchanged.
std::string demangle(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// backtrace_symbols gives "module(mangled+0x12) [0xaddr]"; show the function readable.
std::string prettyFrame(const char* raw) {
  std::string s(raw);
  auto open = s.find('(');
  auto plus = s.find('+', open == std::string::npos ? 0 : open);
  // "game(_Z3runv+0x12) [0x40]" becomes "run()  [game]". A frame with no symbol, as in
  // "game(+0x12)", has nothing between the bracket and the plus and is shown raw.
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return s;
  std::string mangled = s.substr(open + 1, plus - open - 1);
  return demangle(mangled.c_str()) + "  [" + s.substr(0, open) + "]";
}

void deliver(LogKind kind, const std::string& msg, const std::string& trace) {
  auto& st = state();
  if (static_cast<int>(kind) >= st.consoleLevel.load()) {
    // Every kind to standard error: standard output belongs to what a program was asked
    // for (a script's dump, a tool's summary), which a log line must not break into.
    std::FILE* out = stderr;
    std::fprintf(out, "[%s] %s\n", logKindName(kind), msg.c_str());
    if (kind >= LogKind::Error && !trace.empty()) std::fprintf(out, "%s\n", trace.c_str());
    std::fflush(out);
  }
  // A line logged from inside a hook has reached the console by now, but goes to no hook at all.
  if (delivering > 0) return;
  std::vector<std::shared_ptr<LogHook>> hooks;
  {
    // Hooks run from this copy, so they may add or remove hooks without a deadlock. One removed
    // after the copy is made can still get this line.
    std::lock_guard lock(st.mutex);
    for (auto& h : st.hooks) hooks.push_back(h.fn);
  }
  ++delivering;
  for (auto& h : hooks) {
    // An exception must not leave the loop: the other hooks would miss the line, and delivering
    // would stay raised and silence hooks on this thread for good.
    try {
      (*h)(kind, msg, trace);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "[error] log hook threw: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "[error] log hook threw\n");
    }
  }
  --delivering;
}

std::string joinTrace(const std::string& context, const std::string& stack) {
  if (context.empty()) return stack;
  if (stack.empty()) return context;
  return context + "\n" + stack;
}

}  // namespace

const char* logKindName(LogKind kind) {
  switch (kind) {
    case LogKind::Info: return "info";
    case LogKind::Warning: return "warning";
    case LogKind::Error: return "error";
    case LogKind::Exception: return "exception";
  }
  return "?";
}

void Log::info(std::string msg) { deliver(LogKind::Info, msg, {}); }
void Log::warn(std::string msg) { deliver(LogKind::Warning, msg, {}); }

void Log::error(std::string msg, std::string context) {
  // Skips two frames, backtrace() and this function, so that the trace starts at the caller.
  deliver(LogKind::Error, msg, joinTrace(context, backtrace(2)));
}

void Log::exception(const std::exception& e, std::string context) {
  // typeid on a reference to a polymorphic class gives the type actually thrown, not
  // std::exception.
  std::string msg = demangle(typeid(e).name()) + ": " + e.what();
  deliver(LogKind::Exception, msg, joinTrace(context, backtrace(2)));
}

int Log::addHook(LogHook hook) {
  auto& st = state();
  std::lock_guard lock(st.mutex);
  // Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove a
  // newer hook.
  int id = st.nextId++;
  st.hooks.push_back({id, std::make_shared<LogHook>(std::move(hook))});
  return id;
}

void Log::removeHook(int id) {
  auto& st = state();
  std::lock_guard lock(st.mutex);
  std::erase_if(st.hooks, [id](const HookEntry& h) { return h.id == id; });
}

void Log::setConsoleLevel(LogKind minimum) { state().consoleLevel = static_cast<int>(minimum); }

std::string Log::backtrace(int skip) {
#ifdef __EMSCRIPTEN__
  // The browser's console shows the stack of a failure; the wasm has no symbol table to read.
  (void)skip;
  return {};
#else
  void* frames[48];
  // Stacks deeper than 48 frames lose their outermost callers.
  int n = ::backtrace(frames, 48);
  // The strings and their pointer array are one malloc block, so a single free releases them all.
  std::unique_ptr<char*, void (*)(void*)> syms(backtrace_symbols(frames, n), std::free);
  if (!syms) return {};
  std::string out;
  for (int i = skip; i < n; ++i) {
    out += "  at ";
    out += prettyFrame(syms.get()[i]);
    out += '\n';
  }
  // Drops the last line break so that joinTrace() and the console add their own.
  if (!out.empty()) out.pop_back();
  return out;
#endif
}

}  // namespace plat

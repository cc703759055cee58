#pragma once
// Log lines with a kind and a context; hooks let the game show errors on screen.

#include <exception>
#include <functional>
#include <string>

namespace plat {

enum class LogKind { Info, Warning, Error, Exception };

const char* logKindName(LogKind kind);

// (kind, message, trace): trace holds the context and, for errors and exceptions, a backtrace.
using LogHook = std::function<void(LogKind, const std::string& msg, const std::string& trace)>;

struct Log {
  static void info(std::string msg);
  static void warn(std::string msg);
  static void error(std::string msg, std::string context = {});
  static void exception(const std::exception& e, std::string context = {});

  // Hooks run on the logging thread, outside the log's lock; a hook that logs again
  // is not called for its own line (no recursion).
  static int addHook(LogHook hook);
  static void removeHook(int id);

  // Lines of this kind and above are echoed to standard error (errors and exceptions with
  // their trace). Default Info. Hooks get every line.
  static void setConsoleLevel(LogKind minimum);

  // Demangled call stack of the caller, one frame per line, skipping `skip` frames.
  static std::string backtrace(int skip = 1);
};

}  // namespace plat

#pragma once
// Application-level services: frame rate, multi-touch, quitting, opening links, version.

#include <filesystem>
#include <functional>
#include <string>

namespace plat {

class AppServices {
 public:
  // Frames per second the loop aims for; 0 or less means as fast as possible. Default 60.
  static void setTargetFrameRate(int fps);
  static int targetFrameRate();
  static double frameInterval();  // seconds per frame, 0 when unlimited

  // With multi-touch off only the first finger down is reported. Default off.
  static void setMultiTouch(bool on);
  static bool multiTouch();

  // The frame loop ends once a quit is requested (also set by the window's close button).
  static void quit();
  static bool quitRequested();
  static void clearQuit();
  // Asked on the main thread at every quit request; false holds the quit (the game asks the
  // player first, and that question ends in quitNow or in nothing). Empty: quits at once.
  static void setQuitGuard(std::function<bool()> guard);
  // Quits past the guard.
  static void quitNow();
  // SIGTERM, SIGINT and SIGHUP end the run as a quit does (past the guard: nobody is there to
  // answer it), for runs without a window, whose signals SDL does not turn into a close. The
  // headless driver stops its frames at the next one, and the game saves on its way out.
  static void quitOnSignals();
  // The signal that asked to quit, or 0.
  static int quitSignal();

  // Hands `url` to the desktop's opener (xdg-open) as one argument, without a shell.
  // Only "scheme:rest" text without spaces or control characters is accepted. Returns
  // whether the opener started; failures are logged as warnings.
  static bool openUrl(const std::string& url);
  static void setUrlOpener(std::string program);  // tests point this at a script

  static std::string versionText();  // the project version, e.g. "0.1.0"
  static std::filesystem::path dataDir();
};

}  // namespace plat

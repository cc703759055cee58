// hourfall: boots the game's one scene, then runs the window, or a headless script.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <tuple>

#include "app/game/boot.h"
#include "text_check.h"
#include "command_line.h"
#include "core/language.h"
#include "core/random.h"
#include "core/script.h"
#include "core/widgets.h"
#include "data/check.h"
#include "platform/ads/desktop_ads.h"
#include "platform/ads/scripted_ads.h"
#include "platform/app/app.h"
#include "platform/base/app_services.h"
#include "platform/app/driver.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/page.h"
#include "platform/base/resources.h"
#include "platform/device/window.h"
#include "save/store.h"

namespace {

// --resources folders as absolute paths: files under a root are read by their full path, and a
// relative one would otherwise be looked up under the roots a second time.
std::vector<std::string> 资源根(const 命令行& c) {
  std::vector<std::string> roots;
  for (const auto& r : c.resources) {
    std::error_code ec;
    auto abs = std::filesystem::absolute(plat::Resources::utf8Path(r), ec);
    roots.push_back(ec ? r : plat::Resources::pathUtf8(abs));
  }
  for (const auto& r : plat::Resources::besideExecutable("hourfall")) roots.push_back(plat::Resources::pathUtf8(r));
  return roots;
}

int 跑脚本(const 命令行& c, plat::Driver& driver) {
  std::ifstream in(c.script);
  if (!in) {
    std::cerr << "hourfall: cannot read the script \"" << c.script << "\"\n";
    return 2;
  }
  脚本解释器 interp(driver, std::cout);
  // Saves reach the disk on a thread of their own; a script that looks at what a save did
  // (the strip of a failed one, say) waits for it first, so it sees the same on every run.
  interp.添加命令("await-saves", "await-saves  wait until every save asked for so far is on disk or has failed",
                  [&driver](const std::string&) {
                    // A request made while the writer was busy goes out on a later frame: play
                    // frames until none is left (a bounded number: a save takes one or two).
                    auto& s = 存档::单例();
                    for (int i = 0; i < 600 && s.有待写(); ++i) {
                      s.等待写完();
                      driver.frames(1);
                    }
                    s.等待写完();
                  });
  int failed = interp.运行(in, c.script);
  return failed == 0 ? 0 : 1;
}

int 游玩(const 命令行& c);

// 128 + the signal that stopped the run (said on standard error), or `status`.
int 停止状态(int status) {
  const int sig = plat::AppServices::quitSignal();
  if (!sig) return status;
  std::cerr << "hourfall: stopped by signal " << sig << "; saving and exiting\n";
  return 128 + sig;
}

int 运行(const 命令行& c) {
  int status = 游玩(c);
  结束游戏();
  if (c.checkTexts && 报告文字问题(std::cerr) > 0 && status == 0) status = 1;
  return status;
}

// One game per data folder: a second one would write over the first one's saves.
bool 占住数据目录(const 命令行& c) {
  if (!c.dataDir.empty()) plat::Files::setDataDir(plat::Resources::utf8Path(c.dataDir));
  const auto r = plat::Files::lockDataDir();
  if (r) return true;
  const std::string 目录 = plat::Resources::pathUtf8(plat::Files::dataDir());
  std::cerr << "hourfall: another hourfall is using the data folder " << 目录 << " (" << r.error
            << "); this one exits without touching it\n";
  if (!c.headless)
    plat::Window::showMessage("hourfall", "游戏已经开着了。\n\n另一个 hourfall 正在使用存档文件夹：\n" + 目录 +
                                              "\n\n请回到已经打开的那个游戏窗口。");
  return false;
}

int 游玩(const 命令行& c) {
  if (!占住数据目录(c)) return 3;
  plat::App::Options o;
  o.headless = c.headless;
  std::tie(o.width, o.height) = c.像素尺寸();
  o.resourceRoots = 资源根(c);
  if (!c.resourceTrace.empty()) plat::Resources::traceTo(plat::Resources::utf8Path(c.resourceTrace));
  o.dataDir = c.dataDir;
  o.renderEveryHeadlessFrame = false;  // scripts and screenshots ask for the frames they look at
  if (c.seed) 随机源::全局().设种子(*c.seed);
  plat::App::instance().init(o);
  启动语言(c.language);
  if (c.checkTexts) 开始检查文字();
  const bool driven = !c.script.empty() || c.frames || !c.screenshot.empty();
  // A player in a window watches the stand-in video; scripts and headless runs steer the
  // double with `advert reward|close-early|unready`.
  if (!driven && !c.headless) plat::AdService::install(std::make_unique<plat::DesktopAdService>());
  if (auto* double_ = dynamic_cast<plat::ScriptedAdService*>(&plat::AdService::instance()))
    脚本解释器::设广告结果处理([double_](const std::string& w) { double_->setNext(w); });
  游戏信息::命令行显示帧率 = c.showFps;
  启动游戏();
  // The page around the browser build runs scripts through this (hourfall.runScript); the
  // frames it asks for run inside that call, between two frames of the page's own loop.
  plat::page::setScriptRunner([](const std::string& text, int& status) {
    plat::Driver driver;
    std::istringstream in(text);
    std::ostringstream out;
    脚本解释器 interp(driver, out);
    status = interp.运行(in, "page");
    return out.str();
  });

  // A signal ends the run, and 运行 saves on the way out. Installed after the window's library
  // started, which would otherwise turn SIGTERM into a close of the window: a system logging
  // out does not answer the question a failed save puts before closing.
  plat::AppServices::quitOnSignals();
  if (!driven && !c.headless) {
    plat::App::instance().run();
    return 停止状态(0);
  }
  plat::Driver driver;
  if (!c.script.empty())
    if (int status = 跑脚本(c, driver); status != 0) return plat::AppServices::quitSignal() ? 128 + plat::AppServices::quitSignal() : status;
  // Half a second before an unscripted screenshot: the frame-rate label has measured by then.
  const int frames = c.frames.value_or(!c.script.empty() ? 0 : c.screenshot.empty() ? 1 : 30);
  driver.frames(frames);
  if (plat::AppServices::quitSignal()) return 停止状态(0);
  if (!c.screenshot.empty()) {
    std::filesystem::path png(c.screenshot);
    if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path());
    driver.screenshot(png);
  }
  if (!c.headless && !c.frames) plat::App::instance().run();
  return 停止状态(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 0) plat::Resources::setProgramName(argv[0]);
  命令行 c;
  try {
    c = 命令行::解析(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::cerr << "hourfall: " << e.what() << "\n";
    return 2;
  }
  // A mistyped folder would otherwise be skipped without a word, and the run would quietly use
  // the game's own files instead of the ones asked for.
  for (const auto& r : c.resources) {
    std::error_code ec;
    if (!std::filesystem::is_directory(plat::Resources::utf8Path(r), ec)) {
      std::cerr << "hourfall: --resources: \"" << r << "\" is not a folder\n";
      return 2;
    }
  }
  if (c.help) {
    std::cout << 命令行::用法();
    return 0;
  }
  if (c.version) {
    std::cout << "hourfall " << plat::AppServices::versionText() << "\n";
    return 0;
  }
  if (c.checkData) {
    std::vector<std::filesystem::path> roots;
    for (const auto& r : 资源根(c)) roots.push_back(plat::Resources::utf8Path(r));
    plat::Resources::setRoots(roots);
    return 检查数据(std::cout);
  }
  try {
    int status = 运行(c);
    plat::App::instance().shutdown();
    return status;
  } catch (const plat::GraphicsError& e) {
    // No window could be opened: say so once, without a stack trace.
    std::cerr << "hourfall: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    plat::Log::exception(e, "hourfall");
    std::cerr << "hourfall: " << e.what() << "\n";
    return 1;
  }
}

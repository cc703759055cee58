#pragma once
// The line-based script the headless game runs (hourfall --script FILE) and that screen tests
// reuse. One command per line; blank lines and lines starting with '#' are skipped:
//
//   press NAME                    press the topmost active button NAME (fails when covered or disabled)
//   frames N                      run N frames
//   seconds S                     run frames for S seconds of game time
//   type TEXT                     type TEXT into the selected input field
//   expect text NAME TEXT         the text shown by NAME is exactly TEXT (rest of the line)
//   expect enabled NAME true|false
//   expect exists NAME true|false
//   dump                          print the active scene tree with texts
//   screenshot FILE               write the canvas as PNG
//   advert ok|fail|close          outcome of the next rewarded advert
//   seed N                        reseed the game's random source
//
// NAME is a node name, or a path "a/b/c" from the scene root. Layers above core add their own
// commands with 添加命令. The first failing line stops the script; 运行 returns its number.

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/driver.h"

// A failed expectation or a command that could not be carried out.
struct 脚本失败 : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class 脚本解释器 {
 public:
  // The rest of the line after the command word (leading spaces removed).
  using 命令 = std::function<void(const std::string& 参数)>;

  explicit 脚本解释器(plat::Driver& 驱动, std::ostream& 输出);

  // Adds or replaces a command; 用法 is its line for the help text.
  void 添加命令(const std::string& 名, const std::string& 用法, 命令 做法);

  // Runs the script; 0 when every line passed, else the number of the first failing line
  // (its error is written to 输出 as "来源:行: 错误").
  int 运行(std::istream& 输入, const std::string& 来源);
  // One line; throws 脚本失败.
  void 执行(const std::string& 行);

  // Help text of the built-in commands and those added.
  std::string 帮助() const;
  static std::string 内置帮助();

  // The advert outcome `advert` sets; the layer with the advert wrapper reads it through this.
  static void 设广告结果处理(std::function<void(const std::string&)> 处理);

 private:
  void 期望(const std::string& 参数);
  void 输出树(const plat::Node& n, int depth);

  plat::Driver& 驱动_;
  std::ostream& 输出_;
  struct 条目 {
    std::string 用法;
    命令 做法;
  };
  std::map<std::string, 条目> 命令_;
};

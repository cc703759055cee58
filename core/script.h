#pragma once
// The line-based script the game runs headless (hourfall --headless --script FILE) and that
// screen tests reuse. One command per line; blank lines and lines starting with '#' are
// skipped. 内置帮助() is the reference of every command; --help prints it.
//
// A SELECTOR is a node name ("确定") or a path of names ("按钮行/确定", "/画布/弹层/弹条"): a
// node matches when its name and the names of its nearest ancestors read the path; a leading
// '/' ties the first name to a root of the scene. A selector with spaces is written in double
// quotes. "#TAG" matches the nodes carrying that tag instead ("#单位0": a battle's enemies).
// Only active, live nodes match. Matches are searched panel by panel, the topmost
// (drawn last) first, and in tree order within a panel; nodes under no panel come last.
//
// The first failing line stops the script; 运行 returns its number and writes
// "FILE:LINE: what failed" to the output. Layers above core add commands with 添加命令.

#include <functional>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/driver.h"
#include "platform/device/input.h"
#include "platform/scene/node.h"


// A failed expectation or a command that could not be carried out.
struct 脚本失败 : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class 脚本解释器 {
 public:
  // The rest of the line after the command word (surrounding spaces removed).
  using 命令 = std::function<void(const std::string& 参数)>;
  // What the advert stand-in should do next: "reward", "close-early" or "unready".
  using 广告结果处理 = std::function<void(const std::string& 结果)>;

  explicit 脚本解释器(plat::Driver& 驱动, std::ostream& 输出);

  // Adds or replaces a command; 用法 is its line for the help text ("word ARGS   what it does").
  void 添加命令(const std::string& 名, const std::string& 用法, 命令 做法);

  // Runs the script; 0 when every line passed, else the number of the first failing line.
  int 运行(std::istream& 输入, const std::string& 来源);
  // One line; throws 脚本失败.
  void 执行(const std::string& 行);

  // The help of the built-in commands and of those added.
  std::string 帮助() const;
  static std::string 内置帮助();

  // The advert wrapper takes `advert` over with this; until then the command changes nothing.
  static void 设广告结果处理(广告结果处理 处理);

  // Active matches of a selector in search order (see above). Throws 脚本失败 for an empty or
  // malformed selector.
  static std::vector<plat::Node*> 匹配(const std::string& 选择器);
  // The first active match carrying a T, or nullptr.
  template <class T>
  static T* 查找(const std::string& 选择器) {
    for (plat::Node* n : 匹配(选择器))
      if (auto* c = n->template get<T>()) return c;
    return nullptr;
  }
  // SDL key names ("Return", "Escape", "a", "F1", "Left Shift", ...), case ignored; throws
  // 脚本失败 for a name it does not know.
  static plat::KeyCode 键码(const std::string& 名);

 private:
  void 注册内置命令();
  void 按(const std::string& 参数);
  void 走帧(const std::string& 参数);
  void 输入文字(const std::string& 参数);
  void 期望文字(const std::string& 参数, bool 按显示 = false);
  void 期望可按(const std::string& 参数);
  void 期望存在(const std::string& 参数);
  void 输出树(const std::string& 参数);
  void 指针(const std::string& 参数);
  void 按键(const std::string& 参数);
  void 输出节点(const plat::Node& n, int depth);

  plat::Driver& 驱动_;
  std::ostream& 输出_;
  struct 条目 {
    std::string 名;
    std::string 用法;
    命令 做法;
    bool 内置 = false;
  };
  std::vector<条目> 命令_;  // in the order they were added, for the help text
};

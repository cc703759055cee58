#pragma once
// 存档状况: what the player must know about the save file, kept where the screens can read it
// and the store can set it. A save that fails leaves a lasting notice until one succeeds; a
// start-up that found a damaged file leaves a report for the front page, and until the player
// has seen it the store writes nothing over what it could not read.

#include <functional>
#include <string>

#include "core/events.h"
#include "core/plain_singleton.h"

class 存档状况 : public 普通单例<存档状况> {
 public:
  // Fired whenever anything below changes; the notice and the front page read it again.
  static constexpr 类型事件<> 已变{"存档状况已变"};

  // ---- Writing ----
  bool 写入失败 = false;
  std::string 失败原因;  // plain words: 存储空间已满, 存档文件夹不能写入, …
  int 连续失败次数 = 0;
  // A change asked to be saved that has not reached the disk yet.
  bool 有未保存进度 = false;

  void 记下请求();
  void 记下写入失败(const std::string& 系统错误);
  void 记下写入成功();

  // ---- Loading ----
  // What start-up found and what it did about it, for the front page; empty when all was well.
  std::string 读档报告;
  bool 读档报告待确认 = false;
  // Set by the store: releases the saves it held while the report was unseen.
  std::function<void()> 报告已读;

  void 记下读档报告(std::string 报告);
  void 确认读档报告();

  // The system's reason for a failed write ("No space left on device") in the player's words.
  static std::string 白话(const std::string& 系统错误);
  // The notice the top of the screen shows while saving fails.
  std::string 失败提示() const;

  void 重置();

 private:
  void 通知();
};

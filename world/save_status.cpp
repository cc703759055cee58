/*
 * Keeps write failures and the load report as two separate states, and fires 已变 when what the
 * screens show of them may have changed.
 */
#include "world/save_status.h"
#include "core/format.h"

#include <array>
#include <utility>

void 存档状况::通知() { 已变.触发(); }

void 存档状况::记下请求() { 有未保存进度 = true; }

void 存档状况::记下写入失败(const std::string& 系统错误) {
  const bool 新 = !写入失败;
  写入失败 = true;
  有未保存进度 = true;
  ++连续失败次数;
  std::string 原因 = 白话(系统错误);
  // Compares the translated reason: "No space left" followed by "quota" gives the same text, so
  // only the count rises and no event fires.
  if (新 || 原因 != 失败原因) {
    失败原因 = std::move(原因);
    通知();
  }
}

void 存档状况::记下写入成功() {
  有未保存进度 = false;
  连续失败次数 = 0;
  // An ordinary save with no failure before it ends here, without an event.
  if (!写入失败) return;
  写入失败 = false;
  失败原因.clear();
  通知();
}

void 存档状况::记下读档报告(std::string 报告) {
  读档报告 = std::move(报告);
  读档报告待确认 = !读档报告.empty();
  通知();
}

void 存档状况::确认读档报告() {
  if (!读档报告待确认) return;
  // Cleared before the hook runs, so code called from it already sees the report as confirmed.
  读档报告待确认 = false;
  if (报告已读) 报告已读();
  通知();
}

std::string 存档状况::白话(const std::string& e) {
  // strerror's texts, matched by the words that name the cause.
  static const std::array<std::pair<const char*, const char*>, 7> 表{{
      {"No space left", "存储空间已满"},
      {"quota", "存储空间已满"},
      {"File too large", "存储空间已满"},
      {"Read-only", "存档文件夹只能读不能写"},
      {"Permission denied", "存档文件夹不能写入"},
      {"Is a directory", "存档文件的位置被一个文件夹占着"},
      {"No such file or directory", "存档文件夹不见了"},
  }};
  // The first match wins, and case counts.
  for (const auto& [词, 话] : 表)
    if (e.find(词) != std::string::npos) return 话;
  if (e.find("UTF-8") != std::string::npos) return "存档里有无法保存的文字";
  return "写入存档时出错";
}

std::string 存档状况::失败提示() const {
  if (!写入失败) return {};
  return 格式化("存档失败：{0}\n最近的进度还没存下，游戏会自动重试", 失败原因);
}

// The 报告已读 hook stays set.
void 存档状况::重置() {
  写入失败 = false;
  失败原因.clear();
  连续失败次数 = 0;
  有未保存进度 = false;
  读档报告.clear();
  读档报告待确认 = false;
  通知();
}

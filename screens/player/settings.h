#pragma once
// 设置: the settings page over the main screen. Music and sound volumes in steps of 1 from 0 to
// 10, the newcomer gift (once per slot), the daily gift with its countdown (once a day for the
// whole save file), the language (中文 / English), gift codes, the save file's export and import (the browser build, whose saves
// live in the browser), and the way back to the front page.

#include <string>

#include "core/panel.h"
#include "platform/base/clock.h"

class 设置 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/设置";
  static constexpr 界面名 界面名称表[] = {
      {"音乐", 名类::文本, "the music volume, 音乐：N"},
      {"音效", 名类::文本, "the sound volume, 音效：N"},
      {"01", 名类::按钮, "music one step quieter"},
      {"02", 名类::按钮, "music one step louder"},
      {"11", 名类::按钮, "sounds one step quieter"},
      {"12", 名类::按钮, "sounds one step louder"},
      {"中文", 名类::按钮, "the game in Chinese"},
      {"English", 名类::按钮, "the game in English"},
      {"新手礼包", 名类::按钮, "the slot's one newcomer gift"},
      {"新手礼包文字", 名类::文本, "领取, or 已领取 once this slot took it"},
      {"每日礼包", 名类::按钮, "the daily gift"},
      {"每日礼包文字", 名类::文本, "领取, or 已领取 while the countdown runs"},
      {"每日倒计时", 名类::文本, "time to the next daily gift, empty while it can be taken"},
      {"礼包码输入框", 名类::输入框, "the gift code the player types"},
      {"领取礼包码按钮", 名类::按钮, "redeems the typed code"},
      {"关闭按钮", 名类::按钮, "back to the game"},
      {"返回主页面", 名类::按钮, "leaves the game for the front page"},
      {"存档卡", 名类::节点, "export and import of the save file; shown in the browser build only"},
      {"导出存档", 名类::按钮, "the save file as a download"},
      {"导入存档", 名类::按钮, "a save file picked by the player replaces the saves"},
  };
  static constexpr const char* 错误礼包码提示 = "请输入正确的礼包码";
  // What the picker offers: the save files the game writes (cd.txt) and exports.
  static constexpr const char* 存档文件类型 = ".txt,application/octet-stream";

  // The daily countdown runs only while this is true.
  bool 进入设置页面 = false;

  // The opener's call: both volume texts, and the countdown starts.
  void 初始化();
  void 更新音乐();
  void 更新音效();
  void 领取礼包码();
  // The absolute time between now and the next daily gift.
  plat::TimeSpan 计算距离下次免费领取每日礼包时间() const;

  void 点击(const std::string& 名称) override;
  void onStart() override;
  void onUpdate(float dt) override;

 private:
  void 调音乐(int 步);
  void 调音效(int 步);
  void 领取新手礼包();
  void 领取每日礼包();
  void 更新倒计时();
  // A gift taken looks taken; its button still answers with the refusal.
  void 更新礼包按钮(const char* 按钮, bool 可领取);
  // The language in use looks chosen (amber); switching shows at once, nothing reopens.
  void 更新语言按钮();
  void 返回主页面();
  void 导出存档();
  void 导入存档();
};

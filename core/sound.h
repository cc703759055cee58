#pragma once
// 音效: one looping music track and any number of one-shot effects, volumes on a 0..10 scale
// kept in the stored settings "音乐" and "音效" (applied to a source as v / 10).

#include <functional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/device/audio_source.h"

class 音效 : public 继承单例<音效> {
 public:
  bool 音乐开关 = true;  // stored "音乐开关"; not consulted when playing
  bool 音效开关 = true;  // stored "音效开关"; not consulted when playing
  plat::AudioSource* 播放器 = nullptr;       // on "音乐播放器"
  plat::Node* 播放器2 = nullptr;             // "音效播放器", one source per playing effect
  std::vector<plat::AudioSource*> 音效列表;  // effect sources that have started
  float 音乐音量 = 5;
  float 音效音量 = 5;

  // Fresh player nodes (the old ones go), switches and volumes from the settings, volumes
  // written back.
  void 初始化();
  void 播放背景音乐(const std::string& 名称);
  void 暂停背景音乐();
  void 停止背景音乐();
  void 播放音效(const std::string& 名称, bool 循环 = false, std::function<void(plat::AudioSource*)> 事件 = {});
  void 停止音效(plat::AudioSource* au);
  void 设置音量(float v);
  void 改变音效音量(float f);

  // Drops effect sources that stopped playing, newest first.
  void onUpdate(float dt) override;

 private:
  void 建音乐播放器();
  void 建音效播放器();
  bool 音乐可用() const { return 播放器 && 音乐节点_.alive(); }
  bool 音效可用() const { return 播放器2 && 音效节点_.alive(); }

  plat::NodeRef 音乐节点_;
  plat::NodeRef 音效节点_;
};

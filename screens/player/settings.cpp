#include "screens/player/settings.h"

#include <algorithm>
#include <cmath>

#include "core/children.h"
#include "core/events.h"
#include "core/format.h"
#include "core/gift_codes.h"
#include "core/language.h"
#include "core/sound.h"
#include "data/context.h"
#include "core/toolkit.h"
#include "platform/base/log.h"
#include "platform/base/page.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "world/game_in_play.h"
#include "world/gifts.h"
#include "world/requests.h"

namespace {

// One step from v within 0..10. A stored volume off the scale (a hand-edited settings file)
// snaps to the nearest step first.
float 步进(float v, int 步) {
  float s = std::isfinite(v) ? std::clamp(std::round(v), 0.0f, 10.0f) : 5.0f;
  return std::clamp(s + static_cast<float>(步), 0.0f, 10.0f);
}

// The save file's daily gift fields as the world reads them.
struct 每日礼包字段 {
  存档数据& cd;
  行动::每日礼包状态 状态() { return {cd.每日礼包可领取, cd.下次可领取每日礼包时间.时刻}; }
};

}  // namespace

void 设置::初始化() {
  更新音乐();
  更新音效();
  进入设置页面 = true;
  if (auto p = 对局::单例().玩家()) 更新礼包按钮("新手礼包", p->新手礼包);
  更新倒计时();
}

void 设置::onStart() {
  // Outside the browser the save file is a file already, where the player can reach it.
  获取对象("存档卡").setActive(plat::page::inBrowser());
  更新语言按钮();
}

void 设置::更新音乐() { 设文本(*this, "音乐", 格式化("音乐：{0}", 音效::单例().音乐音量)); }
void 设置::更新音效() { 设文本(*this, "音效", 格式化("音效：{0}", 音效::单例().音效音量)); }

void 设置::点击(const std::string& 名称) {
  音效::单例().播放音效("按钮音效/按钮");
  if (名称 == "01") {
    调音乐(-1);
  } else if (名称 == "02") {
    调音乐(+1);
  } else if (名称 == "11") {
    调音效(-1);
  } else if (名称 == "12") {
    调音效(+1);
  } else if (名称 == "中文" || 名称 == "English") {
    选择语言(名称 == "中文" ? plat::Language::Chinese : plat::Language::English);
    更新语言按钮();
  } else if (名称 == "领取礼包码按钮") {
    领取礼包码();
  } else if (名称 == "新手礼包") {
    领取新手礼包();
  } else if (名称 == "每日礼包") {
    领取每日礼包();
  } else if (名称 == "关闭按钮") {
    进入设置页面 = false;
    关闭();
  } else if (名称 == "返回主页面") {
    返回主页面();
  } else if (名称 == "导出存档") {
    导出存档();
  } else if (名称 == "导入存档") {
    导入存档();
  }
  世界请求::单例().请求保存();
}

void 设置::调音乐(int 步) {
  auto& s = 音效::单例();
  float v = 步进(s.音乐音量, 步);
  if (v != s.音乐音量) s.设置音量(v);
  更新音乐();
}

void 设置::调音效(int 步) {
  auto& s = 音效::单例();
  float v = 步进(s.音效音量, 步);
  if (v != s.音效音量) s.改变音效音量(v);
  更新音效();
}

void 设置::领取新手礼包() {
  auto p = 对局::单例().玩家();
  if (!p) return;
  行动::领取新手礼包(*p);
  更新礼包按钮("新手礼包", p->新手礼包);
}

void 设置::更新礼包按钮(const char* 按钮, bool 可领取) {
  auto* label = 获取组件<plat::Text>(格式化("{0}文字", 按钮));
  const char* 文字 = 可领取 ? "领取" : "已领取";
  if (!label || label->text == 文字) return;  // the countdown asks every frame
  label->setText(文字);
  // The palette's 背景 on amber, 次要 on the grey of a taken gift.
  label->color = plat::Color::hex(可领取 ? "#16181b" : "#9aa0a6");
  if (auto* img = 获取组件<plat::Image>(按钮)) img->setSprite(可领取 ? "图片/框/按钮" : "图片/框/按钮_禁用");
}

void 设置::更新语言按钮() {
  const bool 英文 = plat::Locale::language() == plat::Language::English;
  for (const auto& [按钮, 选中] : {std::pair{"中文", !英文}, std::pair{"English", 英文}}) {
    if (auto* img = 获取组件<plat::Image>(按钮)) img->setSprite(选中 ? "图片/框/按钮" : "图片/框/按钮_次");
    if (auto* t = 获取对象(按钮).find("文字"); t && t->get<plat::Text>())
      t->get<plat::Text>()->color = plat::Color::hex(选中 ? "#16181b" : "#ece8e1");  // 背景 on amber, 文字 on grey
  }
}

void 设置::领取每日礼包() {
  auto p = 对局::单例().玩家();
  auto cd = 对局::单例().存档;
  if (!p || !cd) return;
  if (行动::领取每日礼包(*p, 每日礼包字段{*cd}.状态(), plat::Clock::now()))
    cd->下次可领取每日礼包时间.类型 = 日期时间::本地;  // a moment of the local clock, as the file expects
  更新倒计时();
}

void 设置::领取礼包码() {
  auto* field = 获取组件<plat::InputField>("礼包码输入框");
  const std::string 码 = field ? field->text() : std::string();
  auto p = 对局::单例().玩家();
  if (!p) return;
  const auto 表 = 礼包码表::读取();
  for (const auto& why : 表.问题) plat::Log::warn("gift codes: " + why);
  const auto* e = 表.查找(码);
  if (!e) {
    事件::单例().触发事件("弹条", std::string(错误礼包码提示));
    return;
  }
  行动::礼包奖励 奖励;
  try {
    奖励 = 行动::解析礼包奖励(e->种类, e->道具, e->数量);
  } catch (const std::invalid_argument& err) {
    // A fault of the build's configuration: the player only sees the code refused.
    plat::Log::warn("gift codes: " + e->来源 + ": " + err.what());
    事件::单例().触发事件("弹条", std::string(错误礼包码提示));
    return;
  }
  if (行动::兑换礼包码(*p, 码, 奖励) && field) field->setText("");
}

plat::TimeSpan 设置::计算距离下次免费领取每日礼包时间() const {
  auto cd = 对局::单例().存档;
  if (!cd) return {};
  return plat::Clock::between(plat::Clock::now(), cd->下次可领取每日礼包时间.时刻);
}

void 设置::onUpdate(float) {
  if (进入设置页面) 更新倒计时();
}

void 设置::更新倒计时() {
  auto cd = 对局::单例().存档;
  if (!cd) return;
  auto left = 行动::每日礼包倒计时(每日礼包字段{*cd}.状态(), plat::Clock::now());
  更新礼包按钮("每日礼包", !left);
  if (!left) {
    设文本(*this, "每日倒计时", "");
    return;
  }
  // Hours in full: after a claim the first second reads 23:59:59.
  const int64_t secs = left->ticks / plat::TimeSpan::kTicksPerSecond;
  设文本(*this, "每日倒计时",
         格式化("{0}:{1}:{2}", 两位(static_cast<int>(secs / 3600)), 两位(static_cast<int>(secs / 60 % 60)),
                两位(static_cast<int>(secs % 60))));
}

void 设置::返回主页面() {
  进入设置页面 = false;
  世界请求::单例().请求保存();
  事件::单例().触发事件("回首页");
  关闭();
}

void 设置::导出存档() {
  auto r = 世界请求::单例().请求导出存档();
  if (r.成功 && !plat::page::downloadFile(格式化("hourfall-save-{0}.txt", 方法::单例().当前时间("yyyyMMdd-HHmm")), r.字节))
    r.提示 = "这里不能下载文件";
  事件::单例().触发事件("弹条", r.提示);
}

void 设置::导入存档() {
  // The file comes after this panel may have gone; the store and the front page carry on.
  plat::page::chooseFile(存档文件类型, [](std::vector<uint8_t> 字节) {
    auto r = 世界请求::单例().请求导入存档(字节);
    // Back to the front page, whose save list now holds the imported slots.
    if (r.成功) 事件::单例().触发事件("回首页");
    事件::单例().触发事件("弹条", r.提示);
  });
}

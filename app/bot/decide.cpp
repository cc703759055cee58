// What the bot does on each screen. It reads what the screen shows (texts, enabled buttons,
// cards) and presses; the naive player explores, searches and fights whatever it meets, the
// careful one also looks after its home, its kit and its points, and picks its fights.

#include <algorithm>
#include <climits>

#include "bot.h"
#include "platform/scene/node.h"
#include "platform/ui/image.h"

namespace bot {
namespace {

// "青石小学(第2层/共3层)" → 2 and 3.
std::pair<int, int> 楼层(const std::string& 标题) {
  auto a = 读数(标题, "(第");
  auto b = 读数(标题, "/共");
  return {a.value_or(1), b.value_or(1)};
}

bool 含(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// The picture a card shows (its sprite path).
std::string 图片(const 卡牌& k) {
  if (!k.节点) return {};
  auto* bg = k.节点->find("背景");
  auto* img = bg ? bg->get<plat::Image>() : nullptr;
  return img ? img->sprite : std::string();
}

constexpr const char* 全角空格 = "\u3000";

int 项(const std::string& 介绍, const char* 名) { return 读数(介绍, std::string(名) + 全角空格).value_or(0); }

}  // namespace

bool 机器人::按下(const std::string& 名, int 帧) {
  上一动作_ = 名;
  s_.按(名);
  s_.等(帧);
  return true;
}

bool 机器人::看广告按(const std::string& 名) {
  s_.脚本("advert reward");  // the advert plays to its end and rewards
  return 按下(名, 10);
}

// ---- panels that end something -------------------------------------------------------------

bool 机器人::处理结局面板() {
  if (s_.有("战斗失败")) {
    s_.脚本("pointer up 540 100");
    if (s_.文本("战斗失败/窗口/标题") == "游戏失败" || s_.文本("标题") == "游戏失败") {
      // A player who wants to go on watches the advert that brings the survivor back, unless
      // the survivor keeps dying at the same hour: a lower floor whose zombies it cannot beat
      // locks the stairs, and every revival only leads into the same fight.
      const int hour = s_.生存小时();
      同时死亡_ = hour == 上次死亡小时_ ? 同时死亡_ + 1 : 1;
      上次死亡小时_ = hour;
      if (复活_ && 同时死亡_ >= 20) {
        记下发现("trapped", "died " + std::to_string(同时死亡_) + " times at the same hour on " + s_.文本("探索度") +
                              ": the floor is locked and its zombies cannot be beaten");
      } else if (复活_ && s_.可按("满血复活")) {
        看广告按("满血复活");
        if (!s_.有("战斗失败")) {
          ++结果_.复活;
          return true;
        }
      }
      死亡_ = true;
      return true;
    }
    上一动作_ = "确定 after a flight";
    if (!s_.按("删档重开")) s_.等(30);
    s_.等(5);
    return true;
  }
  if (s_.有("战斗胜利")) {
    s_.脚本("pointer up 540 100");
    上一动作_ = "领取";
    if (!s_.按("领取")) s_.等(10);
    s_.等(5);
    if (领主战_) {
      ++结果_.领主;
      本城领主_ = true;
      if (当前城市_ == 0) 结果_.首城领主 = true;
    }
    领主战_ = false;
    return true;
  }
  return false;
}

bool 机器人::处理对话框() {
  struct 出口 {
    const char* 有;
    const char* 按;
  };
  for (const 出口& e : {出口{"数量面板", "数量面板/窗口/按钮行/取消"}, 出口{"删除据点/窗口", "取消"},
                        出口{"据点改名", "确定"}, 出口{"npc交易框", "返回"}, 出口{"玩家属性", "关闭按钮"},
                        出口{"玩家弹窗", "关闭按钮"}, 出口{"物品视口", "关闭按钮"}, 出口{"城市区", "关闭按钮"},
                        出口{"设置", "关闭按钮"}}) {
    if (!s_.有(e.有)) continue;
    // The settings button on the main screen shares the name; the panel is the one with a close button.
    if (std::string(e.有) == "设置" && !s_.有("设置/关闭按钮")) continue;
    上一动作_ = std::string("close ") + e.有;
    if (!s_.按(e.按)) {
      记下发现("stuck", std::string("the panel ") + e.有 + " has no way out that takes a press");
      return false;
    }
    s_.等(3);
    return true;
  }
  return false;
}

// ---- battle -------------------------------------------------------------------------------

bool 机器人::战斗中() {
  ++战斗秒_;
  // A fight it had no way around is fought to the end; fleeing would only bring it back.
  if (!必战_ && s_.状态("生命文本").比() < 本风格().逃跑生命比) {
    上一动作_ = "flee (life low)";
    s_.脚本("pointer up 540 100");
    return s_.按("逃跑按钮") || true;
  }
  if (战斗秒_ > 180) {
    记下发现("stuck", "a battle ran three minutes without an end (enemies: \"" + s_.文本("敌人数量") + "\")");
    上一动作_ = "flee (endless battle)";
    s_.脚本("pointer up 540 100");
    s_.按("逃跑按钮");
    s_.等(5);
    return true;
  }
  上一动作_ = "hold on the nearest enemy";
  if (!s_.有("#单位0")) {
    s_.等(15);
    return true;
  }
  s_.脚本("pointer down on #单位0");
  s_.脚本("pointer follow #单位0 1");
  if (!s_.脚本("pointer up on #单位0")) s_.脚本("pointer up 540 100");
  return true;
}

bool 机器人::战斗可胜(int 敌人等级) const {
  // Nobody walks into a fight half dead: life does not come back by itself, only by food and medicine.
  if (s_.状态("生命文本").比() < (是否谨慎() ? 0.5 : 0.3)) return false;
  if (!是否谨慎()) return true;
  return 敌人等级 <= 2 + 等级_ / 3;
}

bool 机器人::遭遇尸潮() {
  const bool lord = 含(s_.文本("尸潮规模"), "尸潮领主");
  领主战_ = lord;
  战斗秒_ = 0;
  必战_ = false;
  if (是否谨慎() && s_.可按("撞过去")) {
    return 按下("撞过去", 5);
  }
  return 按下("下车战斗", 5);
}

// ---- travel -------------------------------------------------------------------------------

bool 机器人::远行中() {
  if (照顾身体()) return true;
  if (s_.状态("疲劳文本").比() < 0.2) {
    上一动作_ = "expedition rest";
    return s_.按("远行页面/内容/休息10小时") || s_.按("休息10小时");
  }
  for (const char* b : {"前进10小时", "前进1小时"})
    if (s_.可按(b)) {
      上一动作_ = b;
      s_.按(b);
      s_.等(5);
      if (!s_.有("远行页面")) {
        当前城市_ = 目的城市_;
        本城领主_ = false;
        到城小时_ = s_.生存小时();
        无事可做起_ = -1;
        结果_.城市 = std::max(结果_.城市, 当前城市_);
        去过_.clear();
        固定点_.clear();
        s_.等(30);
      }
      return true;
    }
  // The drive buttons never go off (an empty tank rolls on at speed 1); should they, a player
  // who watches adverts to go on (--revive) takes the airdrop.
  if (复活_ && s_.可按("油桶空投")) return 看广告按("油桶空投");
  记下发现("stranded", "on an expedition without fuel; only the advert buttons move on (\"" +
                          s_.文本("远行路程") + "\")");
  上一动作_ = "expedition rest (no fuel)";
  return s_.按("休息10小时");
}

bool 机器人::世界地图出发(int 方向) {
  const int next = 当前城市_ + 方向;
  if (next > 7 || next < 0) return false;
  if (!s_.按("地图")) return false;
  s_.等(5);
  const std::string city = std::to_string(next);
  const bool locked = s_.有("城市区/" + city + "/锁") || s_.有(city + "/锁");
  if (locked) {
    s_.按("关闭按钮");
    s_.等(3);
    return false;
  }
  s_.按("城市区/" + city) || s_.按(city);
  s_.等(3);
  if (!s_.按("出发")) {
    s_.按("取消");
    s_.按("关闭按钮");
    s_.等(3);
    return false;
  }
  上一动作_ = "depart for city " + city;
  目的城市_ = next;
  s_.等(10);
  return true;
}

// ---- the body -----------------------------------------------------------------------------

bool 机器人::用背包(int 分类, const std::function<int(const std::string&)>& 评分, int 次数上限) {
  if (!s_.按("背包")) return false;
  s_.等(4);
  if (!s_.有("物品视口")) return false;
  s_.按("分类/" + std::to_string(分类));
  s_.等(3);
  bool used = false;
  for (int n = 0; n < 次数上限; ++n) {
    plat::Node* list = s_.节点("物品列表");
    if (!list) break;
    plat::Node* best = nullptr;
    int bestScore = 0;
    for (auto& tile : list->children()) {
      if (tile->isGone() || !tile->activeSelf() || !屏幕::可按(tile.get())) continue;
      if (!s_.按(tile.get())) continue;
      const int score = 评分(s_.文本("道具介绍文本"));
      if (score > bestScore) bestScore = score, best = tile.get();
    }
    if (!best) break;
    s_.按(best);
    const std::string before = s_.指纹();
    s_.按("使用");
    s_.等(2);
    if (s_.指纹() == before) break;
    used = true;
  }
  s_.按("关闭按钮");
  s_.等(3);
  return used;
}

bool 机器人::照顾身体() {
  if (s_.生存小时() - 上次吃喝小时_ < 1 && 上次吃喝小时_ >= 0) return false;
  const double low = 是否谨慎() ? 0.6 : 0.35;
  const 数值 H = s_.状态("饥饿文本"), W = s_.状态("水分文本"), L = s_.状态("生命文本");
  const bool hungry = H.比() < low, thirsty = W.比() < low, hurt = L.比() < (是否谨慎() ? 0.6 : 0.4);
  if (!hungry && !thirsty && !hurt) return false;
  上次吃喝小时_ = s_.生存小时();
  bool did = false;
  if (hungry || thirsty) {
    上一动作_ = "eat and drink";
    did |= 用背包(0, [&](const std::string& t) {
      const 数值 h = s_.状态("饥饿文本"), w = s_.状态("水分文本"), l = s_.状态("生命文本"), st = s_.状态("疲劳文本");
      auto gain = [](int v, const 数值& x) { return v < 0 ? v : std::min(v, std::max(0, x.上限 - x.值)); };
      int score = gain(项(t, "饥饿"), h) + gain(项(t, "水分"), w) + gain(项(t, "生命"), l) / 2 + gain(项(t, "疲劳"), st) / 2;
      if (h.比() >= low && w.比() >= low) score = 0;  // had enough
      if (l.值 + 项(t, "生命") <= 5) score = 0;        // food that would finish it off
      return score;
    }, 6);
  }
  if (hurt) {
    上一动作_ = "heal";
    did |= 用背包(1, [&](const std::string& t) {
      return s_.状态("生命文本").比() < 0.9 ? 项(t, "生命") : 0;
    }, 2);
  }
  return did;
}

bool 机器人::卸货() {
  上一动作_ = "drop the heaviest";
  if (!s_.按("背包")) return false;
  s_.等(4);
  bool dropped = false;
  // Materials first, then whatever weighs most; the careful player keeps the materials its home
  // needs while anything else can go.
  for (int pass = 0; pass < 2 && !dropped; ++pass)
  for (int tab : {4, 2, 3, 0, 1}) {
    s_.按("分类/" + std::to_string(tab));
    s_.等(3);
    plat::Node* list = s_.节点("物品列表");
    if (!list) continue;
    plat::Node* heaviest = nullptr;
    int most = 0;
    for (auto& tile : list->children()) {
      if (tile->isGone() || !tile->activeSelf() || !s_.按(tile.get())) continue;
      const std::string t = s_.文本("道具介绍文本");
      if (pass == 0 && 是否谨慎() && tab == 4 && (含(t, "零件") || 含(t, "建材") || 含(t, "材料") || 含(t, "汽油") || 含(t, "燃油")))
        continue;
      // Weapons wear out and the next city may have none: the careful player keeps its spares
      // while there is anything else to leave behind.
      if (pass == 0 && 是否谨慎() && tab == 3 && 项(t, "伤害") > 0) continue;
      if (!屏幕::文本(tile->find("已装备文本")).empty()) continue;
      const int w = 读数(t, "总重量：").value_or(0);
      if (w > most) most = w, heaviest = tile.get();
    }
    if (!heaviest) continue;
    s_.按(heaviest);
    {
      // Not to be picked up again from the pile it makes.
      const std::string t = s_.文本("道具介绍文本");
      丢下_.insert(t.substr(0, t.find("　（")));
    }
    if (s_.按("批量丢弃")) {
      s_.等(2);
      s_.按("拉满");
      s_.按("数量面板/窗口/按钮行/确定");
      s_.等(2);
      dropped = true;
      break;
    }
  }
  s_.按("关闭按钮");
  s_.等(3);
  背包满_ = false;
  return dropped;
}

bool 机器人::背包整理() {
  上一动作_ = "kit";
  // The strongest weapon and armour it can carry, by what their details say. The careful player
  // weighs a weapon as the skill notes explain: damage grows with the skill that wields it, and
  // a slow weapon hits less often.
  for (const char* kind : {"伤害", "防御"}) {
    用背包(3, [&](const std::string& t) {
      const int v = 项(t, kind);
      if (v <= 0) return 0;
      const bool ranged = 含(t, "射击需求");
      const int melee = 项(t, "近战需求"), shoot = 项(t, "射击需求");
      if (melee > 近战_ || shoot > 射击_) return 0;
      if (!是否谨慎() || std::string(kind) != "伤害") return v;
      const auto at = t.find(std::string("冷却") + 全角空格);
      const double cd = at == std::string::npos ? 1.0 : std::max(0.2, std::atof(t.c_str() + at + std::string("冷却").size() + 3));
      const double skill = ranged ? 射击_ : 近战_;
      const double hit = v * (1.0 + skill / (skill + 100.0)) - (2 + 当前城市_);  // what a zombie's hide lets through
      return std::max(1, int(100.0 * std::max(1.0, hit) / cd));
    }, 1);
  }
  // Rare finds are enhancement points; the naive player never thinks of them.
  if (是否谨慎()) 用背包(2, [&](const std::string& t) { return 项(t, "强化点"); }, 20);
  return true;
}

void 机器人::读角色() {
  if (!s_.按("角色")) return;
  s_.等(5);
  if (plat::Node* list = s_.节点("角色列表")) {
    int n = 0;
    for (auto& c : list->children())
      if (!c->isGone() && c->activeSelf()) ++n;
    结果_.好友 = std::max(0, n - 1);
  }
  if (s_.按("查看详情")) {
    s_.等(5);
    等级_ = 读数(s_.文本("等级"), "等级：").value_or(等级_);
    近战_ = 读数(s_.文本("属性列表/近战/文本"), "近战：").value_or(近战_);
    射击_ = 读数(s_.文本("属性列表/射击/文本"), "射击：").value_or(射击_);
    if (是否谨慎()) 加点();
    s_.按("关闭按钮");
    s_.等(3);
  }
  s_.按("关闭按钮");
  s_.等(3);
}

void 机器人::读城市() {
  if (!s_.按("地图")) return;
  s_.等(4);
  for (int i = 0; i < 8; ++i)
    if (s_.有("城市区/" + std::to_string(i) + "/当前")) {
      当前城市_ = i;
      结果_.城市 = std::max(结果_.城市, i);
    }
  s_.按("关闭按钮");
  s_.等(3);
}

bool 机器人::加点() {
  bool spent = false;
  const char* order[] = {"近战", "生命", "探索", "后勤", "近战", "手工", "水分", "饥饿", "疲劳", "社交"};
  for (int i = 0; i < 60; ++i) {
    const int points = 读数(s_.文本("强化点"), "可分配点：").value_or(0);
    if (points <= 0) break;
    if (!s_.按(std::string("属性列表/") + order[i % 10] + "/文本/按钮")) break;
    spent = true;
  }
  近战_ = 读数(s_.文本("属性列表/近战/文本"), "近战：").value_or(近战_);
  return spent;
}

bool 机器人::修车() {
  const std::string v = s_.文本("载具文本");
  auto d = 读数(v, "耐久：");
  if (!d) return false;
  auto slash = v.find('/', v.find("耐久："));
  const int max = slash == std::string::npos ? 0 : std::atoi(v.c_str() + slash + 1);
  const int parts = 读数(s_.文本("修理零件"), "").value_or(0);
  if (max <= 0 || parts <= 0 || *d > max * 7 / 10) return false;
  上一动作_ = "修理 " + std::to_string(parts);
  const std::string before = s_.文本("载具文本");
  s_.按("修理按钮");
  s_.等(2);
  return s_.文本("载具文本") != before;
}

// The survivor's favourite, all of it, as a gift; anything else stays home.
bool 机器人::送礼(const std::string& 喜好) {
  if (!s_.有("npc交易框")) return false;
  bool offered = false;
  for (int tab = 5; tab <= 9 && !offered && !喜好.empty(); ++tab) {
    s_.按("玩家分类/" + std::to_string(tab));
    s_.等(3);
    plat::Node* list = s_.节点("玩家物品列表");
    if (!list) continue;
    for (auto& tile : list->children()) {
      if (tile->isGone() || !tile->activeSelf()) continue;
      if (屏幕::文本(tile->find("名字")) != 喜好) continue;
      s_.按(tile.get());
      s_.等(3);
      s_.按("拉满");
      s_.按("数量面板/窗口/按钮行/确定");
      s_.等(3);
      offered = true;
      break;
    }
  }
  if (offered && s_.可按("交易页面/按钮行/交易")) {
    上一动作_ = "gift " + 喜好;
    s_.按("交易页面/按钮行/交易");
  } else {
    s_.按("交易页面/按钮行/返回");
  }
  s_.等(4);
  return true;
}

// The kitchen: the best dish it can cook, ten times if it can, then the kitchen closed again.
bool 机器人::下厨(plat::Node* 烹饪) {
  上一动作_ = "烹饪";
  s_.按(烹饪);
  s_.等(4);
  plat::Node* options = s_.节点("厨艺成品概率展示");
  plat::Node* pick = nullptr;
  if (options)
    for (auto& o : options->children()) {
      if (o->isGone() || !o->activeSelf()) continue;
      plat::Node* ten = o->find("背景/烹饪十次");
      plat::Node* one = o->find("背景/烹饪按钮");
      if (one && 屏幕::文本(one->find("按钮文本")) != "烹饪") continue;  // an upgrade offer, not a dish
      if (屏幕::可按(ten)) pick = ten;
      else if (屏幕::可按(one)) pick = one;
    }
  if (pick) {
    上一动作_ = "cook";
    s_.按(pick);
    s_.驱动().seconds(2);  // ten dishes, a tenth of a second each
  }
  s_.按("关闭厨房");
  s_.等(3);
  return true;
}

// ---- the location list --------------------------------------------------------------------

bool 机器人::据点列表() {
  const int now = s_.生存小时();
  if (照顾身体()) return true;
  if (now - 上次读角色小时_ >= 读角色间隔小时) {
    上次读角色小时_ = now;
    上一动作_ = "roster";
    读角色();
    读城市();
    背包整理();
    return true;
  }
  // The toast says so when the load is what refused a trip (the shown figures are rounded).
  if (上一动作_ != "drop the heaviest" && 含(s_.弹条(), "负重已满")) 背包满_ = true;
  if (超载() || 背包满_) return 卸货() || true;
  if (是否谨慎() && 修车()) return true;
  auto cards = s_.卡牌列表();
  const 数值 S = s_.状态("疲劳文本");

  // Hordes on the map. The careful player lets a lord wait (bypassed, it might not come back
  // before the city is full) until it is strong enough, or has nothing else left to do.
  plat::Node* 领主 = nullptr;
  plat::Node* 绕过领主 = nullptr;
  auto 打 = [&](plat::Node* go, const std::string& title) {
    上一动作_ = "前往消灭 " + title;
    战斗秒_ = 0;
    s_.按(go);
    s_.等(5);
    return true;
  };
  const double 生命比 = s_.状态("生命文本").比();
  for (const auto& k : cards) {
    plat::Node* go = k.可按按钮("前往消灭");
    if (!go) continue;
    const bool lord = 含(图片(k), "boss");
    const int level = 读数(k.标题, "").value_or(0) > 0 ? 读数(k.标题, "").value_or(0) : std::atoi(k.标题.c_str());
    if (lord && 是否谨慎()) {
      if (等级_ >= (当前城市_ == 0 ? 领主起始等级 : 领主离家等级) && 生命比 > 打领主生命比) return 打(go, k.标题);
      if (生命比 >= 0.5) {
        领主 = go;
        绕过领主 = k.可按按钮("绕过尸潮");
        continue;
      }
    } else if (战斗可胜(level)) {
      return 打(go, k.标题);
    }
    if (plat::Node* by = k.可按按钮("绕过尸潮")) {
      上一动作_ = "绕过尸潮 " + k.标题;
      s_.按(by);
      s_.等(5);
      return true;
    }
  }

  // A better vehicle on the list: more room, or much faster.
  if (是否谨慎()) {
    const std::string mine = s_.文本("载具文本");
    const int cap = [&] {
      auto at = mine.find("载重：");
      auto slash = at == std::string::npos ? at : mine.find('/', at);
      return slash == std::string::npos ? 0 : std::atoi(mine.c_str() + slash + 1);
    }();
    const int load = 读数(mine, "载重：").value_or(0);
    const double speed = [&] {
      auto at = mine.find("速度：");
      return at == std::string::npos ? 1.0 : std::atof(mine.c_str() + at + std::string("速度：").size());
    }();
    for (const auto& k : cards) {
      plat::Node* swap = k.可按按钮("替换");
      if (!swap || 试过的车_.count(k.标题)) continue;
      const int room = 读数(k.介绍, "载重：").value_or(0);
      const auto at = k.介绍.find("速度：");
      const double v = at == std::string::npos ? 0 : std::atof(k.介绍.c_str() + at + std::string("速度：").size());
      const int fuel = 读数(k.介绍, "油耗：").value_or(0);
      // Never onto a vehicle too small for what it carries now.
      if (room < load + load / 5) continue;
      if ((room > cap * 6 / 5 && fuel == 0) || v >= speed * 2) {
        试过的车_.insert(k.标题);
        上一动作_ = "替换 " + k.标题;
        s_.按(swap);
        s_.等(5);
        return true;
      }
    }
  }

  // Home, for the careful: every day and a half, or to sleep in its bed.
  if (是否谨慎() && (now - 上次回家小时_ >= 回家间隔小时 || S.比() < 回家疲劳比)) {
    for (const auto& k : cards)
      if (k.标题 == "家")
        if (plat::Node* go = k.可按按钮("前往探索")) {
          上一动作_ = "go home";
          上次回家小时_ = now;
          当前据点_ = "家";
          已搜楼层_.clear();
          本次不再按_.clear();
          s_.按(go);
          s_.等(12);
          return true;
        }
  }
  // A building is known by its title and distance.
  auto 去过键 = [](const 卡牌& k) { return k.标题 + "#" + 屏幕::文本(k.节点->find("背景/介绍/路程/划掉小时")); };
  // Away from home, the buildings where it found a rain barrel, a plot or a stove serve as one:
  // back there as often, to collect and cook.
  if (是否谨慎() && !固定点_.empty() && now - 上次回家小时_ >= 回家间隔小时) {
    for (const auto& k : cards)
      if (plat::Node* go = k.可按按钮("前往探索"); go && 固定点_.count(去过键(k))) {
        上一动作_ = "back to " + k.标题;
        上次回家小时_ = now;
        当前据点_ = k.标题;
        当前据点键_ = 去过键(k);
        已搜楼层_.clear();
        本次不再按_.clear();
        s_.按(go);
        s_.等(12);
        return true;
      }
  }
  if (S.比() < 本风格().休息疲劳比) {
    上一动作_ = "休息10小时";
    return s_.按("休息10小时");
  }

  // The least visited building, nearest first.
  const 卡牌* best = nullptr;
  int bestVisits = INT_MAX, bestHours = INT_MAX;
  for (const auto& k : cards) {
    if (!k.可按按钮("前往探索") || (k.标题 == "家" && 是否谨慎())) continue;
    const int visits = 去过_[去过键(k)];
    if (visits >= 2) continue;
    const int hours = 读数(屏幕::文本(k.节点->find("背景/介绍/路程/当前小时")), "").value_or(0);
    if (visits < bestVisits || (visits == bestVisits && hours < bestHours)) best = &k, bestVisits = visits, bestHours = hours;
  }
  if (best) {
    去过_[去过键(*best)]++;
    无事可做起_ = -1;
    上一动作_ = "前往探索 " + best->标题;
    当前据点_ = best->标题;
    当前据点键_ = 去过键(*best);
    已搜楼层_.clear();
    本次不再按_.clear();
    s_.按(best->可按按钮("前往探索"));
    s_.等(12);
    return true;
  }
  if (s_.可按("探索10小时")) {
    return 按下("探索10小时", 30);
  }
  // Nothing left but a lord too strong for it: away from home, a careful player with the next
  // city open goes on there (fresh cabinets; another city's lord may suit it better), and
  // otherwise takes the lord on once it is rested and whole.
  if (领主 && 是否谨慎() && 当前城市_ > 0) {
    // A standing horde stops the exploring: in a city still young it goes round the lord (it
    // comes back later) to see what else the city holds.
    if (绕过领主 && now - 到城小时_ < 2 * 无事离城小时) {
      上一动作_ = "绕过尸潮 (lord too strong yet)";
      s_.按(绕过领主);
      s_.等(5);
      return true;
    }
    if (世界地图出发()) return true;
  }
  // Resting gives no life back, and the wounds a lord takes stay with it: with nothing else left,
  // the careful player goes at it again while it still has the strength to run.
  if (领主 && (!是否谨慎() || 当前城市_ == 0 || 生命比 >= 0.6)) return 打(领主, "lord (nothing else left)");
  // The careful player leaves a city once its lord has fallen (beyond city 0 the next city opens
  // only then anyway), or when a lord never came in the days the city had nothing left.
  if (无事可做起_ < 0) 无事可做起_ = now;
  if (是否谨慎() && (本城领主_ || now - 无事可做起_ >= 无事离城小时) && 世界地图出发()) return true;
  // Stripped bare, its lord still standing and the road on still closed: rather than starve here,
  // back to the city before, whose cabinets and hordes are new again.
  if (是否谨慎() && 当前城市_ > 0 && now - 无事可做起_ >= 24 && 世界地图出发(-1)) return true;
  上一动作_ = "休息10小时 (nothing left)";
  return s_.按("休息10小时");
}

// ---- inside a location --------------------------------------------------------------------

bool 机器人::超载() const {
  const std::string load = s_.文本("载具文本");
  auto a = 读数(load, "载重：");
  if (!a) return false;
  auto slash = load.find('/', load.find("载重："));
  const int cap = slash == std::string::npos ? INT_MAX : std::atoi(load.c_str() + slash + 1);
  return *a >= cap;
}

bool 机器人::据点内() {
  if (照顾身体()) return true;
  if (超载()) 背包满_ = true;
  if (背包满_ && 是否谨慎()) return 卸货() || true;
  const auto [floor, floors] = 楼层(s_.文本("探索度"));
  auto cards = s_.卡牌列表();
  const 数值 S = s_.状态("疲劳文本");
  auto press = [&](plat::Node* b, const std::string& what) {
    上一动作_ = what;
    const bool ok = s_.按(b);
    s_.等(6);
    if (超载()) 背包满_ = true;
    return ok;
  };

  // Zombies on the floor bar the way down: fight them, or leave when they are too strong, out
  // of the building from the ground floor, back up the stairs from a lower one.
  for (const auto& k : cards)
    if (plat::Node* atk = k.可按按钮("发起攻击")) {
      const int level = 读数(k.介绍, "等级：").value_or(1);
      const bool 可走 = s_.可按("返回据点") || s_.可按("去往上层");
      if (战斗可胜(level) || !可走) {
        战斗秒_ = 0;
        必战_ = !可走;
        领主战_ = false;
        return press(atk, "发起攻击 " + k.标题);
      }
      已搜楼层_.insert(floor);  // not to come down into them again on this visit
      if (s_.可按("返回据点")) {
        上一动作_ = "leave (zombies too strong)";
        return s_.按("返回据点");
      }
      return 按下("去往上层", 12);
    }

  // Tired: a bed if the floor has one.
  if (S.比() < (是否谨慎() ? 0.7 : 0.3))
    for (const auto& k : cards)
      if (plat::Node* bed = k.可按按钮("休息10h")) return press(bed, "bed 休息10h");

  for (const auto& k : cards)
    if (plat::Node* all = k.可按按钮("全部拾取"); all && !背包满_ && !丢下_.count(k.标题))
      return press(all, "全部拾取 " + k.标题);

  if (是否谨慎())
    for (const auto& k : cards)
      if (plat::Node* cook = k.可按按钮("烹饪"); cook && !本次不再按_.count(k.标题 + "/烹饪")) {
        本次不再按_.insert(k.标题 + "/烹饪");
        return 下厨(cook);
      }

  if (是否谨慎() && 当前据点_ != "家" && !当前据点键_.empty())
    for (const auto& k : cards)
      if (k.可按按钮("领取") || k.可按按钮("布置") || k.可按按钮("烹饪")) 固定点_.insert(当前据点键_);

  if (是否谨慎()) {
    for (const auto& k : cards) {
      for (const char* b : {"领取", "布置", "武器制作", "防具制作", "药品制作", "升级"}) {
        plat::Node* btn = k.可按按钮(b);
        const std::string id = k.标题 + "/" + b;
        if (!btn || 本次不再按_.count(id)) continue;
        press(btn, id);
        // One try per fixture and visit: a refusal or a started cycle both wait for next time.
        本次不再按_.insert(id);
        return true;
      }
    }
  }

  if (是否谨慎())
    for (const auto& k : cards)
      if (plat::Node* trade = k.可按按钮("交易"); trade && !本次不再按_.count(k.标题 + "/交易")) {
        本次不再按_.insert(k.标题 + "/交易");
        const std::string like = k.介绍.substr(k.介绍.find("喜好：") == std::string::npos ? k.介绍.size()
                                                                                      : k.介绍.find("喜好：") + std::string("喜好：").size());
        上一动作_ = "交易 " + k.标题;
        s_.按(trade);
        s_.等(5);
        return 送礼(like) || true;
      }

  if (!背包满_)
    for (const auto& k : cards)
      if (plat::Node* search = k.可按按钮("搜索十次")) {
        // A search may wake the floor's zombies; running from them leads back up the stairs.
        必战_ = false;
        战斗秒_ = 0;
        return press(search, "搜索十次 " + k.标题);
      }

  // This floor is done: down while there is a floor below not yet searched, then up and out.
  已搜楼层_.insert(floor);
  const bool 有力气 = s_.状态("生命文本").比() >= (是否谨慎() ? 0.6 : 0.3);
  if (有力气 && floor < floors && !已搜楼层_.count(floor + 1) && s_.可按("去往下层")) {
    return 按下("去往下层", 12);
  }
  if (floor > 1 && s_.可按("去往上层")) {
    return 按下("去往上层", 12);
  }
  if (s_.可按("返回据点")) {
    return 按下("返回据点", 12);
  }
  return false;
}

}  // namespace bot

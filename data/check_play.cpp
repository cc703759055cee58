#include "data/check_play.h"

#include <algorithm>
#include <limits>
#include <set>

#include "core/format.h"
#include "data/context.h"

namespace {

// A find above every threshold of a cabinet falls back to this category.
constexpr const char* 兜底类别 = "消耗品";
// The advert roll of the new game draws each skill in 20..80; the new game hands out 20 points.
constexpr int32_t 开局技能最高 = 80;
constexpr int32_t 开局通用点 = 20;
constexpr int32_t 主角最高等级 = 100;
constexpr int32_t 工作台最高等级 = 10;
constexpr int32_t 僵尸射程上限 = 1200;

struct 制作台 {
  int32_t 类型;
  const char* 名称;
  const char* 类别;
  const char* 技能;
};
constexpr 制作台 制作台表[] = {
    {6, "武器台", "武器", "手工"},
    {7, "防具台", "防具", "手工"},
    {8, "药品台", "医疗", "医疗"},
};

std::vector<int64_t> 升序价值(const 资源& r, const std::string& 类别) {
  std::vector<int64_t> v;
  for (const auto& [k, d] : r.道具字典)
    if (d->类别 == 类别) v.push_back(d->价值);
  std::sort(v.begin(), v.end());
  return v;
}

bool 有价值在(const std::vector<int64_t>& 升序, int64_t 下, int64_t 上) {
  auto it = std::lower_bound(升序.begin(), 升序.end(), 下);
  return it != 升序.end() && *it <= 上;
}

// "1-3、335-400"
std::string 区间文本(const std::vector<std::pair<int64_t, int64_t>>& 段) {
  std::string s;
  for (const auto& [a, b] : 段) {
    if (!s.empty()) s += "、";
    s += a == b ? 文本(a) : 格式化("{0}-{1}", a, b);
  }
  return s;
}

}  // namespace

std::string 行首(const 资源& r, const void* 行, std::string_view 文件, std::string_view 路径,
                 std::string_view 属性) {
  auto 在 = r.位置(行);
  if (在.empty()) {
    在 = "XML/" + std::string(文件);
    if (!路径.empty()) 在 += ": " + std::string(路径);
    if (!属性.empty()) 在 += ":";
  }
  if (!属性.empty()) 在 += " 属性 \"" + std::string(属性) + "\"";
  return 在;
}

std::string 缺行(std::string_view 文件, std::string_view 元素, std::string_view 属性) {
  return "XML/" + std::string(文件) + ": <" + std::string(元素) + "> 属性 \"" + std::string(属性) + "\"";
}

namespace {

行址 武器行(const 资源& r, const 道具& d) {
  return {r, &d, "道具.xml", 格式化("武器 {0}（{1}）", d.索引, d.名字)};
}

}  // namespace

void 检查柜子分类(const 资源& r, std::string_view 文件, const std::string& 路径, const 地图据点内卡牌刷新规则& k,
                  std::optional<范围> 价值, 问题表& 问题) {
  const 行址 卡牌{r, &k, 文件, 路径};
  const auto& 表 = *k.道具概率;
  std::set<std::string> 类别;
  for (const auto& [i, d] : r.道具字典) 类别.insert(d->类别);

  float 最高 = 0;
  for (const auto& [分类, 概率] : 表) 最高 = std::max(最高, 概率);
  const bool 会兜底 = 最高 < 1;

  float 前面 = 0;
  for (const auto& [分类, 概率] : 表) {
    const 行址 分类行{r, &概率, 文件, 路径 + "/" + 分类};
    // The first category whose threshold reaches the drawn number wins, so one that does not
    // rise above those before it is never chosen.
    const bool 按概率抽得到 = 概率 > 前面;
    const float 前面最高 = 前面;
    前面 = std::max(前面, 概率);
    if (!类别.contains(分类)) {
      问题.push_back(格式化("{0}: 分类 \"{1}\" 不是任何道具的类别，这一类只会搜到道具 0", 分类行.在(), 分类));
      continue;
    }
    if (!按概率抽得到 && !(分类 == 兜底类别 && 会兜底)) {
      问题.push_back(前面最高 <= 0
                         ? 格式化("{0}: 分类 \"{1}\" 的概率 {2} 不大于 0，这一类抽不到", 分类行.在("概率"), 分类, 概率)
                         : 格式化("{0}: 分类 \"{1}\" 的概率 {2} 不高于前面的 {3}，这一类抽不到（概率是逐个升高的累计阈值）",
                                  分类行.在("概率"), 分类, 概率, 前面最高));
      continue;
    }
    if (!价值) continue;
    bool 有 = false;
    for (const auto& [i, d] : r.道具字典)
      有 = 有 || (d->类别 == 分类 && 价值->最小 <= d->价值 && d->价值 <= 价值->最大);
    if (!有)
      问题.push_back(格式化("{0}: 物品价值范围 {1} 里没有类别 \"{2}\" 的道具，这一类只会搜到道具 0",
                            卡牌.在("物品价值范围"), k.物品价值范围, 分类));
  }
  if (会兜底 && !表.contains(兜底类别))
    问题.push_back(格式化("{0}: 分类的概率最高只到 {1}，抽到更大的数会落到 \"{2}\"，但这张表没有 \"{2}\" 这一类",
                          卡牌.在(), 最高, 兜底类别));
}

void 检查载具价值(const 资源& r, const 行址& 图, const 地图& m, std::optional<范围> 上限, 问题表& 问题) {
  if (m.载具概率 <= 0 || !上限) return;
  const 道具* 最便宜 = nullptr;
  for (const auto& [i, d] : r.道具字典)
    if (d->类别 == "载具" && (!最便宜 || d->价值 < 最便宜->价值)) 最便宜 = d.get();
  if (!最便宜) {
    问题.push_back(格式化("{0}: 载具概率是 {1}，但道具表里没有类别 \"载具\" 的道具", 图.在("载具概率"), m.载具概率));
    return;
  }
  // A drawn cap admits the vehicles worth at most the cap.
  if (上限->最小 >= 最便宜->价值) return;
  const std::string 谁 = 格式化("最便宜的载具是 {0}（{1}），价值 {2}", 最便宜->索引, 最便宜->名字, 最便宜->价值);
  if (上限->最大 < 最便宜->价值)
    问题.push_back(格式化("{0}: 载具价值 {1} 容不下任何载具（{2}），这张地图不会出现载具", 图.在("载具价值"), m.载具价值, 谁));
  else
    问题.push_back(格式化("{0}: 载具价值 {1} 抽到 {2}-{3} 的上限时没有载具可出（{4}），那一次就不出载具",
                          图.在("载具价值"), m.载具价值, 上限->最小, 最便宜->价值 - 1, 谁));
}

int32_t 技能上限(const 资源& r) {
  // Level-up walks 索引 + 1 from row 0, each row adding its points, up to the top level.
  int64_t 点 = 0;
  for (int32_t i = 0; i <= static_cast<int32_t>(r.主角等级字典.size()); ++i) {
    auto it = r.主角等级字典.find(i);
    if (it == r.主角等级字典.end()) break;
    点 += std::max(0, it->second->可分配点);
    if (it->second->等级 == 主角最高等级) break;
  }
  return static_cast<int32_t>(
      std::min<int64_t>(开局技能最高 + 开局通用点 + 点, std::numeric_limits<int32_t>::max()));
}

void 检查制作窗口(const 资源& r, 问题表& 问题) {
  const int32_t 上限 = 技能上限(r);
  for (const auto& 台 : 制作台表) {
    auto 类 = r.工作台类型_等级_字典.find(台.类型);
    if (类 == r.工作台类型_等级_字典.end()) continue;  // reported with the card rules that name it
    const auto 价值 = 升序价值(r, 台.类别);
    for (const auto& [等级, 行] : 类->second) {
      if (等级 < 0 || 等级 > 工作台最高等级) continue;  // upgrades stop at the top level
      // Skill 0 makes every window [0, 0] whatever the row says, so the row answers from 1 on.
      std::vector<std::pair<int64_t, int64_t>> 缺;
      for (int64_t s = 1; s <= 上限; ++s) {
        if (有价值在(价值, s * 行->最小倍率, s * 行->最大倍率)) continue;
        if (!缺.empty() && 缺.back().second == s - 1)
          缺.back().second = s;
        else
          缺.emplace_back(s, s);
      }
      if (缺.empty()) continue;
      问题.push_back(格式化(
          "{9}: 类型 {0}（{1}）等级 {2}: {3} {4} 时制作窗口 [{3}×{5}, {3}×{6}] 里没有类别 \"{7}\" "
          "的道具，只会做出道具 0（{3}最高可到 {8}）",
          台.类型, 台.名称, 等级, 台.技能, 区间文本(缺), 行->最小倍率, 行->最大倍率, 台.类别, 上限,
          行首(r, 行.get(), "工作台等级.xml", 格式化("工作台 {0}/等级 {1}", 台.类型, 等级), "最小倍率\"、\"最大倍率")));
    }
  }
}

void 检查战斗数值(const 资源& r, 问题表& 问题) {
  const 道具* 最短 = nullptr;
  for (const auto& [i, p] : r.道具字典) {
    const 道具& d = *p;
    if (d.类别 != "武器") continue;
    const 行址 武器 = 武器行(r, d);
    // Shooting, not melee, scales a weapon with 射击需求 ≥ 1, and the details show that need.
    if (d.索引 >= 400 && d.索引 <= 499 && d.射击需求 < 1)
      问题.push_back(格式化("{0}: 远程武器的射击需求是 {1}，至少要 1，否则按近战加成伤害", 武器.在("射击需求"), d.射击需求));
    if (d.索引 >= 300 && d.索引 <= 399 && d.射击需求 >= 1)
      问题.push_back(格式化("{0}: 近战武器的射击需求是 {1}，会被当成远程武器按射击加成伤害", 武器.在("射击需求"), d.射击需求));
    // Every shot, melee ones too, is a flying text that lives until it has travelled 射程.
    if (d.射程 <= 0)
      问题.push_back(格式化("{0}: 射程 {1} 不是正数，打出的攻击文本当场消失，打不到敌人", 武器.在("射程"), d.射程));
    else if (!最短 || d.射程 < 最短->射程)
      最短 = &d;
    if (d.飞行速度 <= 0)
      问题.push_back(格式化("{0}: 飞行速度 {1} 不是正数，打出的攻击文本停在原地，打不到敌人", 武器.在("飞行速度"), d.飞行速度));
    if (d.冷却 <= 0)
      问题.push_back(格式化("{0}: 冷却 {1} 不是正数，冷却条按 倒计时÷冷却 填充，会除以 0", 武器.在("冷却"), d.冷却));
    if (d.飞行文字.empty())
      问题.push_back(格式化("{0}: 没有飞行文字，玩家打出的攻击文本是空标签，没有可碰撞的大小", 武器.在("飞行文字")));
  }
  if (!最短) return;
  // A zombie stops once the player is within its reach and the player never moves, so a zombie
  // that reaches as far as a weapon stays out of that weapon's reach for the whole fight.
  for (const auto& [i, z] : r.僵尸字典) {
    const int32_t 射程 = std::min(z->射程, 僵尸射程上限);
    if (射程 < 最短->射程) continue;
    问题.push_back(格式化("{6}: 射程 {2} 不低于最短的武器射程 {3}（{4} {5}），拿这件武器站着不动的"
                          "玩家永远打不到僵尸 {0}（{1}）",
                          z->索引, z->名字, 射程, 最短->射程, 最短->索引, 最短->名字,
                          行首(r, z.get(), "僵尸.xml", 格式化("僵尸 {0}（{1}）", z->索引, z->名字), "射程")));
  }
}

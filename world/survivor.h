#pragma once
// npc: another survivor. Born on a survivor card inside a location; once befriended it lives in
// the player's friend list and may fight in the party.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ordered_map.h"
#include "data/fields.h"
#include "data/goods_index.h"
#include "data/item.h"
#include "data/npc_rule.h"

struct npc {
  int32_t 索引 = 0;
  std::string 名称;
  int32_t 等级 = 0;
  std::shared_ptr<道具> 武器;
  std::shared_ptr<道具> 防具;
  int32_t _好感 = 0;  // storage; read through 好感()
  std::shared_ptr<道具> 喜好;
  std::string 价值范围;
  int32_t 血量 = 0;
  int32_t 血量上限 = 0;
  int32_t 移速 = 0;
  bool 在队伍里 = false;
  int32_t 离队倒计时 = 0;
  有序字典<int32_t, std::shared_ptr<道具>> 背包;  // goods: every table item, 数量 = stock
  int32_t 最小价值 = 0;
  int32_t 最大价值 = 0;

  // A blank record with no number, for the save reader.
  npc() = default;
  // A new survivor of level v, with a number, equipment and goods.
  explicit npc(int32_t v);

  int32_t 好感() const;
  void 好感(int32_t v) { _好感 = v; }

  // A rule whose level range covers v, uniformly among those that do. None covers v: throws
  // std::runtime_error naming the level (the tables promise to cover every drawable level).
  static std::shared_ptr<npc生成规则> 选择npc生成规则(int32_t v);
  // Copies of table items within this survivor's value range. 选择道具 falls back to item 0
  // when no consumable is in range; 选择武器/选择防具 give nothing then (the screens show "无").
  std::shared_ptr<道具> 选择道具();
  std::shared_ptr<道具> 选择武器();
  std::shared_ptr<道具> 选择防具();
  // 30 to 50 pieces of goods in range, repeats allowed; vehicles never. Clears every entry first.
  void 初始化背包();
  // The same re-roll, the same draws, with the candidates from an index of the table: the
  // clock's pass over every friend. Clears only what the last re-roll stocked, unless the goods
  // were changed by other hands since.
  void 初始化背包(货物索引& 索引);
  // Whoever changes goods counts other than by a re-roll calls this (a trade does), so the next
  // re-roll clears every entry again.
  void 货物已动() { 进货_ = {}; }

 private:
  // Not saved, not copied: where the last re-roll's candidates and stock sit in 背包, while
  // nothing else has changed the goods. A loaded or copied survivor starts without it.
  struct 进货记录 {
    bool 有效 = false;
    std::vector<int32_t> 候选键;     // the candidates of the last re-roll, in table order
    std::vector<道具*> 候选货物;     // their entries in 背包 (null: not there yet)
    std::vector<道具*> 已进货;       // the entries that re-roll raised from 0
    std::vector<int32_t> 抽中;       // room for the picks of a re-roll
    进货记录() = default;
    进货记录(const 进货记录&) {}
    进货记录& operator=(const 进货记录&) {
      *this = 进货记录{};
      return *this;
    }
    进货记录(进货记录&&) = default;
    进货记录& operator=(进货记录&&) = default;
  };
  进货记录 进货_;

  void 进货(const std::vector<int32_t>& 键);
};

template <>
struct 字段表<npc> {
  using R = npc;
  static constexpr auto 全部 = std::tuple{
      字段定义("索引", &R::索引),         字段定义("名称", &R::名称),
      字段定义("等级", &R::等级),         字段定义("武器", &R::武器),
      字段定义("防具", &R::防具),         字段定义("_好感", &R::_好感),
      字段定义("喜好", &R::喜好),         字段定义("价值范围", &R::价值范围),
      字段定义("血量", &R::血量),         字段定义("血量上限", &R::血量上限),
      字段定义("移速", &R::移速),         字段定义("在队伍里", &R::在队伍里),
      字段定义("离队倒计时", &R::离队倒计时), 字段定义("背包", &R::背包),
      字段定义("最小价值", &R::最小价值), 字段定义("最大价值", &R::最大价值),
  };
};

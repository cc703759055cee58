#pragma once
// What one game came to, and the lines and CSV the bot writes about a run of games.

#include <ostream>
#include <string>
#include <vector>

namespace bot {

struct 对局结果 {
  int 种子 = 0;
  std::string 风格;
  double 天数 = 0;          // days survived, from the main screen's time text
  std::string 结束原因 = "days";  // death, days, stuck, steps, crash
  int 城市 = 0;             // the highest city index reached
  int 领主 = 0;             // lords beaten
  bool 首城领主 = false;    // one of them was city 0's
  int 复活 = 0;             // revivals by advert (--revive)
  int 等级 = 0;             // from the character sheet
  int 好友 = 0;             // from the roster
  double 秒 = 0;            // wall time the game took
  std::vector<std::string> 发现;  // stuck states and raw texts seen, one line each
};

// One line per game: "seed 7 careful: 12.4 days, death, city 0, lords 0, level 3, friends 1".
std::string 单局行(const 对局结果& r);
// Median and quartiles of days, share of games that reached city 1.
std::string 汇总(const std::vector<对局结果>& rs);
// One line per city some game reached: how many games got there, and of the games that ended
// there the median days and what ended them ("city 2: reached 7/10, ended here 3 (median 88.1
// days: death 3)").
std::string 分城汇总(const std::vector<对局结果>& rs);
// CSV with the header seed,style,days,ended_by,cities,lords,level,friends.
void 写CSV(std::ostream& o, const std::vector<对局结果>& rs);
// The one-line form a child process hands back to the parent, and its reading.
std::string 编码(const 对局结果& r);
bool 解码(const std::string& 行, 对局结果& r);

}  // namespace bot

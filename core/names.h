#pragma once
// Built-in lists of 随机名字: one UTF-8 character per entry.

#include <string>
#include <vector>

const std::vector<std::string>& 姓氏表();  // 470 surnames, common ones repeated
const std::vector<std::string>& 名字池();  // 527 given-name characters

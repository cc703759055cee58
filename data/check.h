#pragma once
// The content check behind `hourfall --check-data`: the cross-table promises the rules rely on
// (fixed item keys, survivor rules for every level a location draws, workbench rows, horde and
// lord rows, draws that land on real items, battle numbers; see check_play.h), so a content
// edit cannot silently break a game in its tenth hour.

#include <ostream>
#include <string>
#include <vector>

class 资源;

// One line per problem of the loaded tables; empty when the content is sound.
std::vector<std::string> 检查内容(const 资源& r);

// Every template under the resource roots' 预制体 folders, read and checked as the game reads
// it (core's behaviours registered first); one line per faulty file.
std::vector<std::string> 检查模板();

// Checks the templates, then loads the nine tables (resource roots must be set) into 资源::单例() and checks them. Prints
// each problem, or the load fault, on its own line and returns 1; on a clean set prints one
// summary line and returns 0.
int 检查数据(std::ostream& out);

#pragma once
// --check-texts: watches every label drawn and collects those that do not fit their box and,
// when the game does not speak Chinese, those that still show Chinese. Survivors' names are
// kept as they are in every language, so a run of one to three Chinese characters drawn from
// the name lists is not counted.

#include <ostream>
#include <string_view>

void 开始检查文字();
// Writes one line per problem (node path, what, the text) and says how many; 0 when none.
int 报告文字问题(std::ostream& out);
// True when every Chinese character in `text` belongs to a survivor's name.
bool 只有名字是中文(std::string_view text);

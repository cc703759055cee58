#pragma once
// SHA-256 of a text as 64 lowercase hex digits. Gift codes ship as these digests, so the
// configuration that goes out with the game does not give the codes away.

#include <string>
#include <string_view>

std::string 摘要SHA256(std::string_view 文本);

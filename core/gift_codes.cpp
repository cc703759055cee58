/*
 * Builds the gift code table from the config list and matches typed codes against it. An item that
 * fails a check leaves a message in 问题 and no entry in 条目, so a bad line never stops the lines
 * after it. Lookup hashes the typed text and compares digests as plain strings.
 */
#include "core/gift_codes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "core/config.h"
#include "core/digest.h"

namespace {

// The whole text has to be used up: "500" gives 500, while "12a", "+5", "" and values beyond
// int32_t give nothing.
std::optional<int32_t> 整数(const std::string& s) {
  int32_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Lower-cases the digest so that later comparisons can be exact.
std::optional<std::string> 十六进制摘要(std::string s) {
  if (s.size() != 64) return std::nullopt;
  for (char& c : s) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return s;
}

}  // namespace

礼包码表 礼包码表::读取() {
  礼包码表 t;
  for (const auto& item : 配置::列表("礼包码")) {
    auto 错 = [&](const std::string& what) { t.问题.push_back(item.来源 + ": " + what); };
    if (item.名称 != "码") {
      错("<" + item.名称 + "> is not <码>");
      continue;
    }
    礼包码条目 e;
    e.来源 = item.来源;
    auto digest = 十六进制摘要(item.取("摘要").value_or(""));
    if (!digest) {
      错("摘要 must be the 64 hex digits of a SHA-256");
      continue;
    }
    e.摘要 = *digest;
    e.种类 = item.取("种类").value_or("");
    if (e.种类.empty()) {
      错("no 种类");
      continue;
    }
    bool ok = true;
    // A missing attribute keeps its default (道具 0, 数量 1). The loop goes on after a bad number, so
    // both can be reported.
    for (auto [name, field] : {std::pair{"道具", &e.道具}, std::pair{"数量", &e.数量}}) {
      auto text = item.取(name);
      if (!text) continue;
      auto v = 整数(*text);
      if (!v) {
        错(std::string(name) + "=\"" + *text + "\" is not a whole number");
        ok = false;
      } else {
        *field = *v;
      }
    }
    if (!ok) continue;
    // Runs on the lower-cased digest, so repeats that differ only in letter case are caught; the
    // first entry stays.
    auto same = [&](const 礼包码条目& o) { return o.摘要 == e.摘要; };
    if (std::any_of(t.条目.begin(), t.条目.end(), same)) {
      错("the same 摘要 as an earlier code");
      continue;
    }
    t.条目.push_back(std::move(e));
  }
  return t;
}

const 礼包码条目* 礼包码表::查找(std::string_view 码) const {
  if (码.empty()) return nullptr;
  const std::string d = 摘要SHA256(码);
  for (const auto& e : 条目)
    if (e.摘要 == d) return &e;
  return nullptr;
}

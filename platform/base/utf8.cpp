/*
 * Reads, checks and builds UTF-8 text. decodeOne() alone judges what is valid, and the other
 * readers step by the length it reports. That length is at least 1 even for bad bytes, so their
 * loops always end.
 */
#include "platform/base/utf8.h"

namespace plat::utf8 {

Decoded decodeOne(std::string_view s) {
  auto c = static_cast<unsigned char>(s[0]);
  if (c < 0x80) return {c, 1, true};
  // Lead bytes: 110xxxxx, 1110xxxx, 11110xxx; a continuation byte (10xxxxxx) cannot start one.
  int len = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || s.size() < size_t(len)) return {};
  // Keeps the payload bits of the lead byte: masks 0x1F, 0x0F and 0x07 for lengths 2, 3 and 4. C3
  // A9 gives 3, then (3 << 6) | 0x29 = U+00E9.
  char32_t cp = c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    auto cc = static_cast<unsigned char>(s[size_t(k)]);
    if ((cc >> 6) != 0x2) return {};
    cp = (cp << 6) | (cc & 0x3F);
  }
  // The smallest code point that needs each length, indexed by length. C0 80 decodes to 0, below
  // 0x80, so it is refused as overlong.
  static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kShortest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, len, true};
}

std::u32string decode(std::string_view s, Invalid bad) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    Decoded d = decodeOne(s.substr(i));
    if (d.ok || bad == Invalid::Replace) out.push_back(d.cp);
    // A truncated E2 82 advances one byte at a time and so yields two replacements, not one.
    i += size_t(d.length);
  }
  return out;
}

bool isValid(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    Decoded d = decodeOne(s.substr(i));
    if (!d.ok) return false;
    i += size_t(d.length);
  }
  return true;
}

std::string dropInvalid(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    Decoded d = decodeOne(s.substr(i));
    if (d.ok) out.append(s.substr(i, size_t(d.length)));
    i += size_t(d.length);
  }
  return out;
}

// U+20AC takes the three-byte branch and becomes E2 82 AC.
void append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string encode(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) append(out, c);
  return out;
}

size_t count(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i = next(s, i)) ++n;
  return n;
}

size_t next(std::string_view s, size_t i) {
  if (i >= s.size()) return s.size();
  return i + size_t(decodeOne(s.substr(i)).length);
}

// Joiners go only between characters, so a single one comes back unchanged. "x12" grows from 3 to
// 9 bytes, as each joiner takes three. Bad bytes are copied as they are.
std::string unbreakable(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (size_t i = 0; i < s.size();) {
    const size_t j = next(s, i);
    if (i > 0) append(out, kWordJoiner);
    out.append(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// Also removes joiners that were in the text before unbreakable() added its own; bad bytes stay.
std::string withoutJoiners(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t j = next(s, i);
    const Decoded d = decodeOne(s.substr(i));
    if (!(d.ok && d.cp == kWordJoiner)) out.append(s.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace plat::utf8

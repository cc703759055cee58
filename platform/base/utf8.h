#pragma once
// The one UTF-8 codec: strict, so every part of the platform agrees on what a character is.
// Overlong forms, surrogates (U+D800..U+DFFF), code points above U+10FFFF, truncated
// sequences and stray continuation bytes are all invalid.

#include <cstddef>
#include <string>
#include <string_view>

namespace plat::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
  char32_t cp = kReplacement;  // kReplacement when not ok
  int length = 1;              // bytes taken; a bad sequence takes its first byte only
  bool ok = false;
};

// The code point at the start of s (s must not be empty).
Decoded decodeOne(std::string_view s);

// What decode does with a bad sequence: shows it as U+FFFD, or leaves it out.
enum class Invalid { Replace, Drop };

std::u32string decode(std::string_view s, Invalid bad = Invalid::Replace);
bool isValid(std::string_view s);
// s without its bad sequences.
std::string dropInvalid(std::string_view s);

// Code points that cannot be encoded (surrogates, above U+10FFFF) become U+FFFD.
void append(std::string& out, char32_t cp);
std::string encode(std::u32string_view s);

// Code points in s, a bad sequence counting as one per byte it takes, as decode sees them.
size_t count(std::string_view s);
// The byte offset of the code point after the one at i (s.size() at most).
size_t next(std::string_view s, size_t i);

// U+2060 WORD JOINER: a text line never breaks on either side of it; it takes no room and is
// never drawn.
inline constexpr char32_t kWordJoiner = 0x2060;
// s with a word joiner between every two of its characters, so a wrapped text keeps it on one
// line (a name with its count, say) unless it is wider than the line itself.
std::string unbreakable(std::string_view s);
// s without its word joiners: the characters a reader sees.
std::string withoutJoiners(std::string_view s);

}  // namespace plat::utf8

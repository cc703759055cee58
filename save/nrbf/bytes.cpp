/*
 * Checks and mends UTF-8, reads length-prefixed strings out of the input, and gives page-range
 * hints to the system. Both text functions step through the bytes with sequence_at, so they agree
 * on what is well formed, and Cursor::lps applies the same check unless told not to. The page
 * functions share no state with the rest.
 */
#include "save/nrbf/bytes.h"

#if !defined(__EMSCRIPTEN__) && (defined(__unix__) || defined(__APPLE__))
#include <sys/mman.h>
#include <unistd.h>
#define HF_NRBF_DISCARD 1
#endif

namespace nrbf {

namespace {

// The length of the well-formed sequence at p, or 0.
int sequence_at(const unsigned char* p, const unsigned char* end) {
  unsigned c = *p;
  if (c < 0x80) return 1;
  int n;
  unsigned cp;
  if (c >= 0xC2 && c <= 0xDF) n = 1, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) n = 2, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) n = 3, cp = c & 0x07;
  else return 0;
  // A lead byte with n continuation bytes needs n + 1 bytes in all, so this test must come before
  // p[i] is read.
  if (end - p <= n) return 0;
  for (int i = 1; i <= n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  // E0 80 80 decodes to 0, below 0x800, and is refused as overlong. Two-byte forms need no such
  // test because leads C0 and C1 were already turned away.
  if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return n + 1;
}

}  // namespace

bool valid_utf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    int n = sequence_at(p, end);
    if (!n) return false;
    p += n;
  }
  return true;
}

std::string repair_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    int n = sequence_at(p, end);
    if (n) {
      out.append(reinterpret_cast<const char*>(p), std::size_t(n));
      p += n;
    } else {
      out.append("\xEF\xBF\xBD");
      // Stepping one byte keeps a good sequence that starts right after a bad byte.
      ++p;
    }
  }
  return out;
}

std::string_view Cursor::lps(const char* what, bool check_utf8) {
  std::size_t at = offset();
  std::uint32_t len = 0;
  for (int i = 0;; ++i) {
    std::uint8_t b = u8(what);
    // The fifth byte may add bits 28 to 30 only. Shorter lengths stop earlier: AC 02 gives 0x2C +
    // (2 << 7) = 300.
    if (i == 4) {
      if (b & 0x80) throw Error(at, std::string("length of ") + what + " runs past 5 bytes");
      if (b > 0x07) throw Error(at, std::string("length of ") + what + " is larger than 2^31-1");
      len |= std::uint32_t(b) << 28;
      break;
    }
    len |= std::uint32_t(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) break;
  }
  if (len > left())
    throw Error(at, std::string(what) + " claims " + std::to_string(len) + " bytes but " + std::to_string(left()) +
                        " are left");
  const char* p = reinterpret_cast<const char*>(take(len, what));
  std::string_view s(p, len);
  if (check_utf8 && !valid_utf8(s)) throw Error(at, std::string(what) + " is not valid UTF-8");
  return s;
}

void discard_pages(const void* begin, std::size_t bytes) {
#ifdef HF_NRBF_DISCARD
  static const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
  std::uintptr_t b = std::uintptr_t(begin), e = b + bytes;
  // Rounds inward so that neighbours on an edge page are untouched: with 4096-byte pages, 100 to
  // 9000 becomes 4096 to 8192.
  b = (b + page - 1) / page * page;
  e = e / page * page;
  if (e > b) ::madvise(reinterpret_cast<void*>(b), e - b, MADV_DONTNEED);
#else
  (void)begin;
  (void)bytes;
#endif
}

void prepare_pages(void* begin, std::size_t bytes) {
#if defined(HF_NRBF_DISCARD) && defined(__linux__)
  constexpr int kPopulateWrite = 23;  // MADV_POPULATE_WRITE, Linux 5.14; older kernels refuse it
  static const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
  std::uintptr_t b = std::uintptr_t(begin), e = b + bytes;
  b = (b + page - 1) / page * page;
  e = e / page * page;
  if (e > b) ::madvise(reinterpret_cast<void*>(b), e - b, kPopulateWrite);
#else
  (void)begin;
  (void)bytes;
#endif
}

}  // namespace nrbf

// Hostile input: every fault must come out as nrbf::Error, with the offset and the reason,
// before anything large is allocated; never a crash, a hang or another exception.

#include "craft.h"
#include "sample.h"

#include "save/nrbf/reader.h"
#include "save/nrbf/type_name.h"
#include "save/nrbf/writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace nrbf;

namespace {

// Feeds the reader damaged, contradictory or oversized byte streams and checks how it refuses
// them. The streams come from two sources: valid files produced by the writer and then cut or
// altered, and small ones put together field by field with Craft. Where the text of the result is
// enough, a test goes through outcome(); where the fault's position matters, it calls read itself
// and inspects the Error. The last two tests cover volume and the class filter. The tests share no
// changing state, so they can run in any order.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The outcome of reading: "" when it loads, the message of the Error otherwise; any other
// exception fails the test.
std::string outcome(const std::vector<std::uint8_t>& bytes, const ReadOptions& o = {}) {
  try {
    read(bytes, o);
    return "";
  } catch (const Error& e) {
    return e.what();
  } catch (const std::exception& e) {
    // Handlers are tried in order, so an Error never gets here; a std::bad_alloc from an oversized
    // allocation would. ADD_FAILURE marks the test as failed without leaving the function, so the
    // caller's loop carries on with its next input.
    ADD_FAILURE() << "not an nrbf::Error: " << e.what();
    return "other";
  }
}

// The bytes come from our own writer with its default options, so these tests need neither a
// stored file nor Mono.
std::vector<std::uint8_t> sample_file() { return write(to_graph(build_样本(), "hourfall")); }

TEST(NrbfHostile, EveryTruncationIsAnError) {
  for (const auto& full : {sample_file(), write(to_graph(build_批量(), "hourfall"))}) {
    // The loop stops one byte short of the whole file, so the longest prefix lacks just the final
    // MessageEnd byte.
    for (std::size_t n = 0; n < full.size(); ++n) {
      std::vector<std::uint8_t> cut(full.begin(), full.begin() + std::ptrdiff_t(n));
      try {
        read(cut);
        ADD_FAILURE() << "a file cut to " << n << " bytes loaded";
      } catch (const Error& e) {
        // The bound includes n, because running out of input can be reported at the position just
        // behind the last byte. For n = 0 that leaves 0 as the one permitted offset.
        EXPECT_LE(e.offset(), n) << e.what();
      }
    }
    // The uncut file has to load; otherwise the errors above could come from a bad sample and not
    // from the cut.
    EXPECT_EQ(outcome(full), "");
  }
}

// Any single corrupted byte either still loads or is an Error.
TEST(NrbfHostile, EveryCorruptedByteIsHandled) {
  const std::vector<std::uint8_t> full = sample_file();
  ReadOptions filtered;
  filtered.accept_class = sample_class;
  for (std::size_t i = 0; i < full.size(); ++i) {
    // A byte of 0x05 becomes 0x00, 0xFF, 0x06 and 0x45 in turn. The cast wraps 0xFF + 1 to 0x00. A
    // value may equal the original byte or another variant, which does no harm since loading is
    // also a permitted result.
    for (std::uint8_t v : {std::uint8_t(0x00), std::uint8_t(0xFF), std::uint8_t(full[i] + 1), std::uint8_t(full[i] ^ 0x40)}) {
      std::vector<std::uint8_t> bad = full;
      bad[i] = v;
      // The result is dropped on purpose: both a load and an Error pass, and outcome() itself
      // fails the test on another std::exception.
      outcome(bad);
      outcome(bad, filtered);
    }
  }
}

// One crafted stream and the Error it must cause. The stream is a function, so it is built when
// its case runs, and expect is a part of the message, not the whole of it.
struct Case {
  const char* name;
  std::function<Craft()> bytes;
  const char* expect;
  std::size_t offset = kNoOffset;  // checked when given
};

// Offsets follow from record sizes. The header takes 17 bytes (one type byte, four Int32), and
// string(1, "x") takes 7 (type, id, length byte, one character), so a file ending there fails at
// 24. A string's length prefix starts at 17 + 1 + 4 = 22; its bytes E8 07 mean 0x68 + 7 * 128 =
// 1000.
const std::vector<Case>& cases() {
  // Sizes are picked to break careless arithmetic: 65536 x 65536 is 2^32, which wraps to 0 in 32
  // bits. A single five-byte null run can stand for 2^31-1 elements, so the bytes left cannot
  // bound a string array, and that case expects a limit to be exceeded instead.
  static const std::vector<Case> all = {
      {"empty input", [] { return Craft(); }, "file ends inside the header", 0},
      {"not a stream", [] { return Craft().u8(5).i32(1); }, "first record is not a header", 0},
      {"version 2.0", [] { return Craft().u8(0).i32(1).i32(-1).i32(2).i32(0); }, "unsupported format version 2.0"},
      {"no MessageEnd", [] { return Craft().header().string(1, "x"); }, "file ends inside a record", 24},
      {"root never defined", [] { return Craft().header(7).string(1, "x").end(); }, "root object id 7 is never defined"},
      {"unknown record type", [] { return Craft().header().u8(99); }, "record type 99", 17},
      {"MethodCall record", [] { return Craft().header().u8(21).i32(0); }, "record type 21 (MethodCall)"},
      {"reference at the top level", [] { return Craft().header().ref(1).end(); }, "cannot stand at the top level"},
      {"member count 2^31-1",
       [] { return Craft().header().library(2, "L").u8(5).i32(1).lps("A").i32(kMax).bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}); },
       "claims 2147483647 members with 10 bytes left"},
      {"negative member count", [] { return Craft().header().u8(4).i32(1).lps("A").i32(-1); }, "claims -1 members"},
      {"int array of 2^31-1", [] { return Craft().header().u8(15).i32(1).i32(kMax).u8(8).bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}); },
       "an array of 2147483647 Int32 values with 10 bytes left", 17},
      {"object array of 2^31-1", [] { return Craft().header().u8(16).i32(1).i32(kMax).bytes({10, 10, 10, 10, 10, 10, 10, 10}); },
       "an array of 2147483647 elements exceeds"},
      {"string array of 2^31-1 as nulls",
       [] { return Craft().header().u8(17).i32(1).i32(kMax).u8(14).i32(kMax).end(); }, "exceeds"},
      {"rectangular 65536 x 65536",
       [] { return Craft().header().u8(7).i32(1).u8(2).i32(2).i32(65536).i32(65536).u8(1); }, "more than 2^31-1 elements"},
      {"negative array length", [] { return Craft().header().u8(17).i32(1).i32(-3); }, "negative array length -3"},
      {"rank 0", [] { return Craft().header().u8(7).i32(1).u8(2).i32(0); }, "rank 0 does not fit"},
      {"rank 2 of a single array", [] { return Craft().header().u8(7).i32(1).u8(0).i32(2).i32(1).i32(1); }, "rank 2 does not fit"},
      {"unknown array shape", [] { return Craft().header().u8(7).i32(1).u8(6).i32(1); }, "unknown array shape 6"},
      {"string longer than the file", [] { return Craft().header().u8(6).i32(1).bytes({0xE8, 0x07}).bytes({'a', 'b'}); },
       "claims 1000 bytes but 2 are left", 22},
      {"length of six bytes", [] { return Craft().header().u8(6).i32(1).bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}); },
       "runs past 5 bytes"},
      {"length past 2^31-1", [] { return Craft().header().u8(6).i32(1).bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}); },
       "larger than 2^31-1"},
      {"invalid UTF-8", [] { return Craft().header().u8(6).i32(1).lps("\xC3\x28").end(); }, "not valid UTF-8"},
      {"overlong UTF-8", [] { return Craft().header().u8(6).i32(1).lps("\xC0\xAF").end(); }, "not valid UTF-8"},
      {"dangling reference", [] { return Craft::root_with(1).ref(99).end(); }, "object id 99, which the file never defines", 42},
      {"reference to id 0", [] { return Craft::root_with(1).ref(0).end(); }, "cannot be referenced"},
      {"string member refers to an array",
       [] { return Craft::root_with(1).ref(5).u8(15).i32(5).i32(1).u8(8).i32(3).end(); }, "member 'm'"},
      {"string[] holds itself", [] { return Craft().header().u8(17).i32(1).i32(1).ref(1).end(); }, "declared a string"},
      {"record[] holds itself",
       [] { return Craft().header().library(2, "L").u8(7).i32(1).u8(0).i32(1).i32(1).u8(4).lps("A").i32(2).ref(1).end(); },
       "declared a class"},
      {"int[] member refers to a long[]",
       [] { return Craft::root_with(7, {8}).ref(5).u8(15).i32(5).i32(1).u8(9).i64(3).end(); }, "declared a primitive array"},
      {"string[] member refers to object[]", [] { return Craft::root_with(6).ref(5).u8(16).i32(5).i32(0).end(); },
       "declared string[]"},
      {"duplicate object id", [] { return Craft().header().string(1, "a").string(1, "b").end(); }, "object id 1 is defined twice",
       24},
      {"duplicate library id", [] { return Craft().header().library(2, "L").library(2, "M").end(); }, "library id 2 is defined twice"},
      {"undefined library", [] { return Craft().header().u8(5).i32(1).lps("A").i32(0).i32(9).end(); },
       "library id 9 is not defined"},
      {"metadata never defined", [] { return Craft().header().u8(1).i32(1).i32(4).end(); }, "not defined before"},
      {"metadata of a string", [] { return Craft().header().string(4, "s").u8(1).i32(1).i32(4).end(); }, "not a class instance"},
      {"metadata of itself", [] { return Craft().header().u8(1).i32(1).i32(1).end(); }, "not defined before"},
      {"class without member types", [] { return Craft().header().u8(3).i32(1).lps("A").i32(0).i32(2).end(); },
       "carry no member types"},
      {"unknown binary type", [] { return Craft::root_with(8); }, "unknown binary type 8"},
      {"primitive type 4", [] { return Craft::root_with(0, {4}); }, "invalid primitive type 4"},
      {"primitive array of String", [] { return Craft::root_with(7, {18}); }, "invalid primitive type 18"},
      {"boxed Null", [] { return Craft::root_with(2).u8(8).u8(17).end(); }, "invalid primitive type 17"},
      {"null run in a member", [] { return Craft::root_with(2).u8(13).u8(2).end(); }, "runs only occur in arrays"},
      {"null run past the array", [] { return Craft().header().u8(17).i32(1).i32(2).u8(13).u8(3).end(); },
       "a run of 3 nulls where 2"},
      {"empty null run", [] { return Craft().header().u8(17).i32(1).i32(2).u8(14).i32(0).end(); }, "a run of 0 nulls"},
      {"MessageEnd inside an object", [] { return Craft::root_with(1).end(); }, "record type 11 (MessageEnd) cannot stand for a value"},
      {"header inside an object", [] { return Craft::root_with(2).header(); }, "record type 0"},
      {"DateTime past 9999", [] { return Craft::root_with(0, {13}).i64(3155378975999999999 + 1).end(); }, "past the year 9999"},
      {"Char that is no UTF-8", [] { return Craft::root_with(0, {3}).u8(0xFF).end(); }, "a Char"},
      {"Char of four bytes", [] { return Craft::root_with(0, {3}).bytes({0xF0, 0x9F, 0x98, 0x80}).end(); }, "a Char"},
      {"Decimal that is no number", [] { return Craft::root_with(0, {5}).lps("12abc").end(); }, "not a number"},
      {"primitive in a class member", [] { return Craft::root_with(4, {'\x01', 'A', 2, 0, 0, 0}).u8(8).u8(8).i32(1).end(); },
       "a primitive where a reference is declared"},
      {"string in a class member", [] { return Craft::root_with(4, {'\x01', 'A', 2, 0, 0, 0}).string(3, "x").end(); },
       "declared a class"},
  };
  return all;
}

TEST(NrbfHostile, CraftedFaults) {
  for (const Case& k : cases()) {
    SCOPED_TRACE(k.name);
    std::vector<std::uint8_t> bytes = k.bytes().b;
    try {
      // Called directly because outcome() would keep the message and lose the offset. An exception
      // other than Error is not caught here and ends the loop over the cases.
      read(bytes);
      ADD_FAILURE() << "loaded";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(k.expect), std::string::npos) << e.what();
      if (k.offset != kNoOffset) {
        EXPECT_EQ(e.offset(), k.offset) << e.what();
      }
      // Equality is legitimate: the case without MessageEnd is 24 bytes long and fails at offset
      // 24.
      EXPECT_LE(e.offset(), bytes.size());
    }
  }
}

// Many small records of one kind must cost linear time, not a lookup over all the others.
TEST(NrbfHostile, ManyLibrariesClassesAndIdsStayLinear) {
  Craft c;
  // Root id 3 lies outside all the id ranges below, which do not overlap either, so no duplicate
  // id can stop the reading early.
  c.header(3);
  for (std::int32_t i = 0; i < 200000; ++i) c.library(1000000 + i, "库" + std::to_string(i));
  for (std::int32_t i = 0; i < 100000; ++i) c.u8(4).i32(2000000 + i).lps("C" + std::to_string(i)).i32(0);
  // Steps of 7919 spread the ids up to 796892081, still within Int32, so a table indexed directly
  // by id would need hundreds of millions of slots.
  for (std::int32_t i = 0; i < 100000; ++i) c.string(i * 7919 + 5000000, "s");
  c.end();
  // This particular error shows that the reader got through all 400000 records. No assertion
  // measures time; a lookup over all the others would show as a very long run.
  EXPECT_NE(outcome(c.b).find("root object id 3 is never defined"), std::string::npos);
}

TEST(NrbfHostile, ClassesOutsideTheFilterAreRefusedAtTheirRecord) {
  ClassFilter f;
  f.allow("A").allow_collections();
  ReadOptions o;
  o.accept_class = f.predicate();
  // The control: an accepted class must load under this filter, or the refusals below would prove
  // nothing.
  Craft ok = Craft::root_with(0, {8}).i32(1).end();
  EXPECT_EQ(outcome(ok.b, o), "");

  Craft evil;
  // The refused class is the member value of an accepted one. Its record starts at 17 (header) + 7
  // (library) + 18 (class A up to its first value) = 42, the offset expected below.
  evil.header().library(2, "L").one_member_class(1, 2).u8(4).i32(3).lps("System.IO.FileInfo").i32(0).end();
  EXPECT_EQ(outcome(evil.b, o), "offset 42: class 'System.IO.FileInfo' is not accepted");

  Craft generic;
  // Collections are allowed, but the element type is not, so the filter has to judge the type
  // arguments inside a generic name as well.
  generic.header().u8(4).i32(1).lps("System.Collections.Generic.List`1[[Evil, X]]").i32(0).end();
  EXPECT_NE(outcome(generic.b, o).find("is not accepted"), std::string::npos);
}

}  // namespace

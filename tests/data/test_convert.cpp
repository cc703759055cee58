// Strict conversion of attribute texts: the whole text is the number, within the type's range.

#include <gtest/gtest.h>

#include <optional>

#include "data/convert.h"

namespace {

struct 整数例 {
  const char* 文本;
  std::optional<int64_t> 期望;  // nullopt: refused
};

TEST(转换, 整数与长整数) {
  // The cases include both ends of the 32-bit range and the first value above it, which must be
  // refused, not wrapped or clamped.
  const 整数例 int例[] = {
      {"0", 0},           {"42", 42},         {"-17", -17},  {"2147483647", 2147483647},
      {"-2147483648", -2147483648LL},         {"2147483648", std::nullopt}, {"+5", std::nullopt},
      {" 5", std::nullopt}, {"5 ", std::nullopt}, {"", std::nullopt},     {"1.5", std::nullopt},
      {"12a", std::nullopt}, {"0x10", std::nullopt}, {"-", std::nullopt},
  };
  for (const auto& c : int例) {
    SCOPED_TRACE(c.文本);
    // An empty 期望 selects the throwing branch, so it is dereferenced only when it holds a value.
    if (c.期望)
      EXPECT_EQ(转整数(c.文本), *c.期望);
    else
      EXPECT_THROW(转整数(c.文本), 转换错误);
  }
  EXPECT_EQ(转长整数("9000000000"), 9000000000LL);
  EXPECT_EQ(转长整数("-9223372036854775808"), INT64_MIN);
  EXPECT_THROW(转长整数("9223372036854775808"), 转换错误);
  EXPECT_THROW(转长整数("1e3"), 转换错误);
}

TEST(转换, 超出范围的消息说出类型) {
  try {
    转整数("3000000000");
    // Reached only if nothing was thrown. The plain try block is used because the message itself
    // is examined.
    FAIL();
  } catch (const 转换错误& e) {
    EXPECT_NE(std::string(e.what()).find("int"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("3000000000"), std::string::npos) << e.what();
  }
}

TEST(转换, 实数用点作小数点) {
  EXPECT_FLOAT_EQ(转实数("2.5"), 2.5f);
  EXPECT_FLOAT_EQ(转实数("-0.25"), -0.25f);
  EXPECT_FLOAT_EQ(转实数("3"), 3.0f);
  EXPECT_FLOAT_EQ(转实数(".5"), 0.5f);
  EXPECT_FLOAT_EQ(转实数("1e3"), 1000.0f);
  // "1e39" is well formed but exceeds the largest float, about 3.4e38. Infinity and NaN are
  // refused even though common number parsers accept them.
  for (const char* bad : {"2,5", "", " 1", "1 ", "inf", "nan", "-inf", "1e39", "1.2.3", "+1", "0x1p3", "abc"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(转实数(bad), 转换错误);
  }
}

TEST(转换, 布尔) {
  EXPECT_TRUE(转布尔("1"));
  EXPECT_FALSE(转布尔("0"));
  // "01" is refused although its numeric value is 1: only the exact texts "1" and "0" count.
  for (const char* bad : {"True", "false", "yes", "2", "", " 1", "01"}) EXPECT_THROW(转布尔(bad), 转换错误) << bad;
}

TEST(转换, 范围文本) {
  EXPECT_EQ(解析范围("3-12"), (范围{3, 12}));
  EXPECT_EQ(解析范围("5-5"), (范围{5, 5}));
  EXPECT_EQ(解析范围("3"), (范围{3, 3}));
  EXPECT_EQ(解析范围("9-2"), (范围{9, 2}));  // the order is the caller's to check
  // The dash is the separator, so a negative bound can't be written. The last text has the right
  // shape, but its upper bound does not fit an int.
  for (const char* bad : {"", "-3-5", "3-", "-3", "a-b", "1.5-2", " 1-2", "1-2 ", "2-6-x", "1-3-7", "+1-2", "1-99999999999"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(解析范围(bad), 转换错误);
  }
}

}  // namespace

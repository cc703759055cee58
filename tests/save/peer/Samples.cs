// Test classes and the samples built from them. The C++ side (tests/save/sample.cpp) builds
// the same samples; field names, order and values must match it exactly. A new sample is a
// builder in All and its twin in sample.cpp.
using System;
using System.Collections.Generic;

[Serializable]
public class 物品
{
    public int 数量;
    public long 编号;
    public float 重量;
    public bool 可用;
    public DateTime 时间;
    public string 名称;
    public string[] 标签;
}

[Serializable]
public class 样本
{
    public int 整数;
    public long 长整数;
    public float 单精度;
    public bool 真假;
    public DateTime 日期;
    public DateTime 最小日期;
    public string 文本;
    public string 空文本;
    public string[] 文本数组;
    public List<物品> 物品列表;
    public List<string> 名字列表;
    public List<int> 数字列表;
    public List<物品> 空列表;
    public Dictionary<int, 物品> 物品字典;
    public Dictionary<string, int> 计数;
    public Dictionary<int, 物品> 空字典;
    public ValueTuple<int, int> 坐标;
    public Dictionary<string, ValueTuple<int, int>> 位置;
    public 物品 共享;
    public 物品 空物品;
}

public static class Samples
{
    public static readonly Dictionary<string, Func<object>> All = new Dictionary<string, Func<object>>
    {
        { "样本", Build },
        { "批量", Bulk },
    };

    static 物品 Item(int n, long id, float w, bool ok, long ticks, DateTimeKind kind, string name, params string[] tags)
    {
        return new 物品 { 数量 = n, 编号 = id, 重量 = w, 可用 = ok, 时间 = new DateTime(ticks, kind), 名称 = name, 标签 = tags };
    }

    public static 样本 Build()
    {
        var a = Item(3, 9000000000L, 1.5f, true, 637000000000000000L, DateTimeKind.Utc, "绷带", "医疗", "轻");
        var b = Item(-7, -1L, 0.25f, false, 630000000000000000L, DateTimeKind.Local, "罐头");
        var c = Item(0, 0L, -2.75f, true, 0L, DateTimeKind.Unspecified, "", "轻", null, "");
        var s = new 样本
        {
            整数 = int.MinValue,
            长整数 = long.MaxValue,
            单精度 = 3.25f,
            真假 = true,
            日期 = new DateTime(2024, 2, 29, 23, 59, 58, DateTimeKind.Local),
            最小日期 = DateTime.MinValue,
            文本 = "幸存者 hourfall ✓",
            空文本 = null,
            文本数组 = new[] { "近战", "探索", null, "近战" },
            物品列表 = new List<物品> { a, b, c },
            名字列表 = new List<string> { "甲", "乙" },
            数字列表 = new List<int> { 1, 2, 3, 4, 5 },
            空列表 = new List<物品>(),
            物品字典 = new Dictionary<int, 物品> { { 7, a }, { -2, c } },
            计数 = new Dictionary<string, int> { { "木头", 12 }, { "铁", 0 }, { "布", 3 } },
            空字典 = new Dictionary<int, 物品>(),
            坐标 = (4, -9),
            位置 = new Dictionary<string, ValueTuple<int, int>> { { "家", (1, 2) } },
            共享 = a,
            空物品 = null,
        };
        return s;
    }

    // Many objects with shared references and collections large enough to grow several times.
    public static List<物品> Bulk()
    {
        var items = new List<物品>();
        for (int i = 0; i < 300; ++i)
        {
            if (i % 7 == 3) { items.Add(items[i / 2]); continue; }
            if (i % 11 == 5) { items.Add(null); continue; }
            var tags = new string[i % 4];
            for (int t = 0; t < tags.Length; ++t) tags[t] = t == 1 ? null : "标签" + (i * t % 5);
            items.Add(Item(i * 37 - 5000, (long)i << 33, i / 8.0f, i % 3 == 0, 630000000000000000L + i * 864000000000L,
                (DateTimeKind)(i % 3), "物品" + i, tags));
        }
        return items;
    }
}

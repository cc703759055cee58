// The .NET side of the save interop tests and benchmarks, run under Mono:
//   peer summary FILE       the fingerprint of FILE's graph (as hourfall-save summary prints it)
//   peer check FILE         FILE's graph compared with Fixture.Build(), differences one per line
//   peer write FILE         Fixture.Build() serialized
//   peer rewrite IN OUT     IN's graph serialized again by BinaryFormatter
//   peer bench FILE N       FILE's graph (as the game holds it: own texts, own attribute maps)
//                           saved to and loaded from Mono's own file N times, medians
//   peer size FILE          the same graph saved once: time and bytes (for graphs too big for
//                           Mono's reader, which grows with the square of the object count)
// Exit code 0 on success. Built with ../peer_shared.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

static class Graph
{
    public static readonly string[] Records =
        { "存档数据", "玩家", "主角等级", "道具", "地图", "地图据点刷新规则", "地图据点内卡牌刷新规则", "僵尸", "工作台等级", "开局礼包", "据点", "据点2", "npc" };

    public static bool IsRecord(Type t) { return t.Assembly == typeof(存档数据).Assembly && Array.IndexOf(Records, t.Name) >= 0; }

    public static FieldInfo[] Fields(Type t)
    {
        return t.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly)
            .OrderBy(f => f.MetadataToken).ToArray();
    }

    public static bool IsWhole(Type t) { return t == typeof(int) || t == typeof(long) || t == typeof(bool); }

    public static object Read(string file)
    {
        using (var f = File.OpenRead(file)) return new BinaryFormatter { Binder = new AnyLibraryBinder() }.Deserialize(f);
    }

    public static void Write(string file, object root)
    {
        using (var f = File.Create(file)) new BinaryFormatter().Serialize(f, root);
    }

    // Every object reachable from o, records once each.
    public static void Walk(object o, HashSet<object> seen, Action<object> record)
    {
        if (o == null || o is string) return;
        Type t = o.GetType();
        if (t.IsPrimitive || o is DateTime) return;
        if (IsRecord(t))
        {
            if (!seen.Add(o)) return;
            record(o);
            foreach (var f in Fields(t)) Walk(f.GetValue(o), seen, record);
            return;
        }
        if (o is IDictionary)
        {
            foreach (DictionaryEntry e in (IDictionary)o) { Walk(e.Key, seen, record); Walk(e.Value, seen, record); }
            return;
        }
        if (o is IEnumerable)
        {
            foreach (var e in (IEnumerable)o) Walk(e, seen, record);
            return;
        }
        if (t.IsValueType) foreach (var f in t.GetFields()) Walk(f.GetValue(o), seen, record);
    }
}

static class Summary
{
    sealed class ByteOrder : IComparer<string>
    {
        public int Compare(string a, string b)
        {
            byte[] x = Encoding.UTF8.GetBytes(a), y = Encoding.UTF8.GetBytes(b);
            for (int i = 0; i < x.Length && i < y.Length; ++i)
                if (x[i] != y[i]) return x[i].CompareTo(y[i]);
            return x.Length.CompareTo(y.Length);
        }
    }

    public static List<string> Lines(object root)
    {
        var count = new Dictionary<string, long>();
        var sum = new Dictionary<string, long>();
        Graph.Walk(root, new HashSet<object>(new Identity()), o =>
        {
            string c = o.GetType().Name;
            count[c] = (count.ContainsKey(c) ? count[c] : 0) + 1;
            foreach (var f in Graph.Fields(o.GetType()))
            {
                if (!Graph.IsWhole(f.FieldType)) continue;
                object v = f.GetValue(o);
                long n = v is bool ? ((bool)v ? 1 : 0) : Convert.ToInt64(v);
                string k = c + "." + f.Name;
                sum[k] = unchecked((sum.ContainsKey(k) ? sum[k] : 0) + n);
            }
        });
        var lines = new List<string>();
        foreach (string c in Graph.Records)
        {
            Type t = typeof(存档数据).Assembly.GetType(c);
            lines.Add(c + "=" + (count.ContainsKey(c) ? count[c] : 0));
            foreach (var f in Graph.Fields(t))
                if (Graph.IsWhole(f.FieldType))
                {
                    string k = c + "." + f.Name;
                    lines.Add(k + "=" + (sum.ContainsKey(k) ? sum[k] : 0));
                }
        }
        lines.Sort(new ByteOrder());
        return lines;
    }
}

// What the game itself holds after building this graph: every record its own texts, every item
// copy its own attribute map. (hourfall's files share both; Mono writes what it holds.)
static class Unshare
{
    public static void Run(object root)
    {
        Graph.Walk(root, new HashSet<object>(new Identity()), o =>
        {
            foreach (var f in Graph.Fields(o.GetType()))
            {
                if (f.FieldType == typeof(string) && f.GetValue(o) != null) f.SetValue(o, new string(((string)f.GetValue(o)).ToCharArray()));
                var m = f.GetValue(o) as Dictionary<string, string>;
                if (m != null)
                {
                    var copy = new Dictionary<string, string>();
                    foreach (var e in m) copy.Add(new string(e.Key.ToCharArray()), new string(e.Value.ToCharArray()));
                    f.SetValue(o, copy);
                }
            }
        });
    }
}

static class GamePeer
{
    static double Median(List<double> v)
    {
        v.Sort();
        int n = v.Count;
        return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    static int Size(string file)
    {
        object g = Graph.Read(file);
        Unshare.Run(g);
        string own = Path.Combine(Path.GetTempPath(), "hourfall-mono-size-" + Process.GetCurrentProcess().Id + ".bin");
        try
        {
            var w = Stopwatch.StartNew();
            Graph.Write(own, g);
            Console.WriteLine("save_ms={0:F1} bytes={1}", w.Elapsed.TotalMilliseconds, new FileInfo(own).Length);
        }
        finally
        {
            File.Delete(own);
        }
        return 0;
    }

    static int Bench(string file, int n)
    {
        object g = Graph.Read(file);
        Unshare.Run(g);
        string own = Path.Combine(Path.GetTempPath(), "hourfall-mono-bench-" + Process.GetCurrentProcess().Id + ".bin");
        var save = new List<double>();
        var load = new List<double>();
        try
        {
            for (int i = 0; i < n; ++i)
            {
                var w = Stopwatch.StartNew();
                Graph.Write(own, g);
                save.Add(w.Elapsed.TotalMilliseconds);
            }
            for (int i = 0; i < n; ++i)
            {
                var w = Stopwatch.StartNew();
                Graph.Read(own);
                load.Add(w.Elapsed.TotalMilliseconds);
            }
            Console.WriteLine("load_ms={0:F1} save_ms={1:F1} bytes={2}", Median(load), Median(save), new FileInfo(own).Length);
        }
        finally
        {
            File.Delete(own);
        }
        return 0;
    }

    static int Main(string[] args)
    {
        // Our side compares this output byte for byte: UTF-8 whatever the locale says (without
        // one, Mono would print every Chinese character as "?").
        Console.OutputEncoding = new System.Text.UTF8Encoding(false);
        try
        {
            if (args.Length == 2 && args[0] == "summary")
            {
                foreach (string l in Summary.Lines(Graph.Read(args[1]))) Console.WriteLine(l);
                return 0;
            }
            if (args.Length == 2 && args[0] == "check")
            {
                // Records and shared category tables are one object in both graphs; other
                // collections compare by value.
                var deep = new Deep(t => Graph.IsRecord(t) || t == typeof(Dictionary<string, float>),
                                    t => Graph.IsRecord(t) ? Graph.Fields(t) : t.GetFields());
                deep.Compare("存档数据", Fixture.Build(), Graph.Read(args[1]));
                foreach (string d in deep.Differences) Console.WriteLine(d);
                return deep.Differences.Count == 0 ? 0 : 1;
            }
            if (args.Length == 2 && args[0] == "write") { Graph.Write(args[1], Fixture.Build()); return 0; }
            if (args.Length == 3 && args[0] == "rewrite") { Graph.Write(args[2], Graph.Read(args[1])); return 0; }
            if (args.Length == 3 && args[0] == "bench") return Bench(args[1], int.Parse(args[2]));
            if (args.Length == 2 && args[0] == "size") return Size(args[1]);
            Console.Error.WriteLine("usage: peer summary|check|write|size FILE | peer rewrite IN OUT | peer bench FILE N");
            return 2;
        }
        catch (Exception e)
        {
            Console.WriteLine("error: " + e);
            return 3;
        }
    }
}

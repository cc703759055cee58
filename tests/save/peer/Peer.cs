// The .NET side of the save-format interop tests, run under Mono:
//   peer write SAMPLE FILE   serializes the named sample with BinaryFormatter
//   peer check SAMPLE FILE   deserializes FILE (any library name) and compares it with the sample
//   peer sizes N             List capacity and Dictionary HashSize after adding 0..N items
// Exit code 0 on success; differences go to stdout, one per line.
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

// Files written elsewhere name their own library; every non-system type is looked up here.
sealed class AnyLibraryBinder : SerializationBinder
{
    public override Type BindToType(string assemblyName, string typeName)
    {
        Type t = Type.GetType(typeName + ", " + assemblyName, Resolve,
            (asm, name, ignoreCase) => asm == null ? Type.GetType(name, false, ignoreCase) : asm.GetType(name, false, ignoreCase),
            false);
        if (t == null) throw new SerializationException("no type " + typeName + " in " + assemblyName);
        return t;
    }

    static Assembly Resolve(AssemblyName name)
    {
        return name.Name == "mscorlib" ? typeof(object).Assembly : typeof(AnyLibraryBinder).Assembly;
    }
}

sealed class IdentityComparer : IEqualityComparer<object>
{
    public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
    public int GetHashCode(object o) { return RuntimeHelpers.GetHashCode(o); }
}

// Field-by-field comparison of two object graphs. Objects must correspond one to one, so a
// reference shared in one graph must be shared in the other.
sealed class Deep
{
    readonly Dictionary<object, object> forward = new Dictionary<object, object>(new IdentityComparer());
    readonly Dictionary<object, object> backward = new Dictionary<object, object>(new IdentityComparer());
    public readonly List<string> Differences = new List<string>();

    void Differ(string path, string what)
    {
        if (Differences.Count < 50) Differences.Add(path + ": " + what);
    }

    static bool IsScalar(Type t)
    {
        return t.IsPrimitive || t.IsEnum || t == typeof(string) || t == typeof(decimal) || t == typeof(DateTime) || t == typeof(TimeSpan);
    }

    static string Show(object o)
    {
        if (o == null) return "null";
        if (o is DateTime) { var d = (DateTime)o; return d.Ticks + "/" + d.Kind; }
        if (o is float) return ((float)o).ToString("R");
        return o.ToString();
    }

    public void Compare(string path, object expected, object actual)
    {
        if (expected == null || actual == null)
        {
            if (expected != actual) Differ(path, "expected " + Show(expected) + ", found " + Show(actual));
            return;
        }
        Type t = expected.GetType();
        if (t != actual.GetType()) { Differ(path, "expected type " + t + ", found " + actual.GetType()); return; }
        if (IsScalar(t))
        {
            bool same = t == typeof(DateTime)
                ? ((DateTime)expected).Ticks == ((DateTime)actual).Ticks && ((DateTime)expected).Kind == ((DateTime)actual).Kind
                : expected.Equals(actual);
            if (!same) Differ(path, "expected " + Show(expected) + ", found " + Show(actual));
            return;
        }
        if (!t.IsValueType)
        {
            object seen;
            if (forward.TryGetValue(expected, out seen))
            {
                if (!ReferenceEquals(seen, actual)) Differ(path, "should be the object met before, is another");
                return;
            }
            if (backward.ContainsKey(actual)) { Differ(path, "is an object met before, should be a new one"); return; }
            forward[expected] = actual;
            backward[actual] = expected;
        }
        if (expected is IDictionary)
        {
            var e = (IDictionary)expected;
            var a = (IDictionary)actual;
            if (e.Count != a.Count) { Differ(path, "expected " + e.Count + " entries, found " + a.Count); return; }
            var ei = e.GetEnumerator();
            var ai = a.GetEnumerator();
            for (int i = 0; ei.MoveNext() && ai.MoveNext(); ++i)
            {
                Compare(path + ".key#" + i, ei.Key, ai.Key);
                Compare(path + "[" + Show(ei.Key) + "]", ei.Value, ai.Value);
            }
            return;
        }
        if (expected is IList)
        {
            var e = (IList)expected;
            var a = (IList)actual;
            if (e.Count != a.Count) { Differ(path, "expected " + e.Count + " items, found " + a.Count); return; }
            for (int i = 0; i < e.Count; ++i) Compare(path + "[" + i + "]", e[i], a[i]);
            return;
        }
        for (Type k = t; k != null && k != typeof(object); k = k.BaseType)
            foreach (FieldInfo f in k.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly))
                Compare(path + "." + f.Name, f.GetValue(expected), f.GetValue(actual));
    }
}

static class Peer
{
    static object Sample(string name)
    {
        Func<object> build;
        if (!Samples.All.TryGetValue(name, out build)) throw new ArgumentException("no sample " + name);
        return build();
    }

    static int Write(string sample, string file)
    {
        using (var f = File.Create(file)) new BinaryFormatter().Serialize(f, Sample(sample));
        return 0;
    }

    static int Check(string sample, string file)
    {
        object actual;
        using (var f = File.OpenRead(file))
            actual = new BinaryFormatter { Binder = new AnyLibraryBinder() }.Deserialize(f);
        var deep = new Deep();
        deep.Compare(sample, Sample(sample), actual);
        foreach (string d in deep.Differences) Console.WriteLine(d);
        return deep.Differences.Count == 0 ? 0 : 1;
    }

    static int Sizes(int n)
    {
        var list = new List<int>();
        var dict = new Dictionary<int, int>();
        for (int i = 0; i <= n; ++i)
        {
            var info = new SerializationInfo(dict.GetType(), new FormatterConverter());
            dict.GetObjectData(info, new StreamingContext());
            Console.WriteLine(i + " " + list.Capacity + " " + info.GetInt32("HashSize"));
            list.Add(i);
            dict.Add(i, i);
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
            if (args.Length == 3 && args[0] == "write") return Write(args[1], args[2]);
            if (args.Length == 3 && args[0] == "check") return Check(args[1], args[2]);
            if (args.Length == 2 && args[0] == "sizes") return Sizes(int.Parse(args[1]));
            Console.Error.WriteLine("usage: peer write|check SAMPLE FILE | peer sizes N");
            return 2;
        }
        catch (Exception e)
        {
            Console.WriteLine("error: " + e);
            return 3;
        }
    }
}

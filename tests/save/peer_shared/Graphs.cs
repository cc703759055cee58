// What both .NET peers (peer/ and game_peer/) need of a graph read back: a binder that finds
// the types in the peer itself whatever library a file names, and a field-by-field comparison.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.Serialization;

// Files written elsewhere name their own library; every type outside mscorlib is looked up here.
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

sealed class Identity : IEqualityComparer<object>
{
    public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
    public int GetHashCode(object o) { return RuntimeHelpers.GetHashCode(o); }
}

// Field-by-field comparison of two object graphs. Objects of the types `identified` names must
// correspond one to one, so sharing in one graph must be sharing in the other; the rest compare
// by value. `fields` lists what a composite holds. Floats compare bit for bit (a sign is kept).
sealed class Deep
{
    readonly Dictionary<object, object> forward = new Dictionary<object, object>(new Identity());
    readonly Dictionary<object, object> backward = new Dictionary<object, object>(new Identity());
    readonly Func<Type, bool> identified;
    readonly Func<Type, IEnumerable<FieldInfo>> fields;
    public readonly List<string> Differences = new List<string>();

    public Deep(Func<Type, bool> identified, Func<Type, IEnumerable<FieldInfo>> fields)
    {
        this.identified = identified;
        this.fields = fields;
    }

    // Every instance field, private ones and those of base classes included.
    public static IEnumerable<FieldInfo> AllFields(Type t)
    {
        for (Type k = t; k != null && k != typeof(object); k = k.BaseType)
            foreach (FieldInfo f in k.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly))
                yield return f;
    }

    void Differ(string path, string what) { if (Differences.Count < 50) Differences.Add(path + ": " + what); }

    static bool IsScalar(Type t)
    {
        return t.IsPrimitive || t.IsEnum || t == typeof(string) || t == typeof(decimal) || t == typeof(DateTime) || t == typeof(TimeSpan);
    }

    static int Bits(float f) { return BitConverter.ToInt32(BitConverter.GetBytes(f), 0); }

    static string Show(object o)
    {
        if (o == null) return "null";
        if (o is DateTime) { var d = (DateTime)o; return d.Ticks + "/" + d.Kind; }
        if (o is float) return ((float)o).ToString("R") + (Bits((float)o) < 0 ? "(-)" : "");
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
            bool same;
            if (t == typeof(DateTime)) same = ((DateTime)expected).Ticks == ((DateTime)actual).Ticks && ((DateTime)expected).Kind == ((DateTime)actual).Kind;
            else if (t == typeof(float)) same = Bits((float)expected) == Bits((float)actual) || (float.IsNaN((float)expected) && float.IsNaN((float)actual));
            else same = expected.Equals(actual);
            if (!same) Differ(path, "expected " + Show(expected) + ", found " + Show(actual));
            return;
        }
        if (identified(t))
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
        foreach (FieldInfo f in fields(t))
            Compare(path + "." + f.Name, f.GetValue(expected), f.GetValue(actual));
    }
}

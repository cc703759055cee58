// The .NET side of the save-format interop tests, run under Mono:
//   peer write SAMPLE FILE   serializes the named sample with BinaryFormatter
//   peer check SAMPLE FILE   deserializes FILE (any library name) and compares it with the sample
//   peer sizes N             List capacity and Dictionary HashSize after adding 0..N items
// Exit code 0 on success; differences go to stdout, one per line. Built with ../peer_shared.
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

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
        // Every reference object is one object in both graphs.
        var deep = new Deep(t => !t.IsValueType, Deep.AllFields);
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

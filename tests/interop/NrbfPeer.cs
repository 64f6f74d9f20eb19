// The reference side of the save-file interop tests: the .NET binary formatter (Mono) writing and
// reading PlayerData graphs, and writing the fixtures that cover every record kind.
//
// Compiled as the assembly "Lilyvault" 1.0.0.0, so that the formatter resolves the library name
// our writer puts in save files to these classes.
//
//   NrbfPeer.exe write        cases on standard input (below); each is written to its file
//   NrbfPeer.exe read FILE... each file deserialized and printed in the same case format
//   NrbfPeer.exe kitchen FILE every primitive and array form, with all member types recorded
//   NrbfPeer.exe untyped FILE class layouts without types, boxed values, nested structs
//
// Case format, one item a line:
//   case PATH [inplace]    inplace: written over an existing file without truncating it
//   stage N
//   coins N
//   skin IDX TRAIL NAME    NAME: x<hex of UTF-8> | - (no name) | =K (the same string object as
//                          the name of skin K of this case)
//   end

using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization.Formatters;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public class TempSkinData {
    public int skinIdx;
    public string skinName;
    public bool hasCustomTrail;
}

[Serializable]
public class PlayerData {
    public int currStage;
    public int currCoin;
    public List<TempSkinData> currSkinData;
}

[Serializable]
public class Node {
    public string label;
    public Node next;
}

[Serializable]
public struct Point {
    public int x;
    public short y;
}

[Serializable]
public class Everything {
    public bool flag;
    public byte u8;
    public sbyte i8;
    public char letter;
    public char cyrillic;
    public char euro;
    public decimal money;
    public double real;
    public float single;
    public short i16;
    public ushort u16;
    public int i32;
    public uint u32;
    public long i64;
    public ulong u64;
    public TimeSpan span;
    public DateTime when;
    public object boxedInt;
    public object boxedText;
    public object nothing;
    public string text;
    public string sameText;
    public int[] ints;
    public double[] reals;
    public string[] texts;
    public object[] mixed;
    public object[] manyNulls;
    public int[,] grid;
    public int[][] jagged;
    public Array offset;
    public Array offsetGrid;
    public Node[] nodes;
    public Node chain;
}

[Serializable]
public class Loose {
    public int count;
    public string name;
    public Point where;
    public Point[] points;
    public List<int> numbers;
    public object boxedDouble;
}

public static class NrbfPeer {
    static string Hex(string text) {
        var sb = new StringBuilder("x");
        foreach (byte b in Encoding.UTF8.GetBytes(text)) sb.Append(b.ToString("x2"));
        return sb.ToString();
    }

    static string Unhex(string token) {
        var bytes = new byte[(token.Length - 1) / 2];
        for (int i = 0; i < bytes.Length; i++) bytes[i] = Convert.ToByte(token.Substring(1 + 2 * i, 2), 16);
        return new UTF8Encoding(false, true).GetString(bytes);
    }

    static void WriteCases() {
        string path = null;
        bool inPlace = false;
        PlayerData data = null;
        string line;
        while ((line = Console.In.ReadLine()) != null) {
            string[] f = line.Split(' ');
            switch (f[0]) {
                case "case":
                    path = f[1];
                    inPlace = f.Length > 2 && f[2] == "inplace";
                    data = new PlayerData { currSkinData = new List<TempSkinData>() };
                    break;
                case "stage": data.currStage = int.Parse(f[1]); break;
                case "coins": data.currCoin = int.Parse(f[1]); break;
                case "skin": {
                    var skin = new TempSkinData { skinIdx = int.Parse(f[1]), hasCustomTrail = f[2] == "1" };
                    if (f[3].StartsWith("=")) skin.skinName = data.currSkinData[int.Parse(f[3].Substring(1))].skinName;
                    else if (f[3] != "-") skin.skinName = Unhex(f[3]);
                    data.currSkinData.Add(skin);
                    break;
                }
                case "end":
                    // In place: the old way of saving, over the old bytes without truncating them.
                    using (var file = inPlace ? new FileStream(path, FileMode.OpenOrCreate, FileAccess.ReadWrite)
                                              : File.Create(path)) {
                        new BinaryFormatter().Serialize(file, data);
                    }
                    break;
            }
        }
    }

    static void ReadFiles(string[] paths) {
        var output = new StringBuilder();
        foreach (string path in paths) {
            output.Append("file ").Append(path).Append('\n');
            try {
                PlayerData data;
                using (var file = File.OpenRead(path)) data = (PlayerData)new BinaryFormatter().Deserialize(file);
                output.Append("stage ").Append(data.currStage).Append('\n');
                output.Append("coins ").Append(data.currCoin).Append('\n');
                foreach (var skin in data.currSkinData) {
                    output.Append("skin ").Append(skin.skinIdx).Append(' ').Append(skin.hasCustomTrail ? 1 : 0).Append(' ')
                          .Append(skin.skinName == null ? "-" : Hex(skin.skinName)).Append('\n');
                }
            } catch (Exception e) {
                output.Append("error ").Append(e.GetType().Name).Append(": ").Append(e.Message.Replace('\n', ' ')).Append('\n');
            }
            output.Append("end\n");
        }
        Console.Out.Write(output.ToString());
    }

    static Everything Kitchen() {
        string shared = "shäred " + 7;
        var offset = Array.CreateInstance(typeof(int), new[] { 3 }, new[] { 5 });
        offset.SetValue(50, 5);
        offset.SetValue(-60, 6);
        offset.SetValue(70, 7);
        var offsetGrid = Array.CreateInstance(typeof(short), new[] { 2, 2 }, new[] { -1, 10 });
        offsetGrid.SetValue((short)1, -1, 10);
        offsetGrid.SetValue((short)-2, 0, 11);
        var manyNulls = new object[300];
        manyNulls[299] = "last";
        var tail = new Node { label = "tail" };
        return new Everything {
            flag = true, u8 = 200, i8 = -100, letter = 'A', cyrillic = '\u0436', euro = '\u20AC',
            money = -12345.6789m, real = Math.PI, single = -1.5e-3f, i16 = -32768, u16 = 65535,
            i32 = int.MinValue, u32 = uint.MaxValue, i64 = long.MinValue + 1, u64 = ulong.MaxValue,
            span = TimeSpan.FromMilliseconds(-1234.5),
            when = new DateTime(2024, 2, 29, 13, 14, 15, DateTimeKind.Utc),
            boxedInt = 42, boxedText = "boxed", nothing = null,
            text = shared, sameText = shared,
            ints = new[] { 1, -2, 3 }, reals = new[] { 0.5, -0.0, double.MaxValue },
            texts = new[] { "a", null, null, shared, "\u65e5\u672c" },
            mixed = new object[] { 1L, "two", null, new Node { label = "inside" }, 'x' },
            manyNulls = manyNulls,
            grid = new[,] { { 1, 2, 3 }, { 4, 5, 6 } },
            jagged = new[] { new[] { 1 }, null, new int[0] },
            offset = offset, offsetGrid = offsetGrid,
            nodes = new[] { tail, null, tail },
            chain = new Node { label = "head", next = new Node { label = null, next = tail } },
        };
    }

    static Loose Untyped() {
        return new Loose {
            count = 3, name = "loose", where = new Point { x = -7, y = 8 },
            points = new[] { new Point { x = 1, y = 2 }, new Point { x = 3, y = 4 } },
            numbers = new List<int> { 10, 20, 30 }, boxedDouble = 2.25,
        };
    }

    static void Serialize(string path, object graph, FormatterTypeStyle style) {
        using (var file = File.Create(path)) new BinaryFormatter { TypeFormat = style }.Serialize(file, graph);
    }

    public static int Main(string[] args) {
        switch (args.Length > 0 ? args[0] : "") {
            case "write": WriteCases(); return 0;
            case "read": ReadFiles(args.Skip(1).ToArray()); return 0;
            case "kitchen": Serialize(args[1], Kitchen(), FormatterTypeStyle.TypesAlways); return 0;
            case "untyped": Serialize(args[1], Untyped(), FormatterTypeStyle.TypesWhenNeeded); return 0;
        }
        Console.Error.WriteLine("usage: NrbfPeer.exe write | read FILE... | kitchen FILE | untyped FILE");
        return 2;
    }
}

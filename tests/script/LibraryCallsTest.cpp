// The standard library as scripts call it: each row is one script expression (after an
// optional setup) with the text it traces, or "!" and the class of the error it raises
// inside the invoked member.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "script/ScriptRunner.h"

namespace {

// One table row. The pointers are not owned; the tables fill them with string literals, which
// outlive the run.
struct Row {
    // Statements placed before the generated try block, so an error here is not turned into traced
    // text. A call that is expected to raise therefore belongs in expr, even when it returns
    // nothing.
    const char* setup;
    const char* expr;
    // Compared with the whole output, so the text must match exactly, down to digits and spaces.
    const char* expect;
};

// Wraps the row in a one-method program, runs it and returns what it traced. A failed run does not
// stop the test here; it comes back as text that will not match the row.
std::string RunRow(const Row& r) {
    // The catch for TargetInvocationException comes first because the general one would take it as
    // well. An error that arrives without that wrapper is traced with "!!", so it cannot pass for
    // a row that expects "!".
    std::string text = std::string("class Program { public static void Main() {\n") + r.setup +
                       "\n try { trace " + r.expr +
                       "; } catch (TargetInvocationException e) { trace \"!\" + e.InnerException.GetType().FullName; }"
                       " catch (Exception e) { trace \"!!\" + e.GetType().FullName; }\n} }\n";
    std::ostringstream out, err;
    std::vector<gs::ScriptRunner::Source> src{{gs::String("row.cs"), gs::String::FromUtf8(text)}};
    int rc = gs::ScriptRunner::Run(src, gs::String("Program.Main"), out, err);
    std::string s = out.str();
    // Only one line end is removed, so extra lines or blank output from a row still show up as a
    // difference.
    if (!s.empty() && s.back() == '\n') s.pop_back();
    // The exit code and error text are joined to the result, so a script that does not compile
    // shows its reason in the mismatch message.
    if (rc != 0) s += " [rc " + std::to_string(rc) + "] " + err.str();
    return s;
}

// EXPECT_EQ lets the remaining rows run after a mismatch, and the message names the setup and
// expression. Each row is its own program, so script locals never carry over to the next.
void RunTable(const std::vector<Row>& rows) {
    for (const Row& r : rows) EXPECT_EQ(RunRow(r), r.expect) << r.setup << " | " << r.expr;
}

const char* kNone = "";

// The "|" added after some results makes padding or trimming at the end visible. Positions count
// from the start of the whole string even with a start index: IndexOf('l', 3) on "Hello" gives 3,
// not 0. Insert(1, "X") makes "aXbc", and Remove(0, 1) then leaves "Xbc". Split is called with
// separate characters, with an array and with nothing, to reach its different argument forms.
TEST(LibraryCalls, TextMembersWithTheirOverloads) {
    RunTable({
        {kNone, "\"ab\".PadLeft(5, '*')", "***ab"},
        {kNone, "\"ab\".PadRight(5, '-') + \"|\"", "ab---|"},
        {kNone, "\"ab\".PadLeft(-1)", "!System.ArgumentOutOfRangeException"},
        {kNone, "\"xxhixx\".Trim('x')", "hi"},
        {kNone, "\"-+a+-\".Trim('-', '+')", "a"},
        {kNone, "\"  a \".Trim() + \"|\"", "a|"},
        {kNone, "\"..a..\".TrimStart('.') + \"|\" + \"..a..\".TrimEnd('.')", "a..|..a"},
        {kNone, "\"a,b,c\".Split(',').Length", "3"},
        {kNone, "\"a,b;c\".Split(',', ';')[2]", "c"},
        {"char[] seps = new char[] { ';' };", "\"a;b\".Split(seps).Length", "2"},
        {kNone, "\"a b\".Split().Length", "2"},
        {kNone, "\"abc\".Substring(1, 5)", "!System.ArgumentOutOfRangeException"},
        {kNone, "\"abc\".Contains(null)", "!System.ArgumentNullException"},
        {kNone, "\"Hello\".IndexOf('l', 3)", "3"},
        {kNone, "\"Hello\".LastIndexOf(\"l\")", "3"},
        {kNone, "\"HeLLo\".ToUpper() + \"HeLLo\".ToLowerInvariant()", "HELLOhello"},
        {kNone, "\"abc\".Insert(1, \"X\").Remove(0, 1)", "Xbc"},
        {kNone, "\"aXbX\".Replace('X', '-')", "a-b-"},
        {kNone, "\"abc\".StartsWith(\"ab\") && \"abc\".EndsWith(\"bc\")", "True"},
        {kNone, "\"abc\"[3]", "!System.IndexOutOfRangeException"},
        {kNone, "\"abc\".ToCharArray().Length", "3"},
        {kNone, "new string('=', 4)", "===="},
        {kNone, "string.Equals(\"a\", \"a\")", "True"},
        {kNone, "string.Equals(null, \"a\")", "False"},
        {kNone, "string.Compare(\"a\", \"b\")", "-1"},
        {kNone, "string.Compare(\"A\", \"a\", true)", "0"},
        {kNone, "string.CompareOrdinal(\"B\", \"a\") < 0", "True"},
        {kNone, "string.IsNullOrEmpty(\"\") && string.IsNullOrEmpty(null)", "True"},
        {kNone, "string.Concat(\"a\", \"b\", \"c\", \"d\", \"e\")", "abcde"},
        {kNone, "string.Concat(1, 2)", "12"},
        {kNone, "string.Join(\"-\", \"a\", \"b\", \"c\")", "a-b-c"},
        {"string[] parts = new string[] { \"x\", \"y\" };", "string.Join(\", \", parts)", "x, y"},
        {kNone, "string.Empty.Length", "0"},
    });
}

// Halves round to the even neighbour: Math.Round gives 2 for 2.5 and 4 for 3.5, hence 6, and
// Convert.ToInt32(3.5) is 4, which with 7 makes 11. A positive width aligns right and a negative
// one left. Abs of int.MinValue overflows because +2147483648 does not fit an int, and "1ffffffff"
// needs 33 bits. Malformed text and numbers out of range must raise different errors.
TEST(LibraryCalls, CompositeAndNumberFormats) {
    RunTable({
        {kNone, "string.Format(\"{0}{1}{2}{3}\", 1, 2, 3, 4)", "1234"},
        {kNone, "string.Format(\"{0}\")", "!System.FormatException"},
        {kNone, "string.Format(\"[{0,5}|{1,-4}]\", \"ab\", 7)", "[   ab|7   ]"},
        {kNone, "string.Format(\"{0:F2} {1:N0} {2:X8} {3:D3} {4:P}\", 3.14159, 1234567, 255, 7, 0.25)",
         "3.14 1,234,567 000000FF 007 25.00 %"},
        {kNone, "string.Format(\"{0:0.00}|{1:#,##0}\", 2.5, 1234567)", "2.50|1,234,567"},
        {"double x = 12345.678;", "x.ToString(\"N2\")", "12,345.68"},
        {"int i = -1;", "i.ToString(\"X\")", "FFFFFFFF"},
        {"float f = 0.1f;", "f.ToString()", "0.1"},
        {"double d = 1.0 / 3;", "d.ToString()", "0.333333333333333"},
        {kNone, "int.MaxValue", "2147483647"},
        {kNone, "long.MinValue", "-9223372036854775808"},
        {kNone, "float.Epsilon", "1.401298E-45"},
        {kNone, "double.IsNaN(double.NaN)", "True"},
        {kNone, "int.Parse(\"42\") + 1", "43"},
        {kNone, "int.Parse(\"4x\")", "!System.FormatException"},
        {kNone, "int.Parse(\"99999999999\")", "!System.OverflowException"},
        {kNone, "float.Parse(\"2.5\")", "2.5"},
        {kNone, "Math.Max(3, 9) + Math.Abs(-2)", "11"},
        {kNone, "Math.Round(2.5) + Math.Round(3.5)", "6"},
        {kNone, "Math.Round(2.345, 2)", "2.35"},
        {kNone, "Math.Abs(int.MinValue)", "!System.OverflowException"},
        {kNone, "char.IsDigit('7') && char.IsLetter(\"a1\", 0)", "True"},
        {kNone, "char.ToUpper('q')", "Q"},
        {kNone, "Convert.ToInt32(\"ff\", 16) + Convert.ToInt32(\"-12\", 10)", "243"},
        {kNone, "Convert.ToString(255, 2)", "11111111"},
        {kNone, "Convert.ToInt32(\"12\", 7)", "!System.ArgumentException"},
        {kNone, "Convert.ToInt32(\"1ffffffff\", 16)", "!System.OverflowException"},
        {kNone, "Convert.ToBase64String(Convert.FromBase64String(\"aGk=\"))", "aGk="},
        {kNone, "Convert.ToInt32(3.5) + Convert.ToInt32(\"7\")", "11"},
    });
}

// A macro rather than a constant, so that it joins with the literals written after it in a row.
// The values 5, 3, 8, 1 are unsorted on purpose of the index rows: changing their order changes
// those answers.
#define FOUR "List<int> l = new List<int>(); l.Add(5); l.Add(3); l.Add(8); l.Add(1);"
#define THREE "List<int> l = new List<int>(); l.Add(5); l.Add(3); l.Add(8);"

// With 5, 3, 8, 1, GetRange(1, 2) is 3, 8. GetRange(3, 2) starts inside the list but runs past its
// end, which is a different error from a negative start. Find without a match gives the int
// default 0. After sorting to 1, 3, 5, 8, BinarySearch(4) returns the complement of insertion
// index 2, which is -3. A missing key reads as null from a Hashtable but raises from a Dictionary.
TEST(LibraryCalls, ListsArraysAndMaps) {
    const char* list = FOUR;
    RunTable({
        {list, "l.GetRange(1, 2)[1]", "8"},
        {list, "l.GetRange(3, 2)", "!System.ArgumentException"},
        {list, "l.GetRange(-1, 1)", "!System.ArgumentOutOfRangeException"},
        {list, "l.Find((int x) => { return x > 4; })", "5"},
        {list, "l.Find((int x) => { return x > 40; })", "0"},
        {list, "l.FindAll((int x) => { return x > 2; }).Count", "3"},
        {list, "l.FindIndex((int x) => { return x == 8; })", "2"},
        {list, "l.FindIndex(2, (int x) => { return x == 5; })", "-1"},
        {list, "l.FindLast((int x) => { return x < 6; })", "1"},
        {list, "l.Exists((int x) => { return x == 9; })", "False"},
        {list, "l.TrueForAll((int x) => { return x > 0; })", "True"},
        {list, "l.RemoveAll((int x) => { return x < 4; }) + \"/\" + l.Count", "2/2"},
        {list, "new List<int>(l).Count", "4"},
        {list, "l.IndexOf(8) + l.LastIndexOf(5)", "2"},
        {list, "l.ToArray().Length", "4"},
        {list, "l[4]", "!System.ArgumentOutOfRangeException"},
        {FOUR " int s = 0; l.ForEach((int x) => { s = s + x; });", "s", "17"},
        {FOUR " List<string> t = l.ConvertAll<string>((int x) => { return \"#\" + x; });", "t[3]", "#1"},
        {FOUR " l.Sort();", "l.BinarySearch(5) + \",\" + l.BinarySearch(4)", "2,-3"},
        {"ArrayList a = new ArrayList(); a.Add(1); a.Add(\"two\");", "a.Count + \":\" + a[1]", "2:two"},
        {"Hashtable h = new Hashtable(); h[\"k\"] = 1;", "h.ContainsKey(\"k\") && h[\"none\"] == null", "True"},
        {"Dictionary<string,int> d = new Dictionary<string,int>();", "d[\"none\"]",
         "!System.Collections.Generic.KeyNotFoundException"},
        {"int[] arr = new int[] { 1, 2, 3 };", "arr.Length + arr.Rank + arr.GetLength(0)", "7"},
        {"int[] arr = new int[] { 1, 2, 3 };", "arr.GetLength(1)", "!System.IndexOutOfRangeException"},
        {"int[] arr = new int[] { 1, 2, 3 }; int[] b = new int[4]; arr.CopyTo(b, 1);", "b[3]", "3"},
        {"int[] arr = new int[] { 1, 2, 3 }; int[] b = new int[2];", "arr.CopyTo(b, 0)", "!System.ArgumentException"},
    });
}

// Returning b - a sorts downwards, so 5, 3, 8 becomes 8, 5, 3. Errors nest three deep: the
// invocation wrapper, the sort's InvalidOperationException, then the script's own
// ArgumentException. RunRow opens one layer, so the last row catches the wrapper in its setup and
// reads two layers down to reach "bad".
TEST(LibraryCalls, SortWithAScriptComparison) {
    RunTable({
        {THREE " l.Sort((a, b) => { return b - a; });", "l[0] + \",\" + l[2]", "8,3"},
        // The comparison's own error comes as the inner error of the sort's.
        {THREE, "l.Sort((a, b) => { throw new ArgumentException(\"bad\"); })", "!System.InvalidOperationException"},
        {THREE " string inner = \"\"; try { l.Sort((a, b) => { throw new ArgumentException(\"bad\"); }); }"
               " catch (TargetInvocationException e) { inner = e.InnerException.InnerException.Message; }",
         "inner", "bad"},
    });
}

TEST(LibraryCalls, DatesAndTimes) {
    // Half an hour before midnight on 28 February of a leap year, so adding one hour must reach
    // Thursday the 29th instead of 1 March.
    const char* d = "DateTime d = new DateTime(2024, 2, 28, 23, 30, 0);";
    RunTable({
        {d, "d.ToString(\"yyyy-MM-dd HH:mm:ss\")", "2024-02-28 23:30:00"},
        {d, "d.AddHours(1).ToString(\"yyyy-MM-dd HH:mm\")", "2024-02-29 00:30"},
        {d, "d.AddHours(1).DayOfWeek", "Thursday"},
        {d, "d.AddDays(1).DayOfWeek == DayOfWeek.Thursday", "True"},
        {d, "d.AddMonths(12).ToString(\"d\")", "02/28/2025"},
        {d, "d.AddDays(1).Subtract(d).TotalHours", "24"},
        {d, "d.AddMinutes(5) > d", "True"},
        {d, "string.Format(\"{0:yyyy/MM/dd}\", d)", "2024/02/28"},
        {d, "d.ToString()", "02/28/2024 23:30:00"},
        {kNone, "new DateTime(2024, 13, 1)", "!System.ArgumentOutOfRangeException"},
        {kNone, "DateTime.Parse(\"2023-07-04 08:15:00\").Hour", "8"},
        {kNone, "DateTime.Parse(\"not a date\")", "!System.FormatException"},
        {kNone, "DateTime.IsLeapYear(2024) && !DateTime.IsLeapYear(1900)", "True"},
        {kNone, "DateTime.DaysInMonth(2023, 2)", "28"},
        {d, "d.ToString(\"yyyy-MM-dd'T'HH\")", "2024-02-28T23"},
    });
}

// 258 is 1 * 256 + 2, so its lowest bytes are 2 and 1, in little-endian order. Buffer counts
// bytes, not elements: two ints have length 8, and copying 4 bytes fits the one-int source but not
// the two-byte target.
TEST(LibraryCalls, ThreadAndBuffer) {
    RunTable({
        {kNone, "Thread.CurrentThread.ManagedThreadId > 0", "True"},
        {"Thread.Sleep(0);", "\"slept\"", "slept"},
        {kNone, "Thread.Sleep(-5)", "!System.ArgumentOutOfRangeException"},
        {"int[] src = new int[] { 258 }; byte[] dst = new byte[4]; Buffer.BlockCopy(src, 0, dst, 0, 4);",
         "dst[0] + \",\" + dst[1]", "2,1"},
        {"int[] src = new int[] { 1, 2 };", "Buffer.ByteLength(src)", "8"},
        {"int[] src = new int[] { 1 }; byte[] dst = new byte[2];", "Buffer.BlockCopy(src, 0, dst, 0, 4)",
         "!System.ArgumentException"},
    });
}

}  // namespace

#include "platform/clr/String.h"

#include <gtest/gtest.h>

#include "platform/clr/Char.h"
#include "platform/clr/Exceptions.h"
#include "platform/clr/Format.h"
#include "platform/clr/StringBuilder.h"

namespace gs {
namespace {

std::vector<std::string> Utf8(const std::vector<String>& v) {
    std::vector<std::string> out;
    for (const auto& s : v) out.push_back(s.ToUtf8());
    return out;
}

TEST(StringUtf8, InvalidBytesBecomeReplacement) {
    struct Case { std::string in; std::u16string units; };
    Case cases[] = {
        {"\xC3\x28", u"\uFFFD("},
        {"\xE2\x82", u"\uFFFD"},                    // truncated sequence: one replacement
        {"\xC0\xAF", u"\uFFFD\uFFFD"},              // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},    // encoded surrogate
        {"\xF0\x9F\x98\x80", u"\U0001F600"},        // astral: a surrogate pair
        {"\xE4\xB8\xAD\xE6\x96\x87", u"中文"},
    };
    for (const auto& c : cases) EXPECT_EQ(String::FromUtf8(c.in).View(), c.units) << c.in;
    EXPECT_EQ(String::FromUtf8("\xF0\x9F\x98\x80").Length(), 2);
    EXPECT_EQ(String(std::u16string_view(u"a\xD800" "b")).ToUtf8(), "a\xEF\xBF\xBD" "b");
}

TEST(String, CheckedIndexAndSubstring) {
    String s("hello");
    EXPECT_EQ(s[1], u'e');
    EXPECT_THROW(s[5], IndexOutOfRangeException);
    EXPECT_THROW(s[-1], IndexOutOfRangeException);
    EXPECT_EQ(s.Substring(1, 3).ToUtf8(), "ell");
    EXPECT_EQ(s.Substring(5).ToUtf8(), "");
    EXPECT_THROW(s.Substring(6), ArgumentOutOfRangeException);
    EXPECT_THROW(s.Substring(2, 4), ArgumentOutOfRangeException);
    EXPECT_THROW(s.Substring(-1, 1), ArgumentOutOfRangeException);
}

TEST(String, Search) {
    String s("abcabc");
    EXPECT_EQ(s.IndexOf(u'c'), 2);
    EXPECT_EQ(s.IndexOf(u'c', 3), 5);
    EXPECT_EQ(s.IndexOf(u'c', 6), -1);
    EXPECT_THROW(s.IndexOf(u'c', 7), ArgumentOutOfRangeException);
    EXPECT_EQ(s.IndexOf(String("bc"), 2), 4);
    EXPECT_EQ(s.IndexOf(String("")), 0);
    EXPECT_EQ(s.LastIndexOf(u'a'), 3);
    EXPECT_EQ(s.LastIndexOf(u'a', 2), 0);
    EXPECT_EQ(s.LastIndexOf(String("abc")), 3);
    EXPECT_EQ(s.LastIndexOf(String("abc"), 4), 0);
    EXPECT_EQ(String().LastIndexOf(u'a'), -1);
    EXPECT_TRUE(s.Contains(String("ca")));
    EXPECT_TRUE(s.StartsWith(String("ab")));
    EXPECT_FALSE(s.StartsWith(String("abcabcd")));
    EXPECT_TRUE(s.EndsWith(String("")));
    EXPECT_TRUE(String("ABC").StartsWith(String("ab"), StringComparison::OrdinalIgnoreCase));
    EXPECT_EQ(s.IndexOfAny(u"xc"), 2);
}

TEST(String, Split) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Utf8(String("a,,b").Split(u',')), (V{"a", "", "b"}));
    EXPECT_EQ(Utf8(String("a,,b").Split(u',', StringSplitOptions::RemoveEmptyEntries)), (V{"a", "b"}));
    EXPECT_EQ(Utf8(String("").Split(u',')), (V{""}));
    EXPECT_EQ(Utf8(String("").Split(u',', StringSplitOptions::RemoveEmptyEntries)), V{});
    EXPECT_EQ(Utf8(String(",a,").Split(u',')), (V{"", "a", ""}));
    EXPECT_EQ(Utf8(String("a b\tc\n").Split(u"")), (V{"a", "b", "c", ""}));
    EXPECT_EQ(Utf8(String("a,b;c").Split(u",;")), (V{"a", "b", "c"}));
    EXPECT_EQ(Utf8(String("a,b,c").Split(u",", 2)), (V{"a", "b,c"}));
    EXPECT_EQ(Utf8(String("a,b,c").Split(u",", 1)), (V{"a,b,c"}));
    EXPECT_EQ(Utf8(String("a,,").Split(u',')), (V{"a", "", ""}));
    EXPECT_EQ(Utf8(String("a,,b,,c").Split(u",", 2, StringSplitOptions::RemoveEmptyEntries)), (V{"a", "b,,c"}));
    EXPECT_EQ(Utf8(String(",,a,b").Split(u",", 2, StringSplitOptions::RemoveEmptyEntries)), (V{"a,b"}));
    EXPECT_EQ(Utf8(String("abc").Split(u",", StringSplitOptions::RemoveEmptyEntries)), (V{"abc"}));
    EXPECT_EQ(Utf8(String(",,,").Split(u",", StringSplitOptions::RemoveEmptyEntries)), V{});
    EXPECT_EQ(Utf8(String("a,b").Split(u",", 0)), V{});
    EXPECT_THROW(String("a").Split(u",", -1), ArgumentOutOfRangeException);
    EXPECT_EQ(Utf8(String("a::b:c").Split(std::vector<String>{String("::")})), (V{"a", "b:c"}));
    EXPECT_EQ(Utf8(String("a|b||").Split(std::vector<String>{String("|")}, StringSplitOptions::RemoveEmptyEntries)),
              (V{"a", "b"}));
}

TEST(String, ReplaceTrimCasePad) {
    EXPECT_EQ(String("aaa").Replace(String("a"), String("bb")).ToUtf8(), "bbbbbb");
    EXPECT_EQ(String("a.b.c").Replace(String("."), String()).ToUtf8(), "abc");
    EXPECT_THROW(String("a").Replace(String(""), String("x")), ArgumentException);
    EXPECT_EQ(String("a-b").Replace(u'-', u'+').ToUtf8(), "a+b");
    EXPECT_EQ(String(" \t\u3000x y\r\n").Trim().ToUtf8(), "x y");
    EXPECT_EQ(String("xxhixx").Trim(u"x").ToUtf8(), "hi");
    EXPECT_EQ(String("  hi ").TrimStart().ToUtf8(), "hi ");
    EXPECT_EQ(String("  hi ").TrimEnd().ToUtf8(), "  hi");
    EXPECT_EQ(String("AbÇ").ToLowerInvariant().ToUtf8(), "abç");
    EXPECT_EQ(String("straße").ToUpperInvariant().ToUtf8(), "STRAßE");   // per-unit mapping, no expansion
    EXPECT_EQ(String("7").PadLeft(3, u'0').ToUtf8(), "007");
    EXPECT_EQ(String("ab").PadRight(4).ToUtf8(), "ab  ");
    EXPECT_EQ(String::Join(String(", "), {String("a"), String("b")}).ToUtf8(), "a, b");
    EXPECT_EQ(String::Concat({String("a"), String("b"), String("c")}).ToUtf8(), "abc");
    EXPECT_EQ((String("a") + String("b")).ToUtf8(), "ab");
    EXPECT_TRUE(String::IsNullOrWhiteSpace(String(" \t")));
    EXPECT_EQ(String("abcd").Remove(1, 2).ToUtf8(), "ad");
    EXPECT_EQ(String("ad").Insert(1, String("bc")).ToUtf8(), "abcd");
}

TEST(String, Compare) {
    EXPECT_LT(String::Compare(String("a"), String("B")), 0);      // culture: letters before case
    EXPECT_GT(String::CompareOrdinal(String("a"), String("B")), 0);
    EXPECT_LT(String::Compare(String("a"), String("A")), 0);
    EXPECT_EQ(String::Compare(String("a"), String("A"), true), 0);
    EXPECT_EQ(String::Compare(String("abc"), String("ABC"), StringComparison::OrdinalIgnoreCase), 0);
    EXPECT_EQ(String::Compare(String(""), String("")), 0);
}

TEST(Char, Categories) {
    EXPECT_TRUE(Char::IsLetter(u'中'));
    EXPECT_TRUE(Char::IsLetter(u'a'));
    EXPECT_FALSE(Char::IsLetter(u'1'));
    EXPECT_TRUE(Char::IsDigit(u'٣'));
    EXPECT_FALSE(Char::IsDigit(u'½'));
    EXPECT_TRUE(Char::IsNumber(u'½'));
    EXPECT_TRUE(Char::IsPunctuation(u'，'));
    EXPECT_TRUE(Char::IsPunctuation(u'!'));
    EXPECT_FALSE(Char::IsPunctuation(u'+'));
    EXPECT_TRUE(Char::IsSymbol(u'+'));
    EXPECT_TRUE(Char::IsSeparator(u'\u3000'));
    EXPECT_FALSE(Char::IsSeparator(u'\t'));
    EXPECT_TRUE(Char::IsWhiteSpace(u'\t'));
    EXPECT_TRUE(Char::IsWhiteSpace(u'\u00A0'));
    EXPECT_FALSE(Char::IsLetter(u'\xD83D'));   // lone surrogate
    String emoji = String::FromUtf8("\xF0\x9D\x90\x80");   // U+1D400, a letter outside the BMP
    EXPECT_TRUE(Char::IsLetter(emoji, 0));
    EXPECT_FALSE(Char::IsLetter(emoji, 1));
    EXPECT_THROW(Char::IsLetter(emoji, 2), ArgumentOutOfRangeException);
    EXPECT_EQ(Char::ConvertToUtf32(emoji[0], emoji[1]), 0x1D400);
    EXPECT_EQ(Char::ConvertFromUtf32(0x1D400), emoji);
}

TEST(Format, Composite) {
    struct Case { String got; const char* want; };
    Case cases[] = {
        {Format(String("{0:F2}"), 3.14159), "3.14"},
        {Format(String("[{1,5}]"), 1, String("x")), "[    x]"},
        {Format(String("[{0,-4}]"), 7), "[7   ]"},
        {Format(String("{{0}} {0}"), 1), "{0} 1"},
        {Format(String("{0:D3}/{1}"), 7, true), "007/True"},
        {Format(String("{0}{1}"), u'A', nullptr), "A"},
        {Format(String("{0:0.0}%"), 12.345), "12.3%"},
        {Format(String("{0} {0:N0}"), 1234567), "1234567 1,234,567"},
        {Format(String("{0}"), 1.0 / 3), "0.333333333333333"},
        {Format(String("{0}"), int64_t{-5}), "-5"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got.ToUtf8(), c.want);
    const char* bad[] = {"{2}", "{0", "}", "{a}", "{0,}", "{0:x{}"};
    for (const char* f : bad) EXPECT_THROW(Format(String(f), 1, 2), FormatException) << f;
}

TEST(StringBuilder, Basics) {
    StringBuilder sb;
    sb.Append(String("a")).Append(u'b').Append(3).Append(0.5).Append(true).AppendLine();
    sb.AppendFormat(String("{0}-{1}"), 1, 2);
    EXPECT_EQ(sb.ToString().ToUtf8(), "ab30.5True\n1-2");
    sb.Clear().Append(String("hello")).Insert(0, String(">")).Remove(1, 1).Replace(u'l', u'L');
    EXPECT_EQ(sb.ToString().ToUtf8(), ">eLLo");
    EXPECT_THROW(sb[10], IndexOutOfRangeException);
    sb.SetLength(2);
    EXPECT_EQ(sb.ToString().ToUtf8(), ">e");
    sb.SetLength(3);
    EXPECT_EQ(sb.ToString().View(), std::u16string_view(u">e\0", 3));
}

}  // namespace
}  // namespace gs

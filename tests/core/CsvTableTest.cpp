// CSV tables: line breaks, quotes, keys, header faults, cells and the bundle-then-resources read.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "core/CsvTable.h"
#include "core/CoreTestSupport.h"
#include "platform/clr/Exceptions.h"
#include "platform/clr/Log.h"
#include "platform/engine/Assets.h"

namespace gs {
namespace {

// Feeds small CSV texts to CsvTable and compares row keys, cells, exceptions and logged warnings
// with literal expectations. Most tests parse text straight from memory under the table name "T",
// where one key name stands for both key parameters. The engine tests at the end build the table
// by name instead, so the read goes to the Csv bundle and then to a resources file. Where a
// warning is expected, the log capture must be in place before the table is built, because the
// parsing itself logs it.
Ref<CsvTable> Read(std::string_view text, const char* key = "id", const char* key2 = nullptr) {
    return CsvTable::FromBytes(String("T"), text, String(key), String(key2 ? key2 : key));
}

std::string S(const String& s) { return s.ToUtf8(); }

// Keeps the order RowKeys reports, so the comparisons check row order as well as content.
std::vector<std::string> Keys(const CsvTable& t) {
    std::vector<std::string> out;
    for (const String& k : t.RowKeys()) out.push_back(S(k));
    return out;
}

TEST(CsvTableTest, LineBreaksAndCells) {
    struct Case {
        const char* text;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"id,name\n1,a\n2,b", {"1", "2"}},
        {"id,name\r\n1,a\r\n2,b\r\n", {"1", "2"}},   // a final break adds no line
        {"id,name\r1,a\r2,b\r", {"1", "2"}},
        {"id,name\n1,a\r\n\r2,b", {"1", "", "2"}},   // an empty line is a row of one empty cell
        {"id,name\n\n\n3,c", {"", "3"}},               // the second empty line is a duplicate
        {"\xEF\xBB\xBFid,name\n7,x", {"7"}},           // the byte-order mark is not part of "id"
        {"id,name", {}},
    };
    for (const Case& c : cases) {
        log::ScopedCapture quiet;
        auto t = Read(c.text);
        EXPECT_EQ(Keys(*t), c.keys) << c.text;
        // The key check can't catch a byte-order mark left on the header: a key name that matches
        // no column falls back to column 0 and would still give "7". Looking up "id" by name does
        // catch it.
        EXPECT_EQ(t->ColumnIndex(String("id")), 0) << c.text;
    }
    auto t = Read("id,name\n1,a\n2,b");
    EXPECT_EQ(S(t->GetCell(String("2"), String("name"))), "b");
    EXPECT_EQ(t->GetIntKeys(), (std::vector<int32_t>{1, 2}));
}

// Breaks and quotes at every offset of the block-wise scan (a CRLF split between blocks
// included), checked against the table read a line at a time.
TEST(CsvTableTest, BreaksAndQuotesAtEveryBlockOffset) {
    for (const char* brk : {"\n", "\r", "\r\n"})
        for (bool quoted : {false, true})
            for (int shift = 0; shift < 70; ++shift) {
                // With "\n" and no quotes, the header ends at offset 7 and row 0's break falls at
                // 11 + shift, so the shifts move it through 70 consecutive offsets, 11 to 80.
                std::string text = std::string("id,name") + brk;
                std::vector<std::string> names;
                for (int r = 0; r < 6; ++r) {
                    std::string name(static_cast<std::size_t>(shift + r * 13), 'x');
                    // The quoted form puts a quoted q after the x's, in the middle of the cell.
                    // The quotes are dropped and the q stays.
                    names.push_back(name + (quoted ? "q" : ""));
                    text += "r" + std::to_string(r) + "," + name + (quoted ? "\"q\"" : "") + brk;
                }
                auto t = Read(text);
                // A wrong key list ends the test here, before the cell checks. For a one-character
                // break brk[1] is the terminating zero, so printing it stays in bounds.
                ASSERT_EQ(Keys(*t), (std::vector<std::string>{"r0", "r1", "r2", "r3", "r4", "r5"}))
                    << shift << " " << quoted << " " << int(brk[0]) << int(brk[1]);
                for (int r = 0; r < 6; ++r)
                    EXPECT_EQ(S(t->GetCell(String::FromUtf8("r" + std::to_string(r)), String("name"))), names[r])
                        << shift << " " << quoted;
            }
}

TEST(CsvTableTest, QuotesVanishAndEveryCommaSplits) {
    // Row 1 splits into four cells, 1, a, b and c, as quotes don't protect a comma. "more" is the
    // third column and reads b; the c lies beyond the header.
    auto t = Read("id,name,more\n1,\"a,b\",c\n2,\"say \"\"hi\"\"\"");
    EXPECT_EQ(S(t->GetCell(String("1"), String("name"))), "a");
    EXPECT_EQ(S(t->GetCell(String("1"), String("more"))), "b");
    EXPECT_EQ(S(t->GetCell(String("2"), String("name"))), "say hi");
}

TEST(CsvTableTest, MissingRowsColumnsAndShortRowsGiveEmptyAndZero) {
    auto t = Read("id,name,n\n1,a\n2,,5\n3,x,,");
    // Four ways to find nothing: an unknown row, an unknown column, a row that ends before the
    // column, and a cell that is there but empty.
    const std::pair<const char*, const char*> empty[] = {{"9", "name"}, {"1", "nope"}, {"1", "n"}, {"2", "name"}};
    for (auto [row, col] : empty) {
        EXPECT_EQ(S(t->GetCell(String(row), String(col))), "") << row << "/" << col;
        EXPECT_EQ(t->GetCellInt(String(row), String(col)), 0) << row << "/" << col;
    }
    EXPECT_EQ(t->GetCellInt(String("2"), String("n")), 5);
    // Zero stands for an empty cell, not for a bad one: the text "x" throws.
    EXPECT_THROW(t->GetCellInt(String("3"), String("name")), FormatException);
    auto big = Read("id,n\n1,99999999999\n2, 7 ");
    // 99999999999 is above the int32 maximum of 2147483647. Blanks around a number, as in the next
    // row, are accepted.
    EXPECT_THROW(big->GetCellInt(String("1"), String("n")), OverflowException);
    EXPECT_EQ(big->GetCellInt(String("2"), String("n")), 7);
}

TEST(CsvTableTest, KeyColumnsResolveByHeader) {
    // Two keys: "a_b" row keys and pairs; names that match nothing key by column 0.
    auto two = Read("x,a,b\nq,3,7\nr,4,8\ns,4,9", "a", "b");
    EXPECT_EQ(Keys(*two), (std::vector<std::string>{"3_7", "4_8", "4_9"}));
    EXPECT_EQ(S(two->GetCell(String("3_7"), String("x"))), "q");
    // The string keys 4_8 and 4_9 differ, but the pairs are keyed by the first number alone.
    EXPECT_THROW(two->GetKeyPairs(), ArgumentException);   // 4 twice
    auto pairs = Read("a,b\n3,7\n5,6", "a", "b")->GetKeyPairs();
    EXPECT_EQ(pairs, (std::vector<std::pair<int32_t, int32_t>>{{3, 7}, {5, 6}}));
    auto none = Read("id,name\n1,a", "zz", "yy");
    EXPECT_EQ(Keys(*none), std::vector<std::string>{"1"});
    // One name given twice counts as a single key, so the row key is "a" and not "a_a".
    auto same = Read("id,name\n1,a", "name", "name");
    EXPECT_EQ(Keys(*same), std::vector<std::string>{"a"});
    // A row too short for the second key column is skipped.
    EXPECT_EQ(Keys(*Read("a,b\n1\n2,3", "a", "b")), std::vector<std::string>{"2_3"});
}

TEST(CsvTableTest, DuplicateRowKeepsTheFirstAndWarns) {
    log::ScopedCapture capture;
    auto t = Read("id,v\n1,first\n1,second");
    EXPECT_EQ(S(t->GetCell(String("1"), String("v"))), "first");
    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, log::Level::Warning);
    // rfind from position 0 matches at the start of the text alone; what follows " at " is left
    // out of the comparison. The spelling has to equal the logged one.
    EXPECT_EQ(S(entries[0].text).rfind("dulpucate key=1 at ", 0), 0u) << S(entries[0].text);
}

TEST(CsvTableTest, BadInputIsReportedAndLosesNothing) {
    // A repeated column name (two empty names too) names the file and the column.
    for (const char* text : {"id,name,name\n1,a,b", "id,,\n1"}) {
        // A try block instead of EXPECT_THROW, because the message is examined too. ADD_FAILURE is
        // reached when nothing was thrown.
        try {
            Read(text);
            ADD_FAILURE() << text;
        } catch (const ArgumentException& e) {
            EXPECT_NE(S(e.Message()).find("\"T\""), std::string::npos);
        }
    }
    // Invalid UTF-8 becomes U+FFFD; Chinese text round-trips.
    auto t = Read("id,name\n1,a\xFF" "b\n2,\xE4\xB8\xAD\xE6\x96\x87");
    // The literal is split before the b, since b is a hex digit and would otherwise be taken into
    // the \xBD escape.
    EXPECT_EQ(S(t->GetCell(String("1"), String("name"))), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(S(t->GetCell(String("2"), String("name"))), "\xE4\xB8\xAD\xE6\x96\x87");
    // Two characters of three UTF-8 bytes each.
    EXPECT_EQ(S(t->GetCell(String("2"), String("name"))).size(), 6u);
    // No header: a warning and an empty table.
    log::ScopedCapture capture;
    auto empty = Read("");
    EXPECT_EQ(empty->RowCount(), 0);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(S(capture.Entries()[0].text).rfind("loadTfaild for first line empty at ", 0), 0u);
}

TEST(CsvTableTest, SetCellRewritesTheSecondCellOrAddsARow) {
    auto t = Read("id,name,n\n1,a,5\n2");
    // SetCell takes no column: it writes the row's second cell, here "name". The value is stored
    // as it is and not split again, so its comma stays and "n" keeps its 5.
    t->SetCell(String("1"), String("z,with comma"));
    EXPECT_EQ(S(t->GetCell(String("1"), String("name"))), "z,with comma");
    EXPECT_EQ(t->GetCellInt(String("1"), String("n")), 5);
    t->SetCellInt(String("9"), 42);
    EXPECT_EQ(t->GetCellInt(String("9"), String("name")), 42);
    EXPECT_EQ(Keys(*t), (std::vector<std::string>{"1", "2", "9"}));
    // Row 2 has one cell, so there is no second one to write. The throw leaves the row as it was.
    EXPECT_THROW(t->SetCell(String("2"), String("x")), IndexOutOfRangeException);
    EXPECT_EQ(S(t->GetCell(String("2"), String("id"))), "2");
    EXPECT_THROW(Read("id\nx")->GetIntKeys(), FormatException);
}

class CsvTableSourceTest : public engine::test::EngineTest {};

TEST_F(CsvTableSourceTest, BundleFirstThenBuiltInResources) {
    std::filesystem::create_directories(root / "res" / "CSV");
    std::ofstream(root / "res" / "CSV" / "ST_A.csv") << "id,v\n1,resource";
    {
        log::ScopedCapture capture;
        CsvTable t(String("ST_A"), String("id"));
        EXPECT_EQ(S(t.GetCell(String("1"), String("v"))), "resource");
        ASSERT_FALSE(capture.Entries().empty());
        // The resources read succeeds, yet the failed bundle read before it still leaves this
        // line, logged without spaces around the name.
        EXPECT_EQ(S(capture.Entries()[0].text), "loadST_Afrom bundle faild,and try load from Resources");
        // A name found in neither place gives an empty table, not an exception.
        CsvTable missing(String("ST_None"), String("id"));
        EXPECT_EQ(missing.RowCount(), 0);
    }
    // From here the bundle lookup knows ST_A while the resources file still exists, so reading
    // "bundle" shows which source wins. The empty capture shows that the fallback wasn't tried.
    coretest::BundleScope scope({{BundleType::Csv, coretest::TextBundle({{"ST_A", "id,v\n1,bundle"}})}});
    log::ScopedCapture capture;
    CsvTable t(String("ST_A"), String("id"));
    EXPECT_EQ(S(t.GetCell(String("1"), String("v"))), "bundle");
    EXPECT_TRUE(capture.Entries().empty());
}

// The table shares its asset's bytes (or copies them when it removes quotes): destroying and
// releasing the asset must leave every cell readable.
TEST_F(CsvTableSourceTest, ATableOutlivesItsDestroyedAsset) {
    // The first text has no quotes and can share the asset's bytes; the second loses its quotes,
    // turning "sh"ared" into shared, and needs a copy.
    for (const char* text : {"id,v\r\n1,shared\r\n", "id,v\n\"1\",\"sh\"ared\"\n"}) {
        Ref<engine::TextAsset> asset = MakeRef<engine::TextAsset>(String("ST_A"), engine::Bytes(text, text + std::strlen(text)));
        Ref<CsvTable> t = CsvTable::FromAsset(String("ST_A"), *asset, String("id"), String("id"));
        // Both steps come before the first cell is read: the asset is destroyed, then the test's
        // own reference is dropped. A table that merely pointed into the asset would read freed
        // memory.
        engine::EngineObject::DestroyImmediate(asset.Get());
        asset = nullptr;
        EXPECT_EQ(S(t->GetCell(String("1"), String("v"))), "shared") << text;
        EXPECT_EQ(t->RowCount(), 1) << text;
    }
}

// Uses TEST without the engine fixture, so neither source can be reached; the constructor must
// still return a usable, empty table.
TEST(CsvTableNoEngineTest, WithNoEngineTheTableIsEmpty) {
    log::ScopedCapture quiet;
    CsvTable t(String("ST_A"), String("id"));
    EXPECT_EQ(t.RowCount(), 0);
    EXPECT_EQ(S(t.GetCell(String("1"), String("v"))), "");
}

}  // namespace
}  // namespace gs

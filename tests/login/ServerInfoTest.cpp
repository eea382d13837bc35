/*
 * Feeds reply texts to ParseServerInfo and ParseServerState and checks the structures they fill.
 * Both return false with an error text for malformed input, while single bad items inside a
 * well-formed reply are skipped and the rest is kept. A state reply may also be a plain "failed"
 * text instead of XML.
 */
#include <gtest/gtest.h>

#include "login/ServerInfo.h"
#include "platform/engine/EngineTestSupport.h"

namespace gs {
namespace {

using engine::test::S;

class ServerInfoTest : public engine::test::EngineTest {};

TEST_F(ServerInfoTest, GatewayReplyReadsEveryElementInDocumentOrder) {
    // The reply mixes good and bad items on purpose: HorseLight at two depths, a port list with a
    // word and a number above 65535, servers with a missing state or unusable id, and a Cs element
    // with and without children.
    const std::string xml = R"(<?xml version="1.0"?>
<Root><NoticeVersion>3</NoticeVersion><Notice>hello</Notice>
<HorseLight>one</HorseLight><Box><HorseLight>two</HorseLight></Box>
<Version>1.2</Version><needUpdate>1</needUpdate><Num>x7</Num><ShowLoginName>2</ShowLoginName>
<ICP>icp-1</ICP><ImagePath>http://h/img/</ImagePath>
<Server><Server_Id>7</Server_Id><Server_Name>A</Server_Name><Server_IP>10.0.0.1</Server_IP>
  <Server_Port>9001,x,70000,9002</Server_Port><Server_State>1</Server_State><Server_Id>8</Server_Id></Server>
<Server><Server_Id>5</Server_Id><Server_State>0</Server_State></Server>
<Server><Server_Id>five</Server_Id><Server_State>0</Server_State></Server>
<Server><Server_Id>6</Server_Id></Server>
<Server><Server_Id>-15</Server_Id><Server_State>1</Server_State></Server>
<Cs>http://h/ab/cs.ab|10</Cs><Cs><a>http://h/ab/c2.ab|3</a><b>more</b></Cs>
<Auto>1</Auto></Root>)";
    ServerInfoReply r;
    std::string error;
    ASSERT_TRUE(ParseServerInfo(xml, r, error)) << error;
    EXPECT_FALSE(r.maintain);
    EXPECT_EQ(r.noticeVersion, 3);
    EXPECT_EQ(S(*r.notice), "hello");
    ASSERT_EQ(r.horseLights.size(), 2u);
    EXPECT_EQ(S(r.horseLights[1]), "two");
    // In the fixed order; the non-decimal "Num" is skipped.
    ASSERT_EQ(r.numbers.size(), 2u);
    EXPECT_EQ(S(r.numbers[0].first), "ShowLoginName");
    EXPECT_EQ(S(r.numbers[1].first), "needUpdate");
    // Five Server elements leave two: "five" is not decimal, 6 has no state and -15 is negative.
    ASSERT_EQ(r.servers.size(), 2u);
    const ServerList& a = *r.servers[0];
    EXPECT_EQ(a.Id, 8);   // a later child of the same name wins
    EXPECT_EQ(S(a.Host), "10.0.0.1");
    EXPECT_EQ(*a.Port, (std::vector<int32_t>{9001, 9002}));
    // A server with only an id and a state is still accepted, with a default host and name and a
    // null port list.
    EXPECT_EQ(S(r.servers[1]->Host), "127.0.0.1");
    EXPECT_EQ(S(r.servers[1]->HostName), "testServer");
    EXPECT_FALSE(r.servers[1]->Port);
    ASSERT_EQ(r.csTexts.size(), 2u);
    EXPECT_EQ(S(r.csTexts[0][0]), "http://h/ab/cs.ab|10");
    // When Cs has children, their texts become separate pieces, so the first is that of <a>.
    EXPECT_EQ(S(r.csTexts[1][0]), "http://h/ab/c2.ab|3");
    EXPECT_EQ(r.autoTick, 1);
    EXPECT_TRUE(Logged("Server without a decimal id"));
    EXPECT_TRUE(Logged("server -15 has a negative id"));
}

TEST_F(ServerInfoTest, MalformedRepliesGiveTheParserOffset) {
    // An unclosed element, an empty text and plain text must all be refused by both parsers.
    for (const char* bad : {"<Root><Server>", "", "not xml at all <"}) {
        ServerInfoReply r;
        ServerStateReply s;
        std::string e1, e2;
        EXPECT_FALSE(ParseServerInfo(bad, r, e1)) << bad;
        EXPECT_NE(e1.find("offset"), std::string::npos);
        EXPECT_FALSE(ParseServerState(bad, s, e2)) << bad;
    }
}

TEST_F(ServerInfoTest, StateReplyListsPerCategoryAndReadsFailures) {
    // The tip is what follows '|', and is empty without one. "fail" is not the marker, so it must
    // not be read as a failure reply.
    const struct {
        const char* text;
        bool failed;
        const char* tip;
    } failures[] = {{"failed|busy now", true, "busy now"}, {"failed", true, ""}, {"fail", false, ""}};
    for (const auto& f : failures) {
        ServerStateReply s;
        std::string e;
        bool ok = ParseServerState(f.text, s, e);
        // A recognised failure still counts as parsed: the call returns true and failed holds the
        // tip.
        EXPECT_EQ(ok && s.failed.has_value(), f.failed) << f.text;
        if (f.failed) {
            EXPECT_EQ(S(*s.failed), f.tip);
        }
    }
    const std::string xml = R"(<Root>
<Csv><ab>http://h/ab/t.ab|100|0a0b0c0d</ab><ab>http://h/ab/t2.ab|5</ab></Csv>
<Interface><ab>http://h/ab/t.ab|200</ab><ab>http://h/ab/t2.ab|5</ab><ab>broken</ab><ab>http://h/ab/ui.ab|9</ab></Interface>
<Cs><x>http://h/ab/cs.ab|1</x></Cs></Root>)";
    ServerStateReply s;
    std::string e;
    ASSERT_TRUE(ParseServerState(xml, s, e)) << e;
    // The index depends on the category, not on the document order: Cs is 0 although it comes
    // last, Csv is 1 and Interface 2.
    EXPECT_EQ(s.lists[0].size(), 1u);
    ASSERT_EQ(s.lists[1].size(), 2u);
    // The third piece of an entry is an optional checksum; t2.ab is accepted without it.
    EXPECT_EQ(S(s.lists[1][0]->sum), "0a0b0c0d");
    // t.ab again with another size is refused, t2.ab again is a duplicate, "broken" has no size.
    ASSERT_EQ(s.lists[2].size(), 1u);
    // Files are matched across categories, so t.ab and t2.ab from Csv block their repeats here and
    // only ui.ab remains.
    EXPECT_EQ(S(s.lists[2][0]->fileName), "ui.ab");
    EXPECT_TRUE(Logged("listed twice"));
    EXPECT_TRUE(Logged("format invalid url=broken"));
}

}  // namespace
}  // namespace gs

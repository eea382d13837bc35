/*
 * Exercises the preference store and the web request client against real files and a real HTTP
 * server on the loopback address. The preference tests open a second store over the same folder to
 * see what reached the disk. The web tests run the server on its own thread, send a request from
 * the test thread and tick engine frames until the operation reports done. Handlers run on server
 * threads and share only an atomic stop flag with the test. Teardown depends on its order: raise
 * the flag, drop the engine, stop the server, join the thread.
 */
#include <httplib.h>

#include <fstream>
#include <functional>
#include <thread>

#include "EngineTestSupport.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Web.h"

namespace gs::engine::test {
namespace {

using PrefsTest = EngineTest;

TEST_F(PrefsTest, SavedWritesSurviveAReopenAndUnsavedOnesDoNot) {
    // The quote and semicolon would end a statement if keys were pasted into SQL text; reading the
    // key back after the reopen shows that it is handled as plain data.
    const String odd("a'; DROP TABLE prefs;--");
    {
        // The store lives only to the closing brace, so the next block can get its values from
        // nowhere but the disk.
        PlayerPrefsStore p(root / "prefs");
        ASSERT_TRUE(p.persistent());
        p.SetInt(String("kvoLastLoginServerId"), 12);
        p.SetFloat(String("vol"), 0.5f);
        p.SetString(String("kvoLastLoginServer"), String("服务器一"));
        p.SetString(odd, String("x"));
        p.SetInt(String("gone"), 1);
        ASSERT_TRUE(p.Save());
        // This delete follows the Save and is not saved itself, so the reopened store must still
        // have "gone".
        p.DeleteKey(String("gone"));
        p.SetInt(String("unsaved"), 5);   // the process "crashes" before Save
    }
    {
        PlayerPrefsStore p(root / "prefs");
        EXPECT_EQ(p.GetInt(String("kvoLastLoginServerId")), 12);
        EXPECT_FLOAT_EQ(p.GetFloat(String("vol")), 0.5f);
        EXPECT_EQ(S(p.GetString(String("kvoLastLoginServer"))), "服务器一");
        EXPECT_EQ(S(p.GetString(odd)), "x");
        EXPECT_TRUE(p.HasKey(String("gone")));
        EXPECT_FALSE(p.HasKey(String("unsaved")));
        // Another kind, or a missing key, answers the default.
        EXPECT_EQ(p.GetInt(String("vol"), 7), 7);
        // The key holds the integer 12. A string read gives "d", not "12": kinds are not converted
        // into each other.
        EXPECT_EQ(S(p.GetString(String("kvoLastLoginServerId"), String("d"))), "d");
        EXPECT_EQ(p.GetInt(String("none"), -1), -1);
        p.DeleteKey(String("gone"));
        // The key was saved as the float 0.5. The next block reads the integer 3, so the later
        // kind has to replace the earlier one on disk too.
        p.SetInt(String("vol"), 3);   // a key may change its kind
        ASSERT_TRUE(p.Save());
    }
    {
        PlayerPrefsStore p(root / "prefs");
        EXPECT_FALSE(p.HasKey(String("gone")));
        EXPECT_EQ(p.GetInt(String("vol")), 3);
        p.DeleteAll();
        ASSERT_TRUE(p.Save());
    }
    PlayerPrefsStore p(root / "prefs");
    EXPECT_FALSE(p.HasKey(String("kvoLastLoginServerId")));
}

TEST_F(PrefsTest, EngineStoreLivesUnderTheDataFolderAndQuitSaves) {
    PlayerPrefs::SetString(String("selectedLanguage"), String("2"));
    // No Save is called in this test, so it is Quit that has to write the value.
    engine->Quit();
    EXPECT_TRUE(std::filesystem::exists(root / "data" / "playerprefs.sqlite"));
    // A separate store on the same folder reads the file, not the values the engine's store holds
    // in memory.
    PlayerPrefsStore p(root / "data");
    EXPECT_EQ(S(p.GetString(String("selectedLanguage"))), "2");
}

// A local HTTP peer on 127.0.0.1 with the answers the tests need.
class WebTest : public EngineTest {
protected:
    // Routes are registered before the thread starts, so no request can meet a half-filled route
    // table. Binding comes before listening because the port must be known before a test builds
    // its first address.
    void SetUp() override {
        EngineTest::SetUp();
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            // The first three bytes are a UTF-8 byte order mark. The tests expect "hello 世界"
            // without it, so text() has to drop the mark.
            res.set_content("\xEF\xBB\xBFhello 世界", "text/plain");
        });
        server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            // Echoes the fields after the server has decoded them, parted by "|", so one string
            // shows both the values and the content type that was sent.
            res.set_content(req.get_param_value("name") + "|" + req.get_param_value("city") + "|" +
                                req.get_header_value("Content-Type"),
                            "text/plain");
        });
        // Far slower than any client time-out below; ends at once when the test does.
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // 1200 naps of 50 ms make 60 s. Checking the flag between naps lets teardown end the
            // handler within about one nap.
            for (int i = 0; i < 1200 && !stopping.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            res.set_content("late", "text/plain");
        });
        server.Get("/blob", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(100000, 'z'), "application/octet-stream");
        });
        server.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // The full 100000 bytes are announced, so the client can tell that the body is short.
            // The first call has offset 0 and writes 50000 bytes; the next has offset 50000 and
            // returns false, which ends the connection.
            res.set_content_provider(100000, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset >= 50000) return false;   // hangs up half way
                                         const std::string half(50000, 'z');
                                         return sink.write(half.data(), half.size());
                                     });
        });
        server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server says no", "text/plain");
        });
        // The system picks a free port, so test runs side by side do not compete for a fixed one.
        // A failed bind gives a negative number, which the next line catches.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        ASSERT_TRUE(WaitUntil([&] { return server.is_running(); }));
    }
    void TearDown() override {
        // Must come before the join: a running /slow handler would otherwise hold the server
        // thread for up to a minute.
        stopping = true;
        engine.reset();   // closes the client's kept-alive connections first
        server.stop();
        // When SetUp stops at the port check, no thread was started, and joining such a thread
        // object would throw.
        if (thread.joinable()) thread.join();
        EngineTest::TearDown();
    }
    String Url(const std::string& path) const {
        return String::FromUtf8("http://127.0.0.1:" + std::to_string(port) + path);
    }
    // Sleeps until pred holds; the bound only tells a hang from a loaded machine.
    static bool WaitUntil(const std::function<bool()>& pred, const std::function<void()>& step = {}) {
        // The steady clock is used because a change of the system time must not shorten or stretch
        // the wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!pred() && std::chrono::steady_clock::now() < deadline) {
            if (step) step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asks once more, so a condition that became true during the last nap still counts as
        // success.
        return pred();
    }
    // Ticks frames until the operation completes.
    void Await(const gs::Ref<WebRequestAsyncOperation>& op) {
        // A failed assertion here returns from Await only; the calling test goes on to its own
        // expectations.
        ASSERT_TRUE(WaitUntil([&] { return op->isDone(); }, [&] { engine->Tick(0.005); }));
    }

    httplib::Server server;
    std::thread thread;
    // Written by the test thread and read by server threads, hence atomic.
    std::atomic<bool> stopping{false};
    int port = 0;
};

// Waits on a request the way the hub's routines do, then records what came back.
class Fetcher : public Component {
public:
    String result;
    bool done = false;
    // The address is taken by value because the coroutine keeps its parameters across the
    // suspension; a reference to the caller's temporary would dangle by then.
    Routine Get(String url, int timeout) {
        gs::Ref<WebRequest> req = WebRequest::Get(url);
        req->set_timeout(timeout);
        co_await req->SendWebRequest();
        // An error takes the place of the body, so a failed request shows its reason in the
        // comparison of the result.
        result = req->error().IsEmpty() ? req->text() : req->error();
        done = true;
    }
};

TEST_F(WebTest, GetThroughAStepRoutineWithoutBlockingFrames) {
    Fetcher* f = GameObject::Create(String("F"))->AddComponent<Fetcher>();
    f->StartRoutine(f->Get(Url("/hello"), 30));
    // StartRoutine has already run the body up to its co_await, yet the result is not there; it
    // can only be recorded when a later step resumes the routine.
    EXPECT_FALSE(f->done);   // the request runs off the main thread
    int frames = 0;
    ASSERT_TRUE(WaitUntil([&] { return f->done; }, [&] {
        engine->Tick(0.005);
        ++frames;
    }));
    // Frames are counted only while the routine is unfinished, so at least one shows that a tick
    // resumed it.
    EXPECT_GE(frames, 1);
    EXPECT_EQ(S(f->result), "hello 世界");
}

TEST_F(WebTest, ErrorsTimeoutsAndStatusCodes) {
    // The time-out is in seconds, and the /hello row shows that 0 does not mean instant expiry.
    // Code 0 stands for no HTTP answer at all, as in the /slow row. An empty body means that the
    // body is not compared.
    struct Case {
        std::string path;
        int timeout;
        int64_t code;
        std::string error;
        std::string body;
    };
    const Case cases[] = {
        {"/hello", 0, 200, "", "hello 世界"},
        {"/missing", 30, 404, "HTTP/1.1 404 Not Found", ""},
        {"/broken", 30, 500, "HTTP/1.1 500 Internal Server Error", "server says no"},
        {"/slow", 1, 0, "Request timeout", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        gs::Ref<WebRequest> req = WebRequest::Get(Url(c.path));
        req->set_timeout(c.timeout);
        auto started = std::chrono::steady_clock::now();
        auto op = req->SendWebRequest();
        Await(op);
        EXPECT_EQ(req->responseCode(), c.code);
        EXPECT_EQ(S(req->error()), c.error);
        if (!c.body.empty()) {
            EXPECT_EQ(S(req->text()), c.body);
        }
        if (c.path == "/slow") {
            EXPECT_TRUE(req->isNetworkError());
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));   // not the 60 s answer
        }
    }
    // Relies on nothing listening on port 1 of this machine, so the connection is refused instead
    // of answered.
    gs::Ref<WebRequest> refused = WebRequest::Get(String("http://127.0.0.1:1/"));
    auto op = refused->SendWebRequest();
    Await(op);
    EXPECT_EQ(S(refused->error()), "Cannot connect to destination host");
    // A scheme other than the web and file ones must still complete, with an error, so that a
    // waiting routine is not left hanging. The wording is left open.
    gs::Ref<WebRequest> scheme = WebRequest::Get(String("ftp://127.0.0.1/x"));
    auto op2 = scheme->SendWebRequest();
    Await(op2);
    EXPECT_FALSE(scheme->error().IsEmpty());
}

TEST_F(WebTest, FormPost) {
    WWWForm form;
    // The space, "&" and "=" have meaning in form encoding. Sent unescaped, the value would be cut
    // at "&" and a second field "x" would appear.
    form.AddField(String("name"), String("张 三&x=1"));
    form.AddField(String("city"), 42);
    gs::Ref<WebRequest> req = WebRequest::Post(Url("/form"), form);
    auto op = req->SendWebRequest();
    Await(op);
    EXPECT_EQ(S(req->error()), "");
    EXPECT_EQ(S(req->text()), "张 三&x=1|42|application/x-www-form-urlencoded");
    // A line break in a value would begin a new header line, so the setter must refuse it and
    // return false.
    EXPECT_FALSE(req->SetRequestHeader(String("X-Bad"), String("a\r\nInjected: 1")));
}

TEST_F(WebTest, DownloadToFileLeavesNoFileOnFailure) {
    auto target = root / "cache" / "bundle.ab";
    gs::Ref<WebRequest> ok = WebRequest::Get(Url("/blob"));
    ok->SetDownloadFile(target);
    auto op = ok->SendWebRequest();
    Await(op);
    EXPECT_EQ(S(ok->error()), "");
    EXPECT_EQ(std::filesystem::file_size(target), 100000u);
    // The ".part" name belongs to the unfinished download; on success only the final name may
    // remain.
    EXPECT_FALSE(std::filesystem::exists(target.string() + ".part"));
    EXPECT_EQ(ok->downloadedBytes(), 100000u);
    EXPECT_FLOAT_EQ(ok->downloadProgress(), 1.0f);

    auto missing = root / "cache" / "missing.ab";
    gs::Ref<WebRequest> bad = WebRequest::Get(Url("/missing"));
    bad->SetDownloadFile(missing);
    auto op2 = bad->SendWebRequest();
    Await(op2);
    EXPECT_EQ(bad->responseCode(), 404);
    // The server did answer, but a 404 answer must not pass for the requested file, under either
    // name.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(std::filesystem::exists(missing.string() + ".part"));
}

// The sum is of exactly the bytes that reached the file; a download that failed has none. A
// ".part" left by an earlier cut download is started anew, not summed on from.
TEST_F(WebTest, DownloadSumIsTakenAsTheBytesArrive) {
    struct Case {
        const char* path;
        WebRequest::Sum kind;
        std::string sum;
    };
    const Case cases[] = {
        {"/blob", WebRequest::Sum::None, ""},
        {"/blob", WebRequest::Sum::Crc32, "ffe19724"},
        {"/blob", WebRequest::Sum::Sha256, "7e9470bdc2048db4667681aed70b1dd034b5310feac2f34e96220565d47638b2"},
        {"/cut", WebRequest::Sum::Crc32, ""},
        {"/cut", WebRequest::Sum::Sha256, ""},
        {"/missing", WebRequest::Sum::Crc32, ""},
    };
    for (const auto& c : cases) {
        auto target = root / "cache" / "summed.ab";
        // All rows share one target, so a file left by the previous row would make a failed
        // download look successful.
        std::filesystem::remove(target);
        std::filesystem::create_directories(target.parent_path());
        // The 70000 stale bytes differ from the served "z" bytes. Continuing after them would
        // change the size from 100000 and spoil the sum. The temporary stream closes at the end of
        // the statement, so the bytes are on disk before the request starts.
        std::ofstream(target.string() + ".part", std::ios::binary) << std::string(70000, 'q');
        gs::Ref<WebRequest> req = WebRequest::Get(Url(c.path));
        req->SetDownloadFile(target);
        req->SetDownloadSum(c.kind);
        auto op = req->SendWebRequest();
        Await(op);
        EXPECT_EQ(req->downloadSum(), c.sum) << c.path;
        // In this table success depends on the path alone: the /blob rows succeed, whatever the
        // sum kind, and the others fail.
        EXPECT_EQ(req->error().IsEmpty(), std::string(c.path) == "/blob") << c.path;
        EXPECT_EQ(std::filesystem::exists(target), std::string(c.path) == "/blob") << c.path;
        if (std::filesystem::exists(target)) {
            EXPECT_EQ(std::filesystem::file_size(target), 100000u);
        }
        EXPECT_FALSE(std::filesystem::exists(target.string() + ".part")) << c.path;
    }
}

TEST_F(WebTest, StreamingAssetsAndLocalFilesThroughTheSamePath) {
    std::filesystem::create_directories(root / "streaming" / "Login");
    std::ofstream(root / "streaming" / "Login" / "MainScene.jpg", std::ios::binary) << "JPEGDATA";
    // Placed beside the streaming folder, not in it, so that the ".." row below has a real file to
    // miss.
    std::ofstream(root / "secret.txt") << "secret";
    struct Case {
        std::string url;
        std::string body;
        bool ok;
    };
    // What follows "!/assets/" is looked up in the streaming folder. Joined plainly, the ".." row
    // would become streaming/../secret.txt, which exists, so its failure comes from the path rule
    // and not from an absent file. The last row reads the same file through a file address, which
    // is allowed.
    const Case cases[] = {
        {"jar:file:///data/app/base.apk!/assets/Login/MainScene.jpg", "JPEGDATA", true},
        {"jar:file:///data/app/base.apk!/assets/Login/Nothing.jpg", "", false},
        {"jar:file:///data/app/base.apk!/assets/../secret.txt", "", false},
        {"file://" + (root / "secret.txt").string(), "secret", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        gs::Ref<WebRequest> req = WebRequest::Get(String::FromUtf8(c.url));
        auto op = req->SendWebRequest();
        Await(op);
        EXPECT_EQ(req->error().IsEmpty(), c.ok) << S(req->error());
        EXPECT_EQ(S(req->text()), c.body);
    }
}

}  // namespace
}  // namespace gs::engine::test

// The page toolkit driven in-process: sessions, posting, alerts, resync, timeouts and the
// one-request-per-session rule, with a clock the tests move by hand.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <regex>
#include <set>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "web/toolkit/form.h"
#include "web/toolkit/server.h"
#include "web/toolkit/session.h"
#include "web/toolkit/session_id.h"
#include "web/toolkit/visitor_error.h"

namespace {

using Clock = std::chrono::steady_clock;

// Time stands still until a test calls Advance, so the tests can place a request exactly on either
// side of a limit. The tick count is atomic because the timeout thread and posts run through
// std::async read it from other threads.
struct TFakeClock {
  std::atomic<Clock::rep> Ticks{0};
  Clock::time_point Now() const { return Clock::time_point(Clock::duration(Ticks.load())); }
  void Advance(Clock::duration d) { Ticks += d.count(); }
};

// Both page classes count themselves in and out here, which lets a test see that freeing a session
// destroyed its pages. Atomic, since the timeout thread may destroy pages too.
std::atomic<int> PagesAlive{0};

// Its button has the same name as the first button of TTestPage. A post of IWButton1 therefore
// shows which page received it: here it hides the page, there it fills SeenOnClick.
class TSecondPage : public TIWAppForm {
 public:
  explicit TSecondPage(TIWSession& s) : TIWAppForm(s, "SecondPage") {
    ++PagesAlive;
    auto& back = Add<TIWButton>("IWButton1");
    back.Caption = "Back";
    back.OnClick = [this](TIWControl&) { Hide(); };
  }
  ~TSecondPage() override { --PagesAlive; }
};

// The handlers write down what they saw at the moment they ran, so a test can tell whether posted
// values were in place by then. The raw pointers are good only while the session lives, because
// its pages are destroyed with it.
class TTestPage : public TIWAppForm {
 public:
  explicit TTestPage(TIWSession& s) : TIWAppForm(s, "TestPage") {
    ++PagesAlive;
    Title = "Test <page>";
    Edit = &Add<TIWEdit>("IWEdit1");
    Edit->Text = "start";
    List = &Add<TIWComboBox>("IWComboBox1");
    List->Items = {"a", "b", "c"};
    // Joins the text of both controls, so "x/b" proves that the edit and the list had both taken
    // their posted values before the handler ran.
    List->OnChange = [this](TIWControl&) { SeenOnChange = Edit->Text + "/" + List->Text(); };
    auto& save = Add<TIWButton>("IWButton1");
    save.Caption = "Save";
    save.OnClick = [this](TIWControl&) {
      SeenOnClick = Edit->Text;
      // Runs on the thread that handles the request, after SeenOnClick is set, so a test can hold
      // a request in flight or count the handlers inside. The check is needed because calling an
      // empty std::function throws.
      if (Block) Block();
    };
    auto& fail = Add<TIWButton>("IWButton2");
    fail.OnClick = [](TIWControl&) { throw std::runtime_error("Failed: \"quoted\" </script>"); };
    auto& talk = Add<TIWButton>("IWButton3");
    talk.OnClick = [this](TIWControl&) { Session().ShowMessage("Hello"); };
    Locked = &Add<TIWButton>("IWButton4");
    // Disabled but given a handler that leaves a mark: SeenOnClick staying empty proves that the
    // post did not run it.
    Locked->Enabled = false;
    Locked->OnClick = [this](TIWControl&) { SeenOnClick = "locked ran"; };
    // Made together with the main page, so each session of this page owns two pages; the idle
    // timeout test counts on that.
    Second = &Session().CreateForm<TSecondPage>();
    auto& open = Add<TIWButton>("IWButton5");
    open.OnClick = [this](TIWControl&) { Second->Show(); };
    auto& refuse = Add<TIWButton>("IWButton6");
    // The first text is for the visitor and appears in the alert; the second goes to the log only.
    refuse.OnClick = [](TIWControl&) { throw TIWVisitorError("Try a shorter name.", "name of 300 bytes"); };
  }
  ~TTestPage() override { --PagesAlive; }
  TIWEdit* Edit;
  TIWComboBox* List;
  TIWButton* Locked;
  TSecondPage* Second;
  std::string SeenOnClick, SeenOnChange;
  std::function<void()> Block;
  bool Kept = false;  // what the controller keeps when room is made
};

class TToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  // Replaces the server, and with it every session made so far, so a test calls it before opening
  // any. A zero for perMinute or perClient lifts that limit: Start(6, 0, 0) leaves only the six
  // places in all.
  void Start(std::size_t maxSessions = 4000, int perMinute = 60, std::size_t perClient = 16) {
    auto controller = std::make_unique<TIWServerControllerBase>();
    // Small bounds keep the tests' posts short: a field of 150 bytes is cut to 100, and a body of
    // 5000 bytes is over the 4096 allowed.
    controller->FormLimits.MaxFieldLength = 100;
    controller->MaxRequestBody = 4096;
    controller->MaxSessions = maxSessions;
    controller->NewSessionsPerMinute = perMinute;
    controller->LogError = [this](const std::string& line) { Logged.push_back(line); };
    controller->SessionsPerClient = perClient;
    // The server asks this to learn which sessions must not be given up for a new one. The cast
    // gives null when there is no main form or it is of another class, and such a session counts
    // as not kept.
    controller->KeepSession = [](const TIWSession& s) {
      const auto* page = dynamic_cast<const TTestPage*>(s.MainForm());
      return page != nullptr && page->Kept;
    };
    Server = std::make_unique<TIWServer>(
        std::move(controller),
        [this](TIWSession& s) -> TIWAppForm& {
          // Runs once for each session made, so LastPage is the page of the newest session. A test
          // with several sessions has to save the pointer before it opens the next.
          auto& page = s.CreateForm<TTestPage>();
          LastPage = &page;
          return page;
        },
        [this] { return FakeClock.Now(); }, false);
  }
  // Carries no client address, so the request counts as coming from inside the process and no
  // limit per client applies to it.
  TIWResponse Get(const std::string& path) { return Server->HandleRequest({"GET", path, "", {}, ""}); }
  // Sends the body as it stands. Without the page name and step that Post puts in front, the
  // server treats it as out of step.
  TIWResponse PostRaw(const std::string& sid, const std::string& body) {
    return Server->HandleRequest(
        {"POST", "/" + sid + "/EXEC", "", {{"Content-Type", "application/x-www-form-urlencoded"}}, body});
  }
  // Posts the page as the browser would, with the step of the last page rendered.
  TIWResponse Post(const std::string& sid, const std::string& fields, const std::string& form = "TestPage") {
    // LastTrack is right only if the last page rendered for this session went through Remember. A
    // test that drops an answer holding a page, or that posts to an older session, sends a stale
    // step and gets the resync warning.
    return PostRaw(sid, "IW_FormName=" + form + "&IW_TrackID=" + LastTrack + "&" + fields);
  }
  // Takes two requests: the first is answered with a redirect to the session's own address, the
  // second renders the page there, so that LastTrack holds a step that can be posted.
  std::string NewSession() {
    TIWResponse r = Get("/");
    EXPECT_EQ(r.Status, 302);
    std::string location;
    for (auto& [k, v] : r.Headers)
      if (k == "Location") location = v;
    // The match holds iterators into location, which is why location is declared outside the loop
    // and the id is copied out into a string of its own.
    std::smatch m;
    EXPECT_TRUE(std::regex_match(location, m, std::regex("/([0-9a-f]{32})/")));
    std::string sid = m[1];
    Remember(Get("/" + sid + "/"));
    return sid;
  }
  TIWResponse Remember(TIWResponse r) {
    std::smatch m;
    // An answer without a step field, such as a redirect or an error notice, leaves LastTrack as
    // it was.
    if (std::regex_search(r.Body, m, std::regex("name=\"IW_TrackID\" value=\"(\\d+)\""))) LastTrack = m[1];
    return r;
  }
  // Declared before Server and so destroyed after it: the server reads the time through a lambda
  // that refers to this member.
  TFakeClock FakeClock;
  std::unique_ptr<TIWServer> Server;
  TTestPage* LastPage = nullptr;
  std::string LastTrack;
  std::vector<std::string> Logged;
};

// Escapes the text the way the page's script has it before searching, so a text with quotes or
// angle brackets can be given in plain form.
bool HasAlert(const TIWResponse& r, const std::string& text) {
  return r.Body.find("alert(\"" + ScriptStringEscape(text) + "\")") != std::string::npos;
}

TEST_F(TToolkitTest, NewSessionRedirectsToItsOwnAddressAndRendersThePage) {
  std::string a = NewSession();
  std::string b = NewSession();
  EXPECT_NE(a, b);
  EXPECT_EQ(Server->SessionCount(), 2u);
  TIWResponse r = Get("/" + a + "/");
  EXPECT_EQ(r.Status, 200);
  EXPECT_NE(r.Body.find("<meta charset=\"windows-1251\">"), std::string::npos);
  EXPECT_NE(r.Body.find("<title>Test &lt;page&gt;</title>"), std::string::npos);
  EXPECT_NE(r.Body.find("id=\"IWEdit1\" name=\"IWEdit1\""), std::string::npos);
  EXPECT_NE(r.Body.find("action=\"EXEC\""), std::string::npos);
  EXPECT_NE(r.Body.find("onchange=\"IWPost(this)\""), std::string::npos);
  bool charset = false, referrer = false;
  for (auto& [k, v] : r.Headers) {
    // The && binds before the |=, so one matching header among all of them is enough to set the
    // flag, and later headers cannot clear it.
    charset |= k == "Content-Type" && v == "text/html; charset=windows-1251";
    referrer |= k == "Referrer-Policy" && v == "no-referrer";
  }
  EXPECT_TRUE(charset);
  EXPECT_TRUE(referrer);
}

// Compares names with exact case and takes the first match. A missing header gives an empty
// string, the same as a header with an empty value.
std::string HeaderOf(const TIWResponse& r, const std::string& name) {
  for (auto& [k, v] : r.Headers)
    if (k == name) return v;
  return {};
}

TEST_F(TToolkitTest, EveryAnswerForbidsFramingAndStoring) {
  const std::string sid = NewSession();
  // The list takes in different kinds of answer: a new session's redirect, a rendered page, a
  // session address without its closing slash, an unknown address and a HEAD.
  for (const TIWResponse& r : {Get("/"), Get("/" + sid + "/"), Get("/" + sid), Get("/nothing"),
                               Server->HandleRequest({"HEAD", "/", "", {}, ""})}) {
    EXPECT_EQ(HeaderOf(r, "X-Frame-Options"), "DENY") << r.Status;
    EXPECT_EQ(HeaderOf(r, "Content-Security-Policy"), "frame-ancestors 'none'") << r.Status;
    EXPECT_EQ(HeaderOf(r, "Cache-Control"), "no-store") << r.Status;
    EXPECT_EQ(HeaderOf(r, "X-Content-Type-Options"), "nosniff") << r.Status;
    EXPECT_EQ(HeaderOf(r, "Referrer-Policy"), "no-referrer") << r.Status;
  }
}

// Sessions from an address, as the host passes it.
TIWResponse From(TIWServer& server, const std::string& method, const std::string& address) {
  return server.HandleRequest({method, "/", "", {}, "", address, "http"});
}

// A new session from the address, its page rendered (so that it can be posted); empty when none
// was made.
std::string OpenFrom(TIWServer& server, const std::string& address, std::string* track = nullptr) {
  const TIWResponse r = From(server, "GET", address);
  const std::string location = HeaderOf(r, "Location");
  // A session address is a slash, 32 hex digits and a slash, 34 characters in all. A refusal such
  // as 503 has no such Location and gives the empty string.
  if (r.Status != 302 || location.size() != 34) return {};
  const TIWResponse page = server.HandleRequest({"GET", location, "", {}, "", address, "http"});
  EXPECT_EQ(page.Status, 200);
  std::smatch m;
  // Only a caller that means to post needs the step; passing &LastTrack makes Post work for a
  // session opened here.
  if (track != nullptr && std::regex_search(page.Body, m, std::regex("name=\"IW_TrackID\" value=\"(\\d+)\"")))
    *track = m[1];
  return location.substr(1, 32);
}

// Marks the session's page kept; the server sees it when a request of the session ends, as it sees
// a payment made in one.
void Keep(TIWServer& server, TTestPage* page, const std::string& sid) {
  page->Kept = true;
  EXPECT_EQ(server.HandleRequest({"GET", "/" + sid + "/", "", {}, ""}).Status, 200);
}

// Whether the session still lives, asked without touching it.
bool Alive(TIWServer& server, const std::string& sid) {
  // HEAD answers 200 for a live session and 404 for one that is gone, and it does not renew the
  // session's last use as a GET would.
  return server.HandleRequest({"HEAD", "/" + sid + "/", "", {}, ""}).Status == 200;
}

TEST_F(TToolkitTest, WhenAllPlacesAreTakenTheClientHoldingTheMostGivesUpItsLeastRecentlyUsed) {
  // Three, two and one sessions fill the six places exactly, so each further visitor forces one
  // session out.
  Start(6, 0, 0);
  std::vector<std::string> a, b, c;
  for (auto [list, address, count] : {std::tuple{&a, "192.0.2.1", 3}, {&b, "192.0.2.2", 2}, {&c, "2001:db8::1", 1}})
    for (int i = 0; i < count; ++i) {
      // A second between openings gives each session its own time of last use, so which one is
      // oldest is never a tie.
      FakeClock.Advance(std::chrono::seconds(1));
      list->push_back(OpenFrom(*Server, address));
    }
  FakeClock.Advance(std::chrono::seconds(1));
  EXPECT_EQ(Get("/" + a[0] + "/").Status, 200);  // a[1] is now the first client's least recently used

  // Last uses at the start, in seconds: a[1] 2, a[2] 3, b[0] 4, b[1] 5, c[0] 6, a[0] 7. After a[1]
  // goes, the first two clients hold two each and a[2] is the oldest of those. In the third step b
  // and c tie at two, the newcomer counted, and b[0] at 4 is older than c[0] at 6.
  const struct {
    const char* From;
    std::string GivenUp;
  } steps[] = {
      {"198.51.100.1", a[1]},  // the first client holds the most
      {"198.51.100.2", a[2]},  // two hold two each: the session used longest ago
      {"2001:db8::2", b[0]},   // the same /64 as c[0]: that client holds two once this one is made
      {"2001:db8::3", c[0]},
  };
  std::set<std::string> gone;
  for (const auto& step : steps) {
    FakeClock.Advance(std::chrono::seconds(1));
    ASSERT_FALSE(OpenFrom(*Server, step.From).empty()) << step.From;
    gone.insert(step.GivenUp);
    EXPECT_EQ(Server->SessionCount(), 6u);
    // Looks at all six first sessions after each step, so a wrong choice shows both as one missing
    // and as one still there. Asking through GET would renew them all and change the next choice.
    for (const auto& list : {a, b, c})
      for (const std::string& sid : list) EXPECT_EQ(Alive(*Server, sid), gone.count(sid) == 0) << step.From;
  }
  // The visitor of a session given up starts again.
  EXPECT_EQ(Get("/" + a[1] + "/").Status, 404);
}

TEST_F(TToolkitTest, AKeptSessionOrOneWithARequestInFlightIsNeverGivenUp) {
  Start(3, 0, 0);
  const std::string kept1 = OpenFrom(*Server, "192.0.2.1");
  Keep(*Server, LastPage, kept1);
  const std::string kept2 = OpenFrom(*Server, "192.0.2.1");
  Keep(*Server, LastPage, kept2);
  const std::string working = OpenFrom(*Server, "192.0.2.2", &LastTrack);
  // The first promise tells the test that the handler is running, the second lets the handler go
  // on. Each can be used once, so Block must run only once in this test.
  std::promise<void> entered, release;
  LastPage->Block = [&] {
    entered.set_value();
    release.get_future().wait();
  };
  auto request = std::async(std::launch::async, [&] { return Post(working, "IW_Action=IWButton1").Status; });
  // The wait is bounded so that a post which does not reach the handler fails the test instead of
  // hanging it.
  ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);

  // All three places are taken, two by kept sessions and one by a request in flight, so there is
  // none to give up and the new visitor is turned away.
  const TIWResponse busy = From(*Server, "GET", "198.51.100.1");
  EXPECT_EQ(busy.Status, 503);
  EXPECT_NE(busy.Body.find("The service is busy, try again in a few minutes."), std::string::npos);
  EXPECT_EQ(HeaderOf(busy, "Retry-After"), "120");
  // Must come before request.get(): the handler waits for this and the test would wait for the
  // handler.
  release.set_value();
  EXPECT_EQ(request.get(), 200);
  // Once its request is answered the session may be given up; the kept ones stay.
  const std::string next = OpenFrom(*Server, "198.51.100.1");
  EXPECT_FALSE(next.empty());
  EXPECT_FALSE(Alive(*Server, working));
  EXPECT_TRUE(Alive(*Server, kept1));
  EXPECT_TRUE(Alive(*Server, kept2));
  // Room again once a session times out.
  Keep(*Server, LastPage, next);
  EXPECT_EQ(From(*Server, "GET", "198.51.100.2").Status, 503);
  // Being kept protects a session from being given up for another, not from the idle timeout, so
  // ten minutes free the places.
  FakeClock.Advance(std::chrono::minutes(10));
  Server->CheckTimeouts();
  EXPECT_EQ(From(*Server, "GET", "198.51.100.2").Status, 302);
}

TEST_F(TToolkitTest, AClientAtItsBoundGivesUpItsOwnLeastRecentlyUsedSession) {
  Start(4000, 0, 3);
  std::vector<std::string> own;
  std::vector<TTestPage*> pages;
  for (int i = 0; i < 3; ++i) {
    FakeClock.Advance(std::chrono::seconds(1));
    own.push_back(OpenFrom(*Server, "2001:db8::1"));
    // Saved beside the session ids because Keep needs the page of each session, and LastPage moves
    // on with each opening.
    pages.push_back(LastPage);
  }
  const std::string other = OpenFrom(*Server, "192.0.2.9");
  FakeClock.Advance(std::chrono::seconds(1));
  EXPECT_EQ(Get("/" + own[0] + "/").Status, 200);
  // Another address of the same /64 is the same client.
  own.push_back(OpenFrom(*Server, "2001:db8::ffff:2"));
  pages.push_back(LastPage);
  ASSERT_FALSE(own.back().empty());
  EXPECT_EQ(Server->SessionCount(), 4u);
  // own[0] was renewed just before, which leaves own[1] as the oldest. Its page went with it, so
  // pages[1] must not be used from here on; the loop that marks pages kept leaves out index 1.
  EXPECT_FALSE(Alive(*Server, own[1]));
  for (const std::string& sid : {own[0], own[2], own[3], other}) EXPECT_TRUE(Alive(*Server, sid));
  // A client whose sessions are all kept opens no more; others still do.
  for (std::size_t i : {0, 2, 3}) Keep(*Server, pages[i], own[i]);
  EXPECT_EQ(From(*Server, "GET", "2001:db8::1").Status, 503);
  EXPECT_EQ(From(*Server, "GET", "192.0.2.9").Status, 302);
  // From inside the process no bound applies.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Get("/").Status, 302);
}

TEST_F(TToolkitTest, NewSessionsPerAddressAreLimitedAndRefillWithTime) {
  Start(4000, 6);
  // The whole minute's allowance may be spent at once: with the clock standing still six sessions
  // open and the seventh is refused.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(From(*Server, "GET", "198.51.100.7").Status, 302) << i;
  EXPECT_EQ(From(*Server, "GET", "198.51.100.7").Status, 503);
  // One IPv6 client holds a whole /64; the next /64 is another client.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(From(*Server, "GET", "2001:db8::" + std::to_string(i + 1)).Status, 302);
  EXPECT_EQ(From(*Server, "GET", "2001:db8::ffff:1:2").Status, 503);
  EXPECT_EQ(From(*Server, "GET", "2001:db8:0:1::1").Status, 302);
  // The session keeps the client it was opened by, as every per-client bound counts it.
  EXPECT_EQ(LastPage->Session().Client, "2001:db8:0:1::/64");
  EXPECT_EQ(From(*Server, "GET", "198.51.100.8").Status, 302);
  FakeClock.Advance(std::chrono::seconds(10));  // a sixth of a minute: one more
  EXPECT_EQ(From(*Server, "GET", "198.51.100.7").Status, 302);
  EXPECT_EQ(From(*Server, "GET", "198.51.100.7").Status, 503);
  // Requests from inside the process carry no address and are not limited.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Get("/").Status, 302);
}

TEST_F(TToolkitTest, HeadMakesNoSessionAndTakesNoPageStep) {
  const std::string sid = NewSession();
  const std::size_t sessions = Server->SessionCount();
  // A hundred requests exceed the default 60 new sessions a minute, yet all are answered 200, so a
  // HEAD takes nothing from the address's allowance.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(From(*Server, "HEAD", "192.0.2.1").Status, 200);
  EXPECT_EQ(Server->SessionCount(), sessions);
  const TIWResponse head = Server->HandleRequest({"HEAD", "/" + sid + "/", "", {}, ""});
  EXPECT_EQ(head.Status, 200);
  EXPECT_EQ(HeaderOf(head, "Content-Type"), "text/html; charset=windows-1251");
  EXPECT_EQ(Server->HandleRequest({"HEAD", "/" + std::string(32, '0') + "/", "", {}, ""}).Status, 404);
  // The page posted after the HEAD is still in step.
  Post(sid, "IW_Action=IWButton1&IWEdit1=after");
  EXPECT_EQ(LastPage->SeenOnClick, "after");
}

TEST(ServiceAddress, FromTheSchemeAndAPlainHost) {
  const struct {
    const char* Scheme;
    const char* Host;
    const char* Address;
  } cases[] = {
      {"http", "example.org", "http://example.org"},
      {"https", "example.org:8443", "https://example.org:8443"},
      {"http", "127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"https", "[2001:db8::1]:443", "https://[2001:db8::1]:443"},
      {"https", "[::1]", "https://[::1]"},
      {"", "example.org", ""},  // from inside the process
      {"ftp", "example.org", ""},
      {"http", "", ""},
      {"http", "evil.org/path", ""},
      {"http", "evil.org\"><script>", ""},
      {"http", "user@evil.org", ""},
      {"http", "example.org:", ""},
      {"http", "example.org:123456", ""},
      {"http", "example.org:80x", ""},
      {"http", ":80", ""},
      {"http", "[::1", ""},
      {"http", "[]:80", ""},
  };
  // An address comes back as scheme, "://" and host unchanged, or not at all: anything other than
  // http or https, or a host that is more than a name or address with a proper port, gives an
  // empty string.
  for (const auto& c : cases) {
    TIWRequest r{"GET", "/", "", {{"host", c.Host}}, "", "", c.Scheme};
    EXPECT_EQ(TIWServer::ServiceAddressOf(r), c.Address) << c.Scheme << " " << c.Host;
  }
  // A request without a Host header gives no address either, even with a good scheme.
  TIWRequest none{"GET", "/", "", {}, "", "", "https"};
  EXPECT_EQ(TIWServer::ServiceAddressOf(none), "");
}

TEST(SessionRate, ForgetsAddressesWhoseAllowanceIsFullAgain) {
  TSessionRate rate(2);
  const auto t0 = TSessionRate::TClock::time_point{};
  for (int i = 0; i < 3000; ++i)
    EXPECT_TRUE(rate.Take("10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250), t0));
  EXPECT_EQ(rate.Tracked(), 3000u);
  // Two minutes are more than enough to refill every allowance, and a full one says no more than
  // no entry at all. The old entries can go, which leaves just the new address tracked.
  EXPECT_TRUE(rate.Take("10.99.0.1", t0 + std::chrono::minutes(2)));
  EXPECT_EQ(rate.Tracked(), 1u);
}

TEST_F(TToolkitTest, PostedValuesReachControlsBeforeTheHandler) {
  std::string sid = NewSession();
  // In a form body the plus is a space and %E0 and %FF are single bytes. The list is posted by
  // index, so 2 selects "c".
  Remember(Post(sid, "IWEdit1=typed+%E0%FF&IWComboBox1=2&IWButton1=Save"));
  EXPECT_EQ(LastPage->SeenOnClick, "typed \xE0\xFF");  // code page 1251 bytes kept as posted
  EXPECT_EQ(LastPage->List->ItemIndex, 2);
  // A control that is not a button names itself in IW_Action, as the page's script does when the
  // list changes. Index 1 is "b", hence "x/b".
  Remember(Post(sid, "IWEdit1=x&IWComboBox1=1&IW_Action=IWComboBox1"));
  EXPECT_EQ(LastPage->SeenOnChange, "x/b");
}

// A list shared by many pages stays one copy until a page changes its own.
TEST(ItemList, SharedEntriesAreCopiedOnlyByTheListThatChanges) {
  const auto entries = std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"N", "S"});
  TItemList a = TItemList::Shared(entries), b = TItemList::Shared(entries);
  // The same address, not just equal contents, shows that sharing makes no copy.
  EXPECT_EQ(&a.Entries(), entries.get());
  b.push_back("X");
  EXPECT_EQ(a, (std::vector<std::string>{"N", "S"}));
  EXPECT_EQ(b, (std::vector<std::string>{"N", "S", "X"}));
  EXPECT_EQ(*entries, (std::vector<std::string>{"N", "S"}));
  a.clear();
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(entries->size(), 2u);
}

TEST_F(TToolkitTest, ListIgnoresPostedIndexesItCannotHold) {
  std::string sid = NewSession();
  // With three entries the valid indexes are 0 to 2. -1 stands for no selection and is refused as
  // long as the list requires one; the last part of the test lifts that.
  for (const char* bad : {"3", "-1", "x", "1x", ""}) {
    LastPage->List->ItemIndex = 1;
    Remember(Post(sid, std::string("IWComboBox1=") + bad));
    EXPECT_EQ(LastPage->List->ItemIndex, 1) << bad;
  }
  LastPage->List->RequireSelection = false;
  Remember(Post(sid, "IWComboBox1=-1"));
  EXPECT_EQ(LastPage->List->ItemIndex, -1);
}

TEST_F(TToolkitTest, DisabledOrHiddenControlsNeitherTakeValuesNorPost) {
  std::string sid = NewSession();
  Remember(Post(sid, "IWButton4=x"));
  EXPECT_EQ(LastPage->SeenOnClick, "");
  // A button can be pressed in two ways, by its own name as a field or through IW_Action, and a
  // disabled one must ignore both.
  Remember(Post(sid, "IW_Action=IWButton4"));
  EXPECT_EQ(LastPage->SeenOnClick, "");
  LastPage->Edit->Enabled = false;
  Remember(Post(sid, "IWEdit1=changed"));
  EXPECT_EQ(LastPage->Edit->Text, "start");
  // Enabled again first, so that the next post is refused for being hidden alone.
  LastPage->Edit->Enabled = true;
  LastPage->Edit->Visible = false;
  TIWResponse r = Remember(Post(sid, "IWEdit1=changed&IWButton1=1"));
  EXPECT_EQ(LastPage->SeenOnClick, "start");
  EXPECT_EQ(r.Body.find("IWEdit1"), std::string::npos);
}

// A library's message never reaches the visitor: it goes to the log, and the alert is plain. A text
// written for the visitor is the alert itself.
TEST_F(TToolkitTest, HandlerErrorIsAPlainAlertWithTheErrorInTheLogAndTheSessionGoesOn) {
  const struct {
    const char* Button;
    std::string Alert, Logged;
  } cases[] = {
      {"IWButton2", TIWServerControllerBase().HandlerErrorText, "TestPage.IWButton2: Failed: \"quoted\" </script>"},
      {"IWButton6", "Try a shorter name.", "TestPage.IWButton6: name of 300 bytes"},
  };
  std::string sid = NewSession();
  for (const auto& c : cases) {
    // Emptied for each case so that the comparison below covers the whole log: exactly one line,
    // with the page and button in front of the error.
    Logged.clear();
    TIWResponse r = Remember(Post(sid, c.Button + std::string("=1")));
    EXPECT_EQ(r.Status, 200);
    EXPECT_TRUE(HasAlert(r, c.Alert)) << r.Body;
    EXPECT_EQ(r.Body.find("Failed"), std::string::npos);
    EXPECT_EQ(r.Body.find("300 bytes"), std::string::npos);
    EXPECT_EQ(Logged, std::vector<std::string>{c.Logged});
  }
  Remember(Post(sid, "IWEdit1=later&IWButton1=1"));
  EXPECT_EQ(LastPage->SeenOnClick, "later");
  TIWResponse r = Remember(Get("/" + sid + "/"));
  EXPECT_EQ(r.Body.find("alert("), std::string::npos);  // shown once
}

TEST_F(TToolkitTest, MessageCallIsShownAsAlert) {
  std::string sid = NewSession();
  TIWResponse r = Remember(Post(sid, "IWButton3=1"));
  EXPECT_TRUE(HasAlert(r, "Hello"));
}

TEST_F(TToolkitTest, PostOutOfStepGetsResyncWarningAndChangesNothing) {
  std::string sid = NewSession();
  // Saved before the next post, whose Remember moves LastTrack on to the new step.
  std::string stale = LastTrack;
  Remember(Post(sid, "IWEdit1=first&IWButton1=1"));
  TIWResponse r =
      Remember(PostRaw(sid, "IW_FormName=TestPage&IW_TrackID=" + stale + "&IWEdit1=second&IWButton1=1"));
  EXPECT_TRUE(HasAlert(r, TIWServer::ResyncWarning));
  EXPECT_EQ(LastPage->SeenOnClick, "first");
  // The out-of-step post carried both a value and a button press; neither the edit nor the
  // handler's record has changed.
  EXPECT_EQ(LastPage->Edit->Text, "first");
  // A post naming another page than the one shown is out of step too.
  r = Remember(Post(sid, "IWButton1=1", "SecondPage"));
  EXPECT_TRUE(HasAlert(r, TIWServer::ResyncWarning));
  r = Remember(PostRaw(sid, "IWButton1=1"));
  EXPECT_TRUE(HasAlert(r, TIWServer::ResyncWarning));
}

TEST_F(TToolkitTest, ShownPageIsRenderedUntilHidden) {
  std::string sid = NewSession();
  TIWResponse r = Remember(Post(sid, "IWButton5=1"));
  EXPECT_NE(r.Body.find("value=\"SecondPage\""), std::string::npos);
  r = Remember(Post(sid, "IWButton1=1", "SecondPage"));
  EXPECT_NE(r.Body.find("value=\"TestPage\""), std::string::npos);
  EXPECT_EQ(LastPage->SeenOnClick, "");  // the second page's button, not the first page's
}

TEST_F(TToolkitTest, ControlTextsAreEscaped) {
  std::string sid = NewSession();
  // Starts with a quote and a bracket, which would end the value attribute and the tag if they
  // were written as they stand.
  LastPage->Edit->Text = "\"><script>x</script>";
  LastPage->List->Items = {"<b>&"};
  TIWResponse r = Remember(Get("/" + sid + "/"));
  EXPECT_NE(r.Body.find("value=\"&quot;&gt;&lt;script&gt;x&lt;/script&gt;\""), std::string::npos);
  EXPECT_NE(r.Body.find("&lt;b&gt;&amp;</option>"), std::string::npos);
  EXPECT_EQ(r.Body.find("<script>x"), std::string::npos);
}

TEST_F(TToolkitTest, IdleSessionIsFreedAfterTheTimeoutWithItsPages) {
  using namespace std::chrono_literals;
  std::string sid = NewSession();
  const int alive = PagesAlive;
  FakeClock.Advance(9min);
  Remember(Get("/" + sid + "/"));  // a request restarts the idle time
  // One second short of ten idle minutes, counted from the GET above and not from the opening; the
  // second added afterwards reaches the limit exactly.
  FakeClock.Advance(9min + 59s);
  Server->CheckTimeouts();
  EXPECT_EQ(Server->SessionCount(), 1u);
  FakeClock.Advance(1s);
  Server->CheckTimeouts();
  EXPECT_EQ(Server->SessionCount(), 0u);
  EXPECT_EQ(PagesAlive, alive - 2);
  TIWResponse r = Get("/" + sid + "/");
  EXPECT_EQ(r.Status, 404);
  EXPECT_NE(r.Body.find(TIWServer::SessionExpiredText), std::string::npos);
}

TEST_F(TToolkitTest, ExpiredSessionIsGoneBeforeTheTimeoutThreadLooks) {
  using namespace std::chrono_literals;
  std::string sid = NewSession();
  FakeClock.Advance(10min);
  // CheckTimeouts is not called here: the request itself finds the session too old, answers 404
  // and frees it.
  EXPECT_EQ(Post(sid, "IWButton1=1").Status, 404);
  EXPECT_EQ(Server->SessionCount(), 0u);
}

TEST_F(TToolkitTest, TimeoutThreadLooksByItself) {
  using namespace std::chrono_literals;
  auto controller = std::make_unique<TIWServerControllerBase>();
  // The interval runs in real time while the idle time comes from the fake clock, so the thread
  // looks often and finds the session expired soon after Advance.
  controller->TimeoutCheckInterval = 5ms;
  Server = std::make_unique<TIWServer>(
      std::move(controller), [](TIWSession& s) -> TIWAppForm& { return s.CreateForm<TTestPage>(); },
      [this] { return FakeClock.Now(); }, true);
  NewSession();
  FakeClock.Advance(11min);
  // Waits at most 400 times 5 ms, about two seconds, and stops as soon as the session is gone.
  for (int i = 0; i < 400 && Server->SessionCount() > 0; ++i) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(Server->SessionCount(), 0u);
}

TEST_F(TToolkitTest, OneRequestOfASessionAtATimeWhileSessionsRunInParallel) {
  using namespace std::chrono_literals;
  std::string a = NewSession();
  TTestPage* pageA = LastPage;
  std::string trackA = LastTrack;
  std::string b = NewSession();
  TTestPage* pageB = LastPage;
  std::string trackB = LastTrack;

  std::atomic<int> inside{0}, most{0};
  auto enter = [&] {
    int now = ++inside;
    // Raises most to now unless it is already as high. When another thread changes most in
    // between, the failed exchange loads the new value into seen and the condition is tested
    // again.
    for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
    }
    // Holds the handler long enough for another one to enter, if the server lets it.
    std::this_thread::sleep_for(50ms);
    --inside;
  };
  pageA->Block = enter;
  pageB->Block = enter;
  auto post = [&](const std::string& sid, const std::string& track) {
    // The id and step are captured by copy because the thread may outlive this call and its
    // reference parameters. The caller must keep the future: dropping one from std::async waits
    // for the request, and the posts would run one after another.
    return std::async(std::launch::async, [&, sid, track] {
      return PostRaw(sid, "IW_FormName=TestPage&IW_TrackID=" + track + "&IWButton1=1").Status;
    });
  };
  // Two sessions at once: both handlers run together.
  auto f1 = post(a, trackA), f2 = post(b, trackB);
  EXPECT_EQ(f1.get(), 200);
  EXPECT_EQ(f2.get(), 200);
  EXPECT_EQ(most, 2);
  // Four posts of one session: never two handlers inside at once (the later ones are out of
  // step, which only shows that they waited their turn).
  most = 0;
  // Each rendered page moves a session's step on by one, and session a has been posted once since
  // trackA was saved. LastTrack cannot serve here, as it belongs to session b.
  std::string track = std::to_string(std::stoul(trackA) + 1);
  std::vector<std::future<int>> same;
  for (int i = 0; i < 4; ++i) same.push_back(post(a, track));
  for (auto& f : same) EXPECT_EQ(f.get(), 200);
  EXPECT_EQ(most, 1);
}

TEST_F(TToolkitTest, RequestsAndFieldsAreBounded) {
  std::string sid = NewSession();
  EXPECT_EQ(Post(sid, "IWEdit1=" + std::string(5000, 'x')).Status, 413);
  std::string many;
  // The 300 fields come to 1990 bytes, well under the body limit of 4096, so this is refused for
  // the number of fields alone.
  for (int i = 0; i < 300; ++i) many.append("f").append(std::to_string(i)).append("=1&");
  EXPECT_EQ(Post(sid, many).Status, 413);
  // A field that is too long is cut, not refused. The step saved by NewSession is still good here,
  // so the two refused posts did not move it on.
  Remember(Post(sid, "IWEdit1=" + std::string(150, 'y') + "&IWButton1=1"));
  EXPECT_EQ(LastPage->SeenOnClick, std::string(100, 'y'));
}

// A letter outside the code page is posted as a character reference: the field bound (100 bytes
// here) and an edit's maxlength cut it whole or leave it out, never split it.
TEST_F(TToolkitTest, PostedTextIsCutInWholeCharacters) {
  std::string sid = NewSession();
  const std::string li = "%26%2326446%3B", liText = "&#26446;";  // as posted, as decoded
  // The reference is 8 bytes once decoded. After 92 letters it ends at byte 100 and stays; after
  // 93 it would end at 101, so it is left out whole and the z behind it goes as well. A MaxLength
  // of 0 leaves only the field bound.
  struct {
    std::size_t MaxLength;
    std::string Posted, Kept;
    const char* Why;
  } cases[] = {
      {0, std::string(92, 'y') + li, std::string(92, 'y') + liText, "a reference that ends at the bound"},
      {0, std::string(93, 'y') + li + "z", std::string(93, 'y'), "a reference across the bound is left out"},
      {3, li + li + li + li, liText + liText + liText, "maxlength counts a reference as one"},
      {3, "ab" + li + "c", "ab" + liText, "the third character is a reference"},
      {3, "%26%2320", "&#2", "an unclosed reference is bytes"},
  };
  for (const auto& c : cases) {
    LastPage->Edit->MaxLength = c.MaxLength;
    Remember(Post(sid, "IWEdit1=" + c.Posted + "&IWButton1=1"));
    EXPECT_EQ(LastPage->SeenOnClick, c.Kept) << c.Why;
  }
}

TEST_F(TToolkitTest, AddressesThatAreNoSessionAreRefused) {
  // The upper-case id does not have the shape of a session id, while the lower-case one has it but
  // belongs to no session; both get the same 404.
  struct {
    const char* Method;
    std::string Path;
    int Status;
  } cases[] = {
      {"POST", "/", 405},
      {"GET", "/favicon.ico", 404},
      {"GET", "/" + std::string(32, 'A') + "/", 404},
      {"GET", "/" + std::string(32, 'a') + "/", 404},
      {"GET", "/../../etc/passwd", 404},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Server->HandleRequest({c.Method, c.Path, "", {}, ""}).Status, c.Status) << c.Path;
  std::string sid = NewSession();
  EXPECT_EQ(Get("/" + sid + "/other").Status, 404);
  // The session is real, so only the content type is left to refuse: EXEC takes URL-encoded forms,
  // and multipart gives 415.
  EXPECT_EQ(Server->HandleRequest({"POST", "/" + sid + "/EXEC", "", {{"content-type", "multipart/form-data"}}, ""})
                .Status,
            415);
}

TEST_F(TToolkitTest, PageThatCannotBeCreatedLeavesNoSessionAndTellsOnlyTheLog) {
  auto controller = std::make_unique<TIWServerControllerBase>();
  controller->LogError = [this](const std::string& line) { Logged.push_back(line); };
  Server = std::make_unique<TIWServer>(
      std::move(controller), [](TIWSession&) -> TIWAppForm& { throw std::runtime_error("I/O error 2"); },
      [this] { return FakeClock.Now(); }, false);
  TIWResponse r = Get("/");
  EXPECT_EQ(r.Status, 500);
  EXPECT_EQ(r.Body.find("I/O error"), std::string::npos);
  // The configured text is escaped first because the page shows it escaped.
  EXPECT_NE(r.Body.find(HtmlEscape(Server->Controller().RequestErrorText)), std::string::npos);
  EXPECT_EQ(Logged, std::vector<std::string>{"GET request: I/O error 2"});
  EXPECT_EQ(Server->SessionCount(), 0u);
}

// The toolkit's own pages bear the title they are given, else the application's name.
TEST_F(TToolkitTest, NoticePagesCarryTheirTitle) {
  Server->Controller().AppName = "App";
  const std::string unknown = std::string("/").append(32, 'a').append("/");
  EXPECT_NE(Get(unknown).Body.find("<title>App</title>"), std::string::npos);
  // Changed on the running server: the next notice already bears the new title, escaped, in place
  // of the application's name.
  Server->Controller().NoticeTitle = "Our <service>";
  for (const TIWResponse& r : {Get(unknown), Get("/x"), Server->HandleRequest({"PUT", "/", "", {}, ""})})
    EXPECT_NE(r.Body.find("<title>Our &lt;service&gt;</title>"), std::string::npos) << r.Body;
}

TEST(SessionIdTest, IdsAreLongRandomAndWellFormed) {
  std::set<std::string> ids;
  for (int i = 0; i < 1000; ++i) {
    std::string id = NewSessionId();
    EXPECT_TRUE(IsSessionIdShape(id));
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 1000u);
  EXPECT_FALSE(IsSessionIdShape("abc"));
  // Has the right length of 32, so it fails only because g is no hex digit; "abc" fails by length.
  EXPECT_FALSE(IsSessionIdShape(std::string(31, 'a') + "g"));
}

}  // namespace

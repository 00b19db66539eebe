// "Calculate!" over HTTP on loopback: each of 1, 8 or 64 concurrent visitors has its own paid
// session and presses "Calculate!" a fixed number of times; latency percentiles and reports per
// second. The reference in the same run is the same road with the main page rendered again (the
// HTTP, session and rendering cost without a report), so the ratio shows what a report adds.
// The service runs in this process behind a real HTTP server; the reports go to a scratch folder.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/web/page_client.h"
#include "tests/web/service.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The service behind an HTTP server on a free loopback port, for the whole run.
class TService {
 public:
  TService() : FRoot(fs::temp_directory_path() / ("syn_calculate_bench_" + std::to_string(::getpid()))) {
    fs::remove_all(FRoot);
    FToolkit = ServiceOnFolders(FRoot / "reports", FRoot / "payments");
    // One worker per kept-alive visitor, so that no visitor waits for another's connection.
    FHttp.new_task_queue = [] { return new httplib::ThreadPool(96); };
    FHttp.set_tcp_nodelay(true);
    FHttp.set_keep_alive_max_count(1000);  // as the host program
    auto forward = [this](const httplib::Request& req, httplib::Response& res) {
      TIWRequest r{req.method, req.path, "", {}, req.body};
      for (const auto& [name, value] : req.headers) r.Headers.emplace_back(name, value);
      TIWResponse answer = FToolkit->HandleRequest(r);
      res.status = answer.Status;
      std::string type = "text/html";
      for (const auto& [name, value] : answer.Headers)
        if (name == "Content-Type")
          type = value;
        else
          res.set_header(name.c_str(), value);
      res.set_content(answer.Body, type.c_str());
    };
    FHttp.Get(".*", forward);
    FHttp.Post(".*", forward);
    FPort = FHttp.bind_to_any_port("127.0.0.1");
    FThread = std::thread([this] { FHttp.listen_after_bind(); });
    // The socket listens from the bind on, so visitors may connect at once.
  }
  ~TService() {
    FHttp.stop();
    FThread.join();
    FToolkit.reset();
    fs::remove_all(FRoot);
  }
  int Port() const { return FPort; }
  void ClearReports() {
    for (const auto& f : fs::directory_iterator(FRoot / "reports")) fs::remove(f.path());
  }

 private:
  fs::path FRoot;
  std::unique_ptr<TIWServer> FToolkit;
  httplib::Server FHttp;
  int FPort = 0;
  std::thread FThread;
};

TService& Service() {
  static TService service;
  return service;
}

// One visitor: a kept-alive connection and a paid session.
struct TVisitor {
  explicit TVisitor(int port) : Http("127.0.0.1", port), Client([this](const TIWRequest& r) { return Send(r); }) {
    Http.set_keep_alive(true);
    Http.set_tcp_nodelay(true);
  }
  TIWResponse Send(const TIWRequest& r) {
    httplib::Result res = r.Method == "POST"
                              ? Http.Post(r.Path.c_str(), r.Body, "application/x-www-form-urlencoded")
                              : Http.Get(r.Path.c_str());
    TIWResponse out;
    if (!res) {
      out.Status = -1;
      return out;
    }
    out.Status = res->status;
    for (const auto& [name, value] : res->headers) out.Headers.emplace_back(name, value);
    out.Body = res->body;
    return out;
  }
  httplib::Client Http;
  TPageClient Client;
};

struct TFigures {
  double P50 = 0, P99 = 0, PerSecond = 0;
};
std::map<std::string, TFigures> Results;

// Each of `visitors` concurrent visitors does `rounds` requests; the reports per second count
// every request of the run over its wall time.
void RunVisitors(benchmark::State& state, bool calculate) {
  const int visitors = static_cast<int>(state.range(0));
  const int rounds = std::max(3, 48 / visitors);
  TService& service = Service();
  for (auto _ : state) {
    std::vector<std::unique_ptr<TVisitor>> pool;
    for (int i = 0; i < visitors; ++i) {
      auto v = std::make_unique<TVisitor>(service.Port());
      if (!v->Client.Open() || !PayForService(v->Client, {{"IWEdit5", "John Smith"}, {"IWEdit5A", "Mary Jones"}},
                                              "4111111111111111", "Jo")) {
        state.SkipWithError("the service did not take the payment");
        return;
      }
      pool.push_back(std::move(v));
    }
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(visitors));
    std::atomic<int> failures{0};
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < visitors; ++i)
      threads.emplace_back([&, i] {
        TVisitor& v = *pool[static_cast<std::size_t>(i)];
        for (int n = 0; n < rounds; ++n) {
          const auto t0 = Clock::now();
          const bool ok = calculate ? !CalculateReport(v.Client).empty() : v.Client.Reload();
          latencies[static_cast<std::size_t>(i)].push_back(
              std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
          if (!ok || !v.Client.Alerts().empty()) ++failures;
        }
      });
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    if (failures > 0) state.SkipWithError("a request failed");

    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    auto at = [&](double q) {
      return all[static_cast<std::size_t>(q * static_cast<double>(all.size() - 1) + 0.5)];
    };
    TFigures f{at(0.50), at(0.99), static_cast<double>(all.size()) / seconds};
    state.counters["p50_ms"] = f.P50;
    state.counters["p99_ms"] = f.P99;
    state.counters[calculate ? "reports_per_s" : "pages_per_s"] = f.PerSecond;
    Results[std::string(calculate ? "calculate" : "page") + "/" + std::to_string(visitors)] = f;
    service.ClearReports();
  }
}

void BM_Calculate(benchmark::State& state) { RunVisitors(state, true); }
void BM_MainPageReference(benchmark::State& state) { RunVisitors(state, false); }

BENCHMARK(BM_MainPageReference)
    ->Arg(1)
    ->Arg(8)
    ->Arg(64)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calculate)->Arg(1)->Arg(8)->Arg(64)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\nvisitors  calculate p50/p99 ms  reports/s   page p50 ms  p50 ratio calculate/page\n");
  for (int n : {1, 8, 64}) {
    const auto c = Results.find("calculate/" + std::to_string(n)), p = Results.find("page/" + std::to_string(n));
    if (c == Results.end() || p == Results.end()) continue;
    std::printf("%8d  %9.2f / %-9.2f  %9.1f   %11.3f  %10.1f\n", n, c->second.P50, c->second.P99,
                c->second.PerSecond, p->second.P50, c->second.P50 / p->second.P50);
  }
  benchmark::Shutdown();
  return 0;
}

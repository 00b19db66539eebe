// The pair table at the service's start: the host program reads "Metrics.dat" from its own folder
// through the extension. The host is copied into a scratch folder so that each case has a folder of
// its own beside it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/pair_table.h"
#include "tests/scratch_files.h"

#if defined(SYN_HOST_PROGRAM) && defined(SYN_EXTENSION_LIBRARY)

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct TStart {
  bool Listening = false;
  int ExitCode = -1;  // after it stopped on its own, or after SIGTERM once it listened
  std::string Output;
};

// One request to the host, so that its loop is surely running before it is told to stop (a stop
// that arrives before the loop runs is lost).
void AskOnce(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    const std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    char buf[4096];
    while (::recv(fd, buf, sizeof buf, 0) > 0) {
    }
  }
  ::close(fd);
}

// Exit status, after a kill when it has not ended within the time.
int WaitFor(pid_t pid) {
  int status = 0;
  for (int i = 0; i < 200 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (::waitpid(pid, &status, WNOHANG) == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Starts the host copied into the folder and waits until it listens or ends; a listening host is
// then stopped.
TStart StartHostIn(const ScratchFolder& folder) {
  const fs::path host = folder.path() / "synastry-server";
  fs::copy_file(SYN_HOST_PROGRAM, host, fs::copy_options::overwrite_existing);
  const std::string data = std::string(SYN_SOURCE_DIR) + "/data";
  const std::string reports = folder.prefix() + "reports";
  std::vector<std::string> args = {
      host.string(), "--port",    "0",     "--listen",    "127.0.0.1",          "--data",
      data,          "--reports", reports, "--extension", SYN_EXTENSION_LIBRARY};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2];
  TStart s;
  if (::pipe(out) != 0) return s;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    return s;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  const std::regex listening("Listening on http://127\\.0\\.0\\.1:(\\d+)/");
  std::smatch port;
  char buf[4096];
  while (std::chrono::steady_clock::now() < deadline && !s.Listening) {
    pollfd p{out[0], POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0) continue;
    const ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    s.Output.append(buf, static_cast<std::size_t>(n));
    s.Listening = std::regex_search(s.Output, port, listening);
  }
  if (s.Listening) {
    AskOnce(std::stoi(port[1]));
    ::kill(pid, SIGTERM);
  }
  s.ExitCode = WaitFor(pid);
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) s.Output.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  return s;
}

std::string Record(char a, char b) {
  std::string r(PairRecordSize, '\0');
  r[0] = a;
  r[4] = b;
  return r;
}

TEST(PairTableAtStart, UnreadableFileStopsTheStartWithItsError) {
  ScratchFolder folder;
  fs::create_directory(folder.path() / "Metrics.dat");
  const TStart s = StartHostIn(folder);
  EXPECT_FALSE(s.Listening);
  EXPECT_NE(s.ExitCode, 0);
  EXPECT_NE(s.Output.find("cannot start: " + folder.prefix() + "Metrics.dat: I/O error 21"), std::string::npos)
      << s.Output;
}

TEST(PairTableAtStart, SkippedPartsAreSaidAndTheServiceStarts) {
  ScratchFolder folder;
  folder.write("Metrics.dat", Record(3, 5) + Record(12, 1) + "tail");
  const TStart s = StartHostIn(folder);
  EXPECT_TRUE(s.Listening) << s.Output;
  EXPECT_EQ(s.ExitCode, 0);
  EXPECT_NE(s.Output.find("Metrics.dat: record 2 names the bodies 12 and 1, outside 0..9; skipped"),
            std::string::npos)
      << s.Output;
  EXPECT_NE(s.Output.find("Metrics.dat: the last 4 bytes do not fill a record"), std::string::npos) << s.Output;
}

TEST(PairTableAtStart, NoFileNoWord) {
  ScratchFolder folder;
  const TStart s = StartHostIn(folder);
  EXPECT_TRUE(s.Listening) << s.Output;
  EXPECT_EQ(s.Output.find("Metrics.dat"), std::string::npos) << s.Output;
}

}  // namespace

#endif

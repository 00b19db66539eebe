// The whole service as the host runs it, on the shipped data, for the tests and benchmarks that go
// through its pages: reports into one folder, the payments record into another.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "report/report.h"
#include "web/main_page.h"
#include "web/server_controller.h"
#include "web/toolkit/server.h"

// `opened` sees the main page of every new session. The data folder is the shipped one unless
// another is given.
inline std::unique_ptr<TIWServer> ServiceOnFolders(const std::filesystem::path& reports,
                                                   const std::filesystem::path& payments,
                                                   std::function<void(TformMain&)> opened = {},
                                                   const std::filesystem::path& data = {}) {
  std::filesystem::create_directories(reports);
  std::filesystem::create_directories(payments);
  const TServiceConfig config =
      MakeServiceConfig(data.empty() ? std::string(SYN_SOURCE_DIR) + "/data/" : data.string(), reports.string());
  return std::make_unique<TIWServer>(
      std::make_unique<TIWServerController>(),
      [config, paymentsFolder = payments.string() + "/", opened = std::move(opened)](TIWSession& s) -> TIWAppForm& {
        TformMain& page = s.CreateForm<TformMain>(TMainPageOptions{config, {}, paymentsFolder});
        if (opened) opened(page);
        return page;
      },
      TIWClock{}, false);
}

// A fresh installation with one company, facades on it for several users, and other processes
// that work on the same installation: what the counters, semaphores and the company-wide lock
// must hold across.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "facade/default_database.h"
#include "recman/operations.h"
#include "tests/support/installation/test_installation.h"

namespace zv::testing_company {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Makes the user's own record-manager display name the one other processes see on its locks.
inline void SetDisplayName(const std::string& name) {
  recman::RecordManagerSettings s = recman::CurrentRecordManagerSettings();
  s.displayName = name;
  recman::ConfigureRecordManager(s);
}

// The display name other clients see on this process's locks.
inline std::string CurrentDisplayName() { return recman::CurrentRecordManagerSettings().displayName; }

// Runs body in a child process made by fork and answers its pid. The child never returns into
// the test: it ends with body's answer as exit code (2 when body raises), skipping destructors
// of the parent's objects it inherited.
template <class F>
pid_t RunChild(F body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int code = 2;
    try {
      code = body();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "child failed: %s\n", e.what());
    } catch (...) {
    }
    ::_exit(code);
  }
  return pid;
}

// Waits for the child at most `limit`; a child that runs longer is killed. Answers its exit
// code, or -1 when it was killed or did not end normally.
inline int WaitChild(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(5ms);
  }
}

// Waits at most `limit` for the file to appear.
inline bool WaitForFile(const fs::path& file, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!fs::exists(file)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// Makes the file with the text; it appears whole (written aside, then renamed).
inline void Touch(const fs::path& file, const std::string& text = "1") {
  const fs::path aside = file.string() + ".part";
  std::ofstream(aside) << text;
  fs::rename(aside, file);
}

// An installation with company VH, removed after the test; facades on it are made per user.
class CompanyProcesses : public ::testing::Test {
protected:
  void SetUp() override {
    installation_ = std::make_unique<test::TestInstallation>();
    dir_ = installation_->Path();
    saved_ = recman::CurrentRecordManagerSettings();
  }
  void TearDown() override {
    recman::ConfigureRecordManager(saved_);
    installation_.reset();
  }

  // A connected facade on company VH for the user (each with a client id of its own).
  std::unique_ptr<TzvDefaultDatabase> Connect(const std::string& user) { return installation_->Connect("VH", user); }

  fs::path File(const std::string& name) const { return dir_ / name; }

  std::unique_ptr<test::TestInstallation> installation_;
  fs::path dir_;
  recman::RecordManagerSettings saved_;
};

}  // namespace zv::testing_company

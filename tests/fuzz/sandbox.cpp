#include "fuzz/sandbox.h"

#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "base/format.h"
#include "jobcontrol/run.h"
#include "platform/signals.h"
#include "support/hostile_jobs.h"

namespace {

thread_local bool confined = false;

/// Where the fuzzer writes the input that crashed a run. It does so from the crash itself, inside the
/// confinement, so that folder must stay open.
const char* const kFindings = std::getenv("GADO_FUZZ_FINDINGS");

bool IsFinding(const char* path) {
  return kFindings && *kFindings && std::strncmp(path, kFindings, std::strlen(kFindings)) == 0;
}

}  // namespace

extern "C" {

std::FILE* __real_fopen(const char* path, const char* mode);

std::FILE* __wrap_fopen(const char* path, const char* mode) {
  if (!confined || !std::strchr(path, '/') || IsFinding(path)) return __real_fopen(path, mode);
  errno = EACCES;
  return nullptr;
}

int __wrap_connect(int /*handle*/, const sockaddr* /*address*/, socklen_t /*length*/) {
  errno = ENETUNREACH;
  return -1;
}

}  // extern "C"

namespace gado {
namespace {

namespace fs = std::filesystem;

/// Of processor time, so that a busy machine does not cut a job short.
constexpr int kPatienceMicroseconds = 900'000;

/// Makes the end of the patience act as Ctrl-C does, and leaves Ctrl-C itself to the fuzzer.
void InstallPatience() {
  struct sigaction fuzzers {
  }, pause{};
  sigaction(SIGINT, nullptr, &fuzzers);
  InstallSignalHandlers();
  sigaction(SIGINT, &fuzzers, &pause);
  sigaction(SIGPROF, &pause, nullptr);
}

void SetPatience(int microseconds) {
  const itimerval timer = {.it_interval = {}, .it_value = {0, microseconds}};
  setitimer(ITIMER_PROF, &timer, nullptr);
  ClearPauseRequest();
}

void RunConfined(const fs::path& folder, std::FILE* screen) {
  const fs::path home = fs::current_path();
  fs::current_path(folder);
  std::rewind(stdin);
  confined = true;
  SetPatience(kPatienceMicroseconds);
  RunProgram({"gado", "job"}, screen);
  SetPatience(0);
  confined = false;
  fs::current_path(home);
}

/// Keeps a job that is no finding but deserves a look, if the environment names a folder for that. Of the
/// jobs whose evidence has the same letters only the shortest stays.
void KeepSuspect(const char* kind, std::string evidence, const std::string& job) {
  const char* folder = std::getenv("GADO_FUZZ_SUSPECTS");
  if (!folder) return;
  std::erase_if(evidence, [](unsigned char c) { return !std::isalpha(c); });
  const fs::path file = Format("%s/%s-%016zx", folder, kind, std::hash<std::string>()(evidence));
  if (!fs::exists(file) || fs::file_size(file) > job.size()) std::ofstream(file, std::ios::binary) << job;
}

void Judge(const std::string& job, const std::string& report) {
  if (report.ends_with("Program terminated. \n")) {
    return KeepSuspect("slow", report.substr(report.size() - std::min<std::size_t>(report.size(), 200)), job);
  }
  const bool mayBeQuoted = job.find("nan") != job.npos || job.find("inf") != job.npos;
  const std::string line = mayBeQuoted ? "" : NotFiniteLine(report);
  if (line.empty()) return;
  if (report.find("are not finite. Look for") != report.npos) return KeepSuspect("nan", line, job);
  std::fprintf(stderr, "Not finite, and no warning: %s\n", line.c_str());
  std::abort();
}

}  // namespace

Sandbox::Sandbox() : screen_(std::fopen("/dev/null", "w")) {
  AddFuzzFiles(dir_);
  lastingFiles_.insert(fs::directory_iterator(dir_.Path()), {});
  if (!std::freopen(console_.Write("answer", "s\n").c_str(), "r", stdin)) std::abort();
  InstallPatience();
}

void Sandbox::Run(const std::string& job) {
  Write("job", job);
  RunConfined(dir_.Path(), screen_.get());
  Judge(job, dir_.Read("job_1.ks"));
  RemoveNewFiles();
}

void Sandbox::RemoveNewFiles() const {
  for (const auto& entry : fs::directory_iterator(dir_.Path())) {
    if (!lastingFiles_.contains(entry)) fs::remove(entry);
  }
}

}  // namespace gado

/*
 * Runs the program as a child process in a test's folder and collects its exit status, screen
 * output and report. A Process can be driven step by step with WaitFor, Type and Signal, and
 * Finish ends it; RunJob and RunExample do the whole in one call. The remaining functions write
 * job fields and pick text or numbers out of results.
 */
#include "support/program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "base/tokens.h"

namespace gado {

Process::Process(const TempDir& dir, const std::vector<std::string>& arguments,
                 const std::function<void()>& prepare)
    : reportPath_(dir.Path() / (arguments.empty() ? "none" : arguments.front() + "_1.ks")) {
  std::vector<char*> argv = {const_cast<char*>(GADO_PROGRAM)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  int input[2], output[2];
  // Close-on-exec keeps the original pipe ends out of the program; the copies that dup2 makes stay
  // open. If the program inherited the write end of its own input, it would never see the end of
  // it.
  if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("no process");
  if (pid_ == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    if (prepare) prepare();
    if (chdir(dir.Path().c_str()) == 0) execv(argv[0], argv.data());
    // Reached when chdir or execv fails. _exit ends the child without running the parent's exit
    // handlers a second time.
    _exit(127);
  }
  close(input[0]);
  // While the parent held this end open, reading the output would never come to an end.
  close(output[1]);
  input_ = input[1];
  output_ = output[0];
}

Process::~Process() {
  // Finish sets pid_ to −1, so a process that has been waited for is not signalled again.
  if (pid_ < 0) return;
  Signal(SIGKILL);
  Finish();
}

bool Process::ReadScreen() {
  char buffer[4096];
  const ssize_t length = read(output_, buffer, sizeof buffer);
  if (length > 0) screen_.append(buffer, length);
  return length > 0;
}

bool Process::WaitFor(std::string_view text) {
  // The search starts after the previous match, so waiting twice for one prompt needs it to appear
  // twice.
  while (screen_.find(text, seen_) == std::string::npos) {
    if (!ReadScreen()) return false;
  }
  seen_ = screen_.find(text, seen_) + text.size();
  return true;
}

void Process::Signal(int signal) const { kill(pid_, signal); }

void Process::Type(std::string_view text) const {
  if (write(input_, text.data(), text.size()) < 0) throw std::runtime_error("the program takes no input");
}

RunResult Process::Finish() {
  // The order matters: closing the input releases a program that waits for more, and emptying its
  // output keeps it from blocking on a full pipe before waitpid.
  close(input_);
  while (ReadScreen()) {
  }
  close(output_);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  // An end by signal is negative, for example −9 after SIGKILL.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), screen_, ReadFile(reportPath_)};
}

RunResult RunJob(const TempDir& dir, const std::string& text) {
  dir.Write("job", text);
  // An old report would otherwise pass for the new one if the program wrote none.
  std::filesystem::remove(dir.Path() / "job_1.ks");
  return Process(dir, {"job"}).Finish();
}

RunResult RunJob(const std::string& text) { return RunJob(TempDir(), text); }

RunResult RunExample(const TempDir& dir, const std::string& name) {
  for (const auto& entry : std::filesystem::directory_iterator(SourceDir() / "examples" / name)) {
    if (entry.path().extension() != ".ks") std::filesystem::copy(entry, dir.Path());
  }
  return Process(dir, {name + ".job"}).Finish();
}

std::string WithField(const std::string& command, const std::string& tag, const std::string& lines) {
  return command + ",<" + tag + ">,</" + tag + ">\n<" + tag + ">\n" + lines + "</" + tag + ">\n";
}

std::string BaseField(const std::string& keyLines) {
  return "BASE=BASE,<base>,</base>\n<base>\n" + keyLines + "\n</base>\n";
}

std::vector<double> NumbersAfter(std::string_view text, std::string_view label) {
  const auto at = text.find(label);
  if (at == std::string_view::npos) return {};
  const std::string_view rest = text.substr(at + label.size());
  std::vector<double> numbers;
  // Reading stops at the end of the label's line, and tokens that aren't numbers are skipped: " =
  // 4.5 mm, 7" gives 4.5 and 7.
  for (const std::string& token : Split(rest.substr(0, rest.find('\n')), " \t=,:;|()[]%")) {
    if (const auto number = ToNumber(token)) numbers.push_back(*number);
  }
  return numbers;
}

std::string From(std::string_view text, std::string_view label) {
  const auto at = text.find(label);
  return std::string(at == std::string_view::npos ? std::string_view() : text.substr(at));
}

}  // namespace gado

// Runs the built zonedial on a pseudo-terminal of 80x25 left in its cooked
// mode, as a person at a dumb terminal would meet it: type bytes, wait for
// text to appear, read everything it wrote. For the end-to-end tests only.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zonedial::e2e {

class PtySession {
 public:
  // Starts `program` with `args` in `dir` with exactly `environment`.
  PtySession(const std::filesystem::path& program, const std::vector<std::string>& args,
             const std::filesystem::path& dir,
             const std::map<std::string, std::string>& environment);
  ~PtySession();  // a program still running is killed and reaped
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Waits until `text` appears in shown() after what earlier waits matched;
  // false on time-out.
  bool waitFor(std::string_view text, int timeoutMs = 10000);
  void type(std::string_view bytes);
  // Reads to the end and returns the exit status (-1: killed by a signal or timed out).
  int finish(int timeoutMs = 10000);

  // Everything written so far, as the terminal received it.
  const std::string& output() const { return output_; }
  // The same without the CR that the terminal puts before every LF.
  const std::string& shown() const { return shown_; }
  pid_t pid() const { return pid_; }

 private:
  bool readSome(int timeoutMs);

  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::string output_;
  std::string shown_;
  std::size_t matched_ = 0;
};

}  // namespace zonedial::e2e

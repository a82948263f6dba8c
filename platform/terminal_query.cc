// Asking a terminal (terminal_query.h): the questions as one write, and the
// answers picked out of what comes back by their sequences.
#include "platform/terminal_query.h"

#include <cstdlib>
#include <vector>

namespace lf {
namespace {

constexpr char Attributes[] = "\x1b[c";
constexpr char SixelLimit[] = "\x1b[?2;1;0S";
constexpr char TextAreaPixels[] = "\x1b[14t";
// A one-pixel image only checked, never kept (t=d, a=q), under an id of
// our own so its answer is known.
constexpr char KittyQuery[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";

std::vector<int> numbers(const std::string& params) {
  std::vector<int> out;
  std::size_t at = 0;
  while (at <= params.size()) {
    std::size_t semi = params.find(';', at);
    if (semi == std::string::npos) semi = params.size();
    out.push_back(std::atoi(params.substr(at, semi - at).c_str()));
    at = semi + 1;
  }
  return out;
}

// Picks the answers out of `bytes`; what is no answer is left in `typed`.
// True once the device attributes are in.
bool read_answers(const std::string& bytes, TerminalAnswers& a, std::string* typed) {
  a = TerminalAnswers{};
  for (std::size_t i = 0; i < bytes.size();) {
    if (bytes[i] != '\x1b' || i + 1 >= bytes.size()) {
      if (typed) *typed += bytes[i];
      ++i;
      continue;
    }
    if (bytes[i + 1] == '_') {  // an application string: the kitty answer
      std::size_t end = bytes.find("\x1b\\", i + 2);
      if (end == std::string::npos) break;
      if (bytes.compare(i + 2, 5, "Gi=31") == 0) a.kitty = true;
      i = end + 2;
      continue;
    }
    if (bytes[i + 1] == '[') {
      std::size_t j = i + 2;
      while (j < bytes.size() && bytes[j] >= 0x20 && bytes[j] < 0x40) ++j;
      if (j >= bytes.size()) break;  // cut short: the rest has not come yet
      std::string params = bytes.substr(i + 2, j - i - 2);
      char final = bytes[j];
      bool private_ = !params.empty() && params[0] == '?';
      std::vector<int> n = numbers(private_ ? params.substr(1) : params);
      if (final == 'c' && private_) {
        a.attributes = true;
        for (std::size_t k = 1; k < n.size(); ++k) a.sixel = a.sixel || n[k] == 4;
      } else if (final == 'S' && private_ && n.size() == 4 && n[0] == 2 && n[1] == 0) {
        a.limit_width = n[2];
        a.limit_height = n[3];
      } else if (final == 't' && !private_ && n.size() == 3 && n[0] == 4) {
        a.height = n[1];
        a.width = n[2];
      } else if (typed) {
        *typed += bytes.substr(i, j + 1 - i);  // a key such as an arrow
      }
      i = j + 1;
      continue;
    }
    if (typed) *typed += bytes[i];
    ++i;
  }
  return a.attributes;
}

}  // namespace

TerminalAnswers ask_terminal(TerminalLink& link, const TerminalQuestions& q) {
  std::string questions;
  if (q.kitty) questions += KittyQuery;
  if (q.sixel) questions += SixelLimit;
  if (q.pixels) questions += TextAreaPixels;
  questions += Attributes;
  std::string bytes = link.ask(
      questions,
      [](const std::string& so_far) {
        TerminalAnswers a;
        return read_answers(so_far, a, nullptr);
      },
      TerminalAnswerMs);
  TerminalAnswers answers;
  std::string typed;
  read_answers(bytes, answers, &typed);
  if (!typed.empty()) link.give_back(typed);
  return answers;
}

}  // namespace lf

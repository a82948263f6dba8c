/*
 * Plays a terminal from the test's script: typed bytes come out once, ahead of the answers.
 */
#include "tests/support/fake_terminal.h"

namespace lf::test {

std::string FakeTerminal::ask(const std::string& questions, const std::function<bool(const std::string&)>& complete,
                              int) {
  script_.asked += questions;
  std::string out = script_.typed;
  script_.typed.clear();
  // Answers in the order their questions stand in the write.
  std::map<std::size_t, std::string> in_order;
  for (const auto& [question, answer] : script_.answers) {
    // If one question begins another and both match here, the longer, later in map order, wins.
    std::size_t at = questions.find(question);
    if (at != std::string::npos) in_order[at] = answer;
  }
  for (const auto& [at, answer] : in_order) out += answer;
  (void)complete;
  return out;
}

bool FakeTerminal::resized() {
  bool r = script_.resized;
  script_.resized = false;
  // The new answers take effect only when the resize is reported.
  if (r && !script_.answers_resized.empty()) script_.answers = script_.answers_resized;
  return r;
}

}  // namespace lf::test

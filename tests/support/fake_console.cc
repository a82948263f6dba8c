/*
 * Each write is recorded twice, raw and tagged; neighbouring writes with one attribute keep
 * separate tag pairs.
 */
#include "tests/support/fake_console.h"

namespace lf::test {

void FakeConsole::write(std::string_view t, int attribute) {
  text += t;
  if (attribute == PlainText) {
    marked += t;
    return;
  }
  std::string n = std::to_string(attribute);
  marked += "<" + n + ">";
  marked += t;
  marked += "</" + n + ">";
}

}  // namespace lf::test

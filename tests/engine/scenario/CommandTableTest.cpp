// The scenario language's reference lists every command the runner takes, and
// every command it lists is one the runner takes.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scenario/Scenario.h"

namespace sb::scenario {
namespace {

std::string readDoc() {
  std::ifstream in("docs/scenarios.md");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every `code span` of the text, with the table cells' escaped bars unescaped.
std::set<std::string> codeSpans(const std::string& text) {
  std::set<std::string> out;
  for (size_t open = text.find('`'); open != std::string::npos;) {
    size_t close = text.find('`', open + 1);
    if (close == std::string::npos) break;
    std::string span = text.substr(open + 1, close - open - 1);
    for (size_t p; (p = span.find("\\|")) != std::string::npos;) span.replace(p, 2, "|");
    out.insert(span);
    open = text.find('`', close + 1);
  }
  return out;
}

std::vector<std::string> alternatives(const std::string& usage) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t bar; (bar = usage.find(" | ", from)) != std::string::npos; from = bar + 3)
    out.push_back(usage.substr(from, bar - from));
  out.push_back(usage.substr(from));
  return out;
}

// The first cell of every table row in the section under the heading.
std::vector<std::string> firstCells(const std::string& doc, const std::string& heading) {
  std::vector<std::string> out;
  size_t at = doc.find("\n## " + heading + "\n");
  if (at == std::string::npos) return out;
  std::istringstream in(doc.substr(at + 1));
  std::string line;
  std::getline(in, line);  // the heading
  while (std::getline(in, line) && line.rfind("## ", 0) != 0) {
    if (line.rfind("| `", 0) != 0) continue;
    size_t end = line.find(" | ", 2);
    // An escaped bar is part of the cell.
    while (end != std::string::npos && line[end - 1] == '\\') end = line.find(" | ", end + 1);
    out.push_back(line.substr(2, end - 2));
  }
  return out;
}

TEST(CommandTable, TheReferenceListsEveryForm) {
  const std::string doc = readDoc();
  ASSERT_FALSE(doc.empty()) << "docs/scenarios.md not found from "
                            << "the source tree";
  const std::set<std::string> spans = codeSpans(doc);
  std::set<std::string> names;
  for (const CommandInfo& c : commandTable()) {
    EXPECT_TRUE(names.insert(c.name).second) << "two rows named " << c.name;
    for (const std::string& form : alternatives(c.usage)) {
      EXPECT_EQ(form.rfind(c.name, 0), 0u) << form << " does not start with " << c.name;
      EXPECT_TRUE(spans.count(form)) << "docs/scenarios.md does not list `" << form << "`";
    }
  }
}

TEST(CommandTable, EveryListedCommandIsARow) {
  const std::string doc = readDoc();
  const std::vector<CommandInfo> table = commandTable();
  int listed = 0;
  for (const char* section : {"Commands", "Expectations"}) {
    for (const std::string& cell : firstCells(doc, section)) {
      for (const std::string& span : codeSpans(cell)) {
        ++listed;
        bool known = false;
        for (const CommandInfo& c : table)
          for (const std::string& form : alternatives(c.usage)) known = known || form == span;
        EXPECT_TRUE(known) << "docs/scenarios.md lists `" << span << "`, which no row takes";
      }
    }
  }
  EXPECT_GT(listed, 40) << "the Commands and Expectations tables were not found";
}

}  // namespace
}  // namespace sb::scenario

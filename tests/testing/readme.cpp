#include "tests/testing/readme.h"

#include <sstream>

#include "tests/testing/temp_dir.h"

namespace trafo::testing {

std::string ReadmeText() {
  // The worked examples live in the README and in the reference documents it links to; each
  // marker is unique across them.
  std::string text = ReadFile(TRAFO_SOURCE_DIR "/README.md");
  for (const char* doc : {"/doc/dialogue.md", "/doc/trafo-batch.md", "/doc/files.md",
                          "/doc/design.md", "/doc/fields.md", "/doc/python.md"}) {
    // In steps: g++ 12 at -O3 warns falsely (-Wrestrict) of "\n" + std::string.
    text += '\n';
    text += ReadFile(std::string(TRAFO_SOURCE_DIR) + doc);
  }
  return text;
}

std::string FencedBlockAfter(const std::string& markdown, const std::string& marker) {
  const std::size_t at = markdown.find(marker);
  if (at == std::string::npos) return "";
  const std::size_t open = markdown.find("\n```", at);
  if (open == std::string::npos) return "";
  const std::size_t from = markdown.find('\n', open + 1) + 1;
  const std::size_t close = markdown.find("\n```", from - 1);
  if (close == std::string::npos || close < from) return "";
  return markdown.substr(from, close + 1 - from);
}

std::pair<std::vector<std::string>, std::string> CommandAndOutput(const std::string& block) {
  const std::size_t end = block.find('\n');
  std::istringstream words(block.substr(0, end));
  std::string word;
  std::vector<std::string> args;
  words >> word >> word;  // "$", the program
  while (words >> word) {
    if (word.size() >= 2 && word.front() == '\'' && word.back() == '\'') {
      word = word.substr(1, word.size() - 2);
    }
    args.push_back(word);
  }
  return {args, end == std::string::npos ? "" : block.substr(end + 1)};
}

}  // namespace trafo::testing

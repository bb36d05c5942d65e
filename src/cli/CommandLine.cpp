// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <sstream>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace cli {
namespace {

constexpr std::size_t kOptionColumn = 26;  // where the meanings start, as in GNU's own help
constexpr std::size_t kLineWidth = 79;

// "-h, --help" or "    --frames N": short names in their own column, long ones lined up.
std::string OptionTerm(const CLI::Option& option) {
  std::string term = "  ";
  const auto& shorts = option.get_snames();
  term += shorts.empty() ? "    " : fmt::format("-{}, ", shorts.front());
  std::string separator;
  for (const std::string& name : option.get_lnames()) {
    term += separator + "--" + name;
    separator = ", ";
  }
  if (option.get_type_size() != 0 && !option.get_option_text().empty())
    term += " " + option.get_option_text();
  return term;
}

// The meaning at its column, words wrapped under it should one line not hold it.
void AppendMeaning(std::string& out, std::string term, std::string_view meaning) {
  if (term.size() + 2 > kOptionColumn) {
    out += term + "\n";
    term.clear();
  }
  std::string line = term + std::string(kOptionColumn - term.size(), ' ');
  std::size_t used = kOptionColumn;
  std::istringstream words{std::string(meaning)};
  for (std::string word; words >> word;) {
    if (used > kOptionColumn && used + 1 + word.size() > kLineWidth) {
      out += line + "\n";
      line = std::string(kOptionColumn + 2, ' ');
      used = kOptionColumn + 2;
    } else if (used > kOptionColumn) {
      line += ' ';
      ++used;
    }
    line += word;
    used += word.size();
  }
  out += line + "\n";
}

// Usage, summary, the options in the order they were added with --help and --version last, then
// the footer: the layout of a GNU program's help.
class GnuHelp final : public CLI::FormatterBase {
 public:
  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode) const override {
    std::string out = fmt::format("Usage: {} [OPTION]...\n{}\n\n", name, app->get_description());
    std::vector<const CLI::Option*> last;
    for (const CLI::Option* option : app->get_options()) {
      if (option->get_group().empty()) continue;
      if (option == app->get_help_ptr() ||
          option->get_lnames() == std::vector<std::string>{"version"})
        last.push_back(option);
      else
        AppendMeaning(out, OptionTerm(*option), option->get_description());
    }
    for (const CLI::Option* option : last)
      AppendMeaning(out, OptionTerm(*option), option->get_description());
    if (!app->get_footer().empty()) out += "\n" + app->get_footer() + "\n";
    return out;
  }
};

// The first argument the parser did not take: an option no one defined, or a stray word.
std::string Unexpected(const std::vector<std::string>& remaining) {
  const std::string& first = remaining.front();
  if (first.size() > 1 && first.front() == '-') {
    const std::size_t equals = first.find('=');
    return fmt::format("unrecognized option '{}'", first.substr(0, equals));
  }
  return fmt::format("unexpected argument '{}'", first);
}

template <typename Number>
CLI::Validator WholeNumberOf(Number low, Number high) {
  return CLI::Validator(
      [low, high](std::string& text) {
        Number value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
            value < low || value > high)
          return fmt::format("'{}' is not a whole number from {} to {}", text, low, high);
        return std::string();
      },
      "");
}

}  // namespace

CommandLine::CommandLine(std::string name, std::string summary, std::string_view version)
    : name_(std::move(name)), app_(std::move(summary), name_) {
  app_.formatter(std::make_shared<GnuHelp>());
  app_.set_help_flag("-h,--help", "show this help and exit");
  app_.set_version_flag("--version", fmt::format("{} {}", name_, version),
                        "show the version and exit");
  // Left over rather than refused by the parser, which would otherwise first complain of a
  // missing option and never name the unknown one.
  app_.allow_extras();
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv) {
  try {
    app_.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    fmt::print("{}", app_.help());
    return 0;
  } catch (const CLI::CallForVersion& e) {
    fmt::print("{}\n", e.what());
    return 0;
  } catch (const CLI::ArgumentMismatch& e) {
    // The parser's "--frames: 1 required INT missing" names the option first.
    const std::string what = e.what();
    return UsageError(
        fmt::format("option '{}' requires an argument", what.substr(0, what.find(':'))));
  } catch (const CLI::ParseError& e) {
    return UsageError(e.what());
  }
  if (!app_.remaining().empty()) return UsageError(Unexpected(app_.remaining()));
  return std::nullopt;
}

int CommandLine::UsageError(std::string_view message) const {
  fmt::print(stderr, "{}: {}\nTry '{} --help' for more information.\n", name_, message, name_);
  return kUsageExit;
}

CLI::Validator WholeNumber(std::uint64_t low, std::uint64_t high) {
  return WholeNumberOf(low, high);
}

CLI::Validator WholeNumber(int low, int high) {
  return WholeNumberOf(low, high);
}

CLI::Validator OneOf(std::vector<std::string> choices) {
  return CLI::Validator(
      [choices](std::string& text) {
        if (std::find(choices.begin(), choices.end(), text) != choices.end()) return std::string();
        return fmt::format("'{}' is not one of {}", text, fmt::join(choices, ", "));
      },
      "");
}

}  // namespace cli

#include "player/model/databasetable/sql_statement_check.h"

#include <cstddef>

namespace kav::model {
namespace {

enum class DashComment { None, Always, BeforeBlank };
enum class BlockComment { None, Nested, FlatWithExecutable };

// How one server reads quotes and comments.
struct LexRules {
    bool bracketNames = false;      // [..]
    bool backtickNames = false;     // `..`
    bool backslashEscapes = false;  // inside '..' and, unless they quote names, ".."
    bool doubleQuotedNames = false;
    bool hashComments = false;
    DashComment dash = DashComment::None;
    BlockComment block = BlockComment::None;
};

LexRules RulesOf(SqlDialect dialect, MySqlQuoteModes modes) {
    switch (dialect) {
        case SqlDialect::SqlServer:
            return {.bracketNames = true, .dash = DashComment::Always, .block = BlockComment::Nested};
        case SqlDialect::MySql:
            return {.backtickNames = true,
                    .backslashEscapes = modes.backslashEscapes,
                    .doubleQuotedNames = modes.ansiQuotes,
                    .hashComments = true,
                    .dash = DashComment::BeforeBlank,
                    .block = BlockComment::FlatWithExecutable};
        case SqlDialect::Access:
            return {.bracketNames = true};
    }
    return {};
}

bool IsBlankOrControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

class StatementScanner {
  public:
    StatementScanner(std::string_view sql, LexRules rules) : sql_(sql), rules_(rules) {}

    bool Single() {
        if (sql_.find('\0') != std::string_view::npos) return false;
        while (i_ < sql_.size()) {
            const char c = sql_[i_];
            if (ended_) {
                if (c != ';' && !IsBlankOrControl(c)) return false;
                ++i_;
            } else if (c == '\'' || c == '"' || (c == '`' && rules_.backtickNames) ||
                       (c == '[' && rules_.bracketNames)) {
                if (!SkipQuoted(c)) return false;
            } else if (StartsLineComment()) {
                if (inExecutable_ || !SkipLineComment()) return false;
            } else if (c == '/' && At(i_ + 1) == '*' && rules_.block != BlockComment::None) {
                if (!SkipBlockComment()) return false;
            } else if (c == '*' && At(i_ + 1) == '/' && inExecutable_) {
                inExecutable_ = false;
                i_ += 2;
            } else {
                if (c == ';') ended_ = true;
                ++i_;
            }
        }
        return !inExecutable_;
    }

  private:
    char At(size_t at) const { return at < sql_.size() ? sql_[at] : '\0'; }

    // A doubled closing character is one character of the text in every dialect; a backslash escapes
    // the next character only inside texts, where the server says so.
    bool SkipQuoted(char open) {
        const char close = open == '[' ? ']' : open;
        const bool escapes =
            rules_.backslashEscapes && (open == '\'' || (open == '"' && !rules_.doubleQuotedNames));
        for (++i_; i_ < sql_.size(); ++i_) {
            if (escapes && sql_[i_] == '\\') {
                ++i_;
            } else if (sql_[i_] == close) {
                if (At(i_ + 1) != close) {
                    ++i_;
                    return true;
                }
                ++i_;
            }
        }
        return false;  // an unclosed text hides what follows
    }

    bool StartsLineComment() const {
        const char c = sql_[i_];
        if (c == '#') return rules_.hashComments;
        if (c != '-' || At(i_ + 1) != '-') return false;
        switch (rules_.dash) {
            case DashComment::None:
                return false;
            case DashComment::Always:
                return true;
            case DashComment::BeforeBlank:
                // "--1" is two minus signs there; the end of the text counts as a blank.
                return i_ + 2 >= sql_.size() || IsBlankOrControl(sql_[i_ + 2]);
        }
        return false;
    }

    // Up to the line's end. A carriage return alone may end the comment for one server and not for
    // another, so it is not read either way.
    bool SkipLineComment() {
        for (; i_ < sql_.size() && sql_[i_] != '\n'; ++i_) {
            if (sql_[i_] == '\r' && At(i_ + 1) != '\n') return false;
        }
        return true;
    }

    bool SkipBlockComment() {
        if (rules_.block == BlockComment::Nested) {
            int depth = 0;
            while (i_ < sql_.size()) {
                if (sql_[i_] == '/' && At(i_ + 1) == '*') {
                    ++depth;
                    i_ += 2;
                } else if (sql_[i_] == '*' && At(i_ + 1) == '/') {
                    i_ += 2;
                    if (--depth == 0) return true;
                } else {
                    ++i_;
                }
            }
            return false;
        }
        // MySQL and MariaDB: "/*!" and "/*M!" open SQL that runs, after an optional version number.
        const size_t body = i_ + 2;
        const bool executable = At(body) == '!' || (At(body) == 'M' && At(body + 1) == '!');
        if (executable) {
            if (inExecutable_) return false;
            i_ = body + (At(body) == '!' ? 1 : 2);
            while (IsDigit(At(i_)))
                ++i_;
            inExecutable_ = true;
            return true;
        }
        const size_t end = sql_.find("*/", body);
        if (end == std::string_view::npos) return false;
        // A comment inside a comment is read differently by different versions of these servers.
        if (sql_.substr(body, end - body).find("/*") != std::string_view::npos) return false;
        if (inExecutable_) return false;
        i_ = end + 2;
        return true;
    }

    std::string_view sql_;
    LexRules rules_;
    size_t i_ = 0;
    bool ended_ = false;         // a semicolon ended the statement
    bool inExecutable_ = false;  // inside a MySQL executable comment
};

}  // namespace

bool IsSingleStatement(std::string_view sql, SqlDialect dialect, MySqlQuoteModes modes) {
    return StatementScanner(sql, RulesOf(dialect, modes)).Single();
}

}  // namespace kav::model

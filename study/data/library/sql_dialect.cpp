/*
 * Rewrites Access-dialect SQL into SQLite form in three steps: tokenize once, mark tokens to drop
 * or to convert, then reassemble the text. Tokenize sorts bytes into blanks (comments included),
 * words, text literals, quoted names and single other bytes. Rewriter matches only word tokens, so
 * text inside a literal, quoted name or comment can never trigger a rewrite. RewriteTop runs first
 * and records limit_, which Assemble later places after the last real token.
 */
#include "study/data/library/sql_dialect.h"

#include <cstddef>
#include <vector>

#include "platform/text_toolkit.h"

namespace {

// Text is a single-quoted literal; Name covers both double-quoted and bracketed names.
enum class TokenKind { Space, Word, Text, Name, Other };

struct Token {
    TokenKind kind;
    // begin and end are byte offsets into the statement; end is one past the last byte.
    std::size_t begin;
    std::size_t end;
};

bool IsWordByte(unsigned char c)
{
    // Bytes from 0x80 up count as word bytes, so multi-byte characters stay inside their word.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
}

// Splits a statement into words, text literals, quoted names, blanks (comments included) and
// single other bytes. An unterminated literal or comment runs to the end.
std::vector<Token> Tokenize(std::string_view sql)
{
    std::vector<Token> tokens;
    const std::size_t n = sql.size();
    std::size_t i = 0;
    while (i < n) {
        const std::size_t start = i;
        const auto c = static_cast<unsigned char>(sql[i]);
        if (platform::IsSpace(c)) {
            while (i < n && platform::IsSpace(static_cast<unsigned char>(sql[i]))) {
                ++i;
            }
            tokens.push_back({TokenKind::Space, start, i});
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n') {
                ++i;
            }
            tokens.push_back({TokenKind::Space, start, i});
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const std::size_t close = sql.find("*/", i + 2);
            // An unclosed block comment swallows the rest of the text.
            i = close == std::string_view::npos ? n : close + 2;
            tokens.push_back({TokenKind::Space, start, i});
        } else if (c == '\'' || c == '"') {
            // A doubled quote stands for itself inside the literal.
            ++i;
            while (i < n) {
                if (sql[i] == static_cast<char>(c)) {
                    // In 'it''s' the doubled quote is skipped as a pair, so the whole literal
                    // stays one token.
                    if (i + 1 < n && sql[i + 1] == static_cast<char>(c)) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            // A double-quoted token is a Name, not Text, so "LIKE" after LIKE is never rewritten.
            tokens.push_back({c == '\'' ? TokenKind::Text : TokenKind::Name, start, i});
        } else if (c == '[') {
            const std::size_t close = sql.find(']', i + 1);
            i = close == std::string_view::npos ? n : close + 1;
            tokens.push_back({TokenKind::Name, start, i});
        } else if (IsWordByte(c)) {
            while (i < n && IsWordByte(static_cast<unsigned char>(sql[i]))) {
                ++i;
            }
            tokens.push_back({TokenKind::Word, start, i});
        } else {
            ++i;
            tokens.push_back({TokenKind::Other, start, i});
        }
    }
    return tokens;
}

bool IsAllDigits(std::string_view s)
{
    // An empty word is not a count.
    if (s.empty()) {
        return false;
    }
    for (const char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

class Rewriter {
public:
    // sql_ is only a view, so the caller's text must outlive the Rewriter. drop_ and like_ hold
    // one flag per token.
    explicit Rewriter(std::string_view sql)
        : sql_(sql), tokens_(Tokenize(sql)), drop_(tokens_.size(), false), like_(tokens_.size(), false)
    {
    }

    std::string Run()
    {
        RewriteTop();
        // DELETE and LIKE are checked at every word, so each LIKE literal in a statement is
        // converted. TOP is looked for only at the start.
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            if (IsWord(i, "DELETE")) {
                RewriteDeleteStar(i);
            } else if (IsWord(i, "LIKE")) {
                RewriteLikePattern(i);
            }
        }
        return Assemble();
    }

private:
    std::string_view Text(std::size_t i) const
    {
        return sql_.substr(tokens_[i].begin, tokens_[i].end - tokens_[i].begin);
    }

    bool IsWord(std::size_t i, std::string_view word) const
    {
        // An index at or past the token count gives false, so results of Next can be passed
        // without checking them first.
        return i < tokens_.size() && tokens_[i].kind == TokenKind::Word && platform::EqualsNoCase(Text(i), word);
    }

    // Index of the next token after i that is not blank, or the token count.
    std::size_t Next(std::size_t i) const
    {
        ++i;
        while (i < tokens_.size() && tokens_[i].kind == TokenKind::Space) {
            ++i;
        }
        return i;
    }

    // Drops token i and the blank right behind it.
    void DropWithBlank(std::size_t i)
    {
        drop_[i] = true;
        if (i + 1 < tokens_.size() && tokens_[i + 1].kind == TokenKind::Space) {
            drop_[i + 1] = true;
        }
    }

    void RewriteTop()
    {
        // Casting -1 to size_t wraps around, so Next starts at token 0 and skips leading blanks.
        std::size_t i = Next(static_cast<std::size_t>(-1));
        if (!IsWord(i, "SELECT")) {
            return;
        }
        i = Next(i);
        if (IsWord(i, "DISTINCT") || IsWord(i, "ALL")) {
            i = Next(i);
        }
        if (!IsWord(i, "TOP")) {
            return;
        }
        const std::size_t count = Next(i);
        // TOP must be followed by an all-digit word such as 300; any other form is left as
        // written.
        if (count >= tokens_.size() || tokens_[count].kind != TokenKind::Word || !IsAllDigits(Text(count))) {
            return;
        }
        if (IsWord(Next(count), "PERCENT")) {
            return; // no SQLite form; the driver reports the statement
        }
        // Dropping TOP and the count along with the blank after each turns "SELECT Top 300 * FROM"
        // into "SELECT * FROM".
        DropWithBlank(i);
        DropWithBlank(count);
        limit_ = std::string(Text(count));
    }

    void RewriteDeleteStar(std::size_t i)
    {
        const std::size_t star = Next(i);
        // The star is dropped only when FROM follows it, so count(*) and a DELETE without a star
        // stay as they are.
        if (star < tokens_.size() && tokens_[star].kind == TokenKind::Other && Text(star) == "*" &&
            IsWord(Next(star), "FROM")) {
            DropWithBlank(star);
        }
    }

    void RewriteLikePattern(std::size_t i)
    {
        const std::size_t literal = Next(i);
        if (literal < tokens_.size() && tokens_[literal].kind == TokenKind::Text) {
            // Only the flag is set here; Assemble performs the conversion.
            like_[literal] = true;
        }
    }

    std::string Assemble() const
    {
        // LIMIT goes behind the last token that is neither blank nor ";".
        std::size_t last = tokens_.size();
        // Scans backwards from the end; with no tokens the loop never runs.
        for (std::size_t i = tokens_.size(); i-- > 0;) {
            // For "order by Event ;" the last token is Event, so LIMIT 5 lands before " ;".
            // Likewise it lands before a trailing line comment.
            if (tokens_[i].kind != TokenKind::Space && !(tokens_[i].kind == TokenKind::Other && Text(i) == ";")) {
                last = i;
                break;
            }
        }
        std::string out;
        out.reserve(sql_.size() + 16);
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            if (!drop_[i]) {
                if (like_[i]) {
                    for (const char c : Text(i)) {
                        // Only * and ? change, one byte at a time; quotes and an existing % or _
                        // pass through unchanged.
                        out += c == '*' ? '%' : c == '?' ? '_' : c;
                    }
                } else {
                    out += Text(i);
                }
            }
            if (i == last && !limit_.empty()) {
                out += " LIMIT ";
                out += limit_;
            }
        }
        return out;
    }

    std::string_view sql_;
    std::vector<Token> tokens_;
    std::vector<bool> drop_;
    std::vector<bool> like_;
    std::string limit_;
};

} // namespace

// Each call builds a fresh Rewriter, so no state carries over from one statement to the next.
std::string SqlToSqliteDialect(std::string_view sql)
{
    return Rewriter(sql).Run();
}

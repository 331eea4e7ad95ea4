/*
 * Rewrites Lua 5.1 source that uses extra operators into source stock Lua can compile.
 * translate_operators runs a Lexer once to learn whether a new symbol occurs, and returns the text
 * unchanged if not. Otherwise a second run collects the tokens, and Translator parses them by
 * recursive descent, noting beside each token index what text to insert or substitute. Its output
 * method then merges these notes with the source, keeping blanks, comments and line breaks, so
 * line numbers in Lua's messages still fit. Lexer faults come back as a false result, while parser
 * faults are thrown as SyntaxError and turned into a Lua-style message.
 */
#include "script/lua_operators.h"

#include <cctype>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// End is a real token at the close of the list. The parser stops on it, which is what lets it look
// at the current token without a bounds check.
enum class Tok { Name, Keyword, Number, String, Symbol, End };

struct Token {
    Tok kind = Tok::End;
    std::size_t begin = 0, end = 0;  // byte range in the source
    int line = 1;
    // Stays empty for names and numbers, whose spelling must be cut from the source with begin and
    // end. Strings hold "<string>" and the end token "<eof>".
    std::string text;  // the symbol or keyword itself; the name for names
};

// The reserved words of Lua 5.1. keyword_at relies on their lengths lying between 2 ("do") and 8
// ("function") and on a lower-case first letter, so a word outside those limits would also need a
// change there.
const char* const keywords[] = {"and",   "break", "do",     "else", "elseif", "end",
                                "false", "for",   "function", "if", "in",     "local",
                                "nil",   "not",   "or",     "repeat", "return", "then",
                                "true",  "until", "while"};

// The keyword spelled by s[b, e), or nullptr.
const char* keyword_at(const std::string& s, std::size_t b, std::size_t e) {
    const std::size_t n = e - b;
    if (n < 2 || n > 8 || !std::islower(static_cast<unsigned char>(s[b]))) return nullptr;
    for (const char* k : keywords)
        if (k[0] == s[b] && std::strlen(k) == n && s.compare(b, n, k) == 0) return k;
    return nullptr;
}

// The cast matters: isalnum is undefined for negative values, which bytes above 127 have where
// char is signed.
bool is_name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// True for the symbols stock Lua does not know.
bool is_new_symbol(const std::string& s) {
    return s == "|" || s == "&" || s == "^^" || s == "<<" || s == ">>" || s == "\\" ||
           s == "~" || s == "!=";
}

// Splits a chunk into tokens, skipping blanks and comments. Returns false on a
// token stock Lua would refuse to read (an unfinished string, a stray byte):
// the chunk is then left to Lua's own lexer.
class Lexer {
public:
    // Keeps a reference, so the source string must outlive the lexer.
    explicit Lexer(const std::string& src) : s(src) {}

    // Why the last run stopped early, as Lua words it ("unfinished string
    // near '\"abc'"), and on which line.
    std::string error;
    // The line reached when the fault was noticed: for an unfinished long comment that is the last
    // line, not the one where it opened.
    int error_line = 0;

    // Reads the whole chunk; true when it holds one of the new symbols.
    // `out` receives the tokens when given.
    bool run(std::vector<Token>* out, bool& has_new) {
        // Stays set when the run fails later on; translate_operators uses this to decide who
        // reports the fault.
        has_new = false;
        for (;;) {
            Token t;
            if (!next(t)) return false;
            if (t.kind == Tok::Symbol && is_new_symbol(t.text)) has_new = true;
            if (out) out->push_back(t);
            if (t.kind == Tok::End) return true;
        }
    }

private:
    const std::string& s;
    std::size_t pos = 0;
    int line = 1;

    // Gives '\0' past the end, so that lookahead needs no bounds check of its own.
    char at(std::size_t i) const { return i < s.size() ? s[i] : '\0'; }

    // Returns false so that a caller can record the fault and leave with one return statement.
    bool fail(const std::string& message, const std::string& near) {
        error = message + " near '" + near + "'";
        error_line = line;
        return false;
    }

    void newline() {
        // "\n", "\r", "\r\n" and "\n\r" each count one line, as in Lua.
        const char c = s[pos++];
        // A second break character is swallowed when it differs from the first: "\r\n" is one
        // line, "\n\n" two.
        if (pos < s.size() && (s[pos] == '\n' || s[pos] == '\r') && s[pos] != c) ++pos;
        ++line;
    }

    // At '[': the level of a long bracket "[==[" (number of '='), or -1.
    int long_bracket_level(std::size_t p) const {
        // "[[" gives 0 and "[==[" gives 2, while "[=x" or a plain index bracket gives -1 and is
        // read as a symbol.
        std::size_t q = p + 1;
        int level = 0;
        while (at(q) == '=') {
            ++q;
            ++level;
        }
        return at(q) == '[' ? level : -1;
    }

    // Skips a long string or comment whose opening bracket starts at pos.
    bool skip_long(int level) {
        // Steps over both brackets and the equals signs between them, four characters for "[==[".
        pos += static_cast<std::size_t>(level) + 2;
        while (pos < s.size()) {
            const char c = s[pos];
            if (c == ']') {
                std::size_t q = pos + 1;
                int l = 0;
                while (at(q) == '=') {
                    ++q;
                    ++l;
                }
                if (l == level && at(q) == ']') {
                    pos = q + 1;
                    return true;
                }
                // Advances by one character only, since the bracket that ended a failed match may
                // begin the true one: at level 0, "]=]]" closes with its last two characters.
                ++pos;
            } else if (c == '\n' || c == '\r') {
                newline();
            } else {
                ++pos;
            }
        }
        return false;
    }

    // Skips blanks and comments, then reads one token chosen by its first character. False means
    // that fail has filled in error and error_line.
    bool next(Token& t) {
        for (;;) {
            if (pos >= s.size()) {
                t.kind = Tok::End;
                t.begin = t.end = s.size();
                t.line = line;
                t.text = "<eof>";
                return true;
            }
            const char c = s[pos];
            if (c == '\n' || c == '\r') {
                newline();
            } else if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
                ++pos;
            } else if (c == '-' && at(pos + 1) == '-') {
                pos += 2;
                // "--" followed by a long bracket may span lines; "--[ note" has no level and
                // falls through to the one-line comment below.
                if (at(pos) == '[') {
                    const int level = long_bracket_level(pos);
                    if (level >= 0) {
                        if (!skip_long(level)) return fail("unfinished long comment", "<eof>");
                        continue;
                    }
                }
                while (pos < s.size() && s[pos] != '\n' && s[pos] != '\r') ++pos;
            } else {
                break;
            }
        }
        t.begin = pos;
        // Taken before the token is read, because a string can cross line breaks and messages name
        // the line where it starts.
        t.line = line;
        const char c = s[pos];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            while (pos < s.size() && is_name_char(s[pos])) ++pos;
            if (const char* k = keyword_at(s, t.begin, pos)) {
                t.kind = Tok::Keyword;
                t.text = k;
            } else {
                t.kind = Tok::Name;  // its text is s[begin, end)
            }
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && std::isdigit(static_cast<unsigned char>(at(pos + 1))))) {
            // Lua 5.1 reads digits and dots, an exponent sign, then any word characters.
            while (pos < s.size() && (std::isdigit(static_cast<unsigned char>(s[pos])) || s[pos] == '.'))
                ++pos;
            // The sign has to be taken here, or 1e-5 would split into 1e, a minus and 5. Malformed
            // numbers such as 3..2 stay one token and are left for Lua to refuse.
            if (at(pos) == 'e' || at(pos) == 'E') {
                ++pos;
                if (at(pos) == '+' || at(pos) == '-') ++pos;
            }
            while (pos < s.size() && is_name_char(s[pos])) ++pos;
            t.kind = Tok::Number;
        } else if (c == '"' || c == '\'') {
            ++pos;
            for (;;) {
                if (pos >= s.size()) return fail("unfinished string", "<eof>");
                const char d = s[pos];
                if (d == c) {
                    ++pos;
                    break;
                }
                if (d == '\n' || d == '\r')
                    return fail("unfinished string", s.substr(t.begin, pos - t.begin));
                // Skips the character after a backslash, so an escaped quote does not end the
                // string. An escaped line break goes through newline to keep the line count right.
                if (d == '\\') {
                    ++pos;
                    if (pos >= s.size()) return fail("unfinished string", "<eof>");
                    if (s[pos] == '\n' || s[pos] == '\r')
                        newline();
                    else
                        ++pos;
                } else {
                    ++pos;
                }
            }
            t.kind = Tok::String;
            t.text = "<string>";
        } else if (c == '[' && long_bracket_level(pos) >= 0) {
            if (!skip_long(long_bracket_level(pos))) return fail("unfinished long string", "<eof>");
            t.kind = Tok::String;
            t.text = "<string>";
        } else {
            t.kind = Tok::Symbol;
            const char d = at(pos + 1);
            // Longer symbols win: "..." before "..", and "~=" before "~", so a comparison is not
            // taken for the new unary operator. A lone '!' is refused. The test for '\0' is needed
            // because strchr also finds the terminating zero of its list.
            std::size_t n = 1;
            if (c == '.' && d == '.')
                n = at(pos + 2) == '.' ? 3 : 2;
            else if ((d == '=' && (c == '=' || c == '~' || c == '<' || c == '>' || c == '!')) ||
                     (c == d && (c == '^' || c == '<' || c == '>')))
                n = 2;
            else if (c == '!' || c == '\0' || !std::strchr("+-*/%^#<>=(){}[];:,.|&~\\", c))
                return fail("unexpected symbol",
                            std::iscntrl(static_cast<unsigned char>(c))
                                ? "char(" + std::to_string(static_cast<unsigned char>(c)) + ")"
                                : std::string(1, c));
            t.text.assign(s, pos, n);
            pos += n;
        }
        t.end = pos;
        return true;
    }
};

// Carries a token index instead of a line, so translate_operators can derive both the line and the
// quoted text from it.
struct SyntaxError {
    std::string message;
    std::size_t token;
};

// Both ends are inclusive. They mark where an operand begins and ends, and thus where a call's
// opening text and closing parenthesis go.
struct Span {
    std::size_t first, last;  // token indexes
};

// A recursive-descent reader of the Lua 5.1 grammar that records, per token,
// the text to write before it, in its place and after it.
class Translator {
public:
    // Refers to the token list without copying it, so the list must outlive the translator. It
    // must end with an End token, as Lexer::run leaves it.
    explicit Translator(const std::vector<Token>& tokens)
        : t(tokens), before(tokens.size()), replace(tokens.size()), after(tokens.size()),
          replaced(tokens.size(), false) {}

    void chunk() {
        block();
        // block also stops at "end", "else", "elseif" and "until"; at the top level these have
        // nothing to close and are refused here.
        if (kind() != Tok::End) fail("'<eof>' expected");
    }

    std::string output(const std::string& src) const {
        std::string out;
        out.reserve(src.size() + src.size() / 4);
        // Source offset up to which text has been written. Copying from here to the next token
        // carries blanks and comments over untouched. With f standing for the function, a | b has
        // "f(" before a, "," for the symbol and ")" after b, giving f(a , b).
        std::size_t copied = 0;
        for (std::size_t i = 0; i < t.size(); ++i) {
            out.append(src, copied, t[i].begin - copied);
            if (!before[i].empty()) put(out, std::string(before[i].rbegin(), before[i].rend()));
            if (replaced[i])
                put(out, replace[i]);
            else
                out.append(src, t[i].begin, t[i].end - t[i].begin);
            out += after[i];
            copied = t[i].end;
        }
        out.append(src, copied, std::string::npos);
        return out;
    }

private:
    const std::vector<Token>& t;
    // Per token: the calls opened before it (reversed), its replacement, and
    // the parentheses closed after it.
    std::vector<std::string> before, replace, after;
    std::vector<bool> replaced;
    std::size_t p = 0;
    int depth = 0;

    // Keeps an inserted name from running into the word before it.
    static void put(std::string& out, const std::string& text) {
        // In "x or~y" the tilde becomes a function name, which would otherwise fuse with "or" into
        // one word.
        if (!out.empty() && is_name_char(out.back()) && is_name_char(text[0])) out += ' ';
        out += text;
    }

    [[noreturn]] void fail(const std::string& message) { throw SyntaxError{message, p}; }

    Tok kind() const { return t[p].kind; }
    bool is(const char* symbol) const {
        // The kind is tested first so that a string or name cannot match a symbol; comparing the
        // first character spares most full comparisons.
        const Token& k = t[p];
        return (k.kind == Tok::Symbol || k.kind == Tok::Keyword) && k.text[0] == symbol[0] &&
               k.text == symbol;
    }
    bool accept(const char* symbol) {
        if (!is(symbol)) return false;
        ++p;
        return true;
    }
    void expect(const char* symbol) {
        if (!accept(symbol)) fail(std::string("'") + symbol + "' expected");
    }
    void expect_match(const char* what, const char* who, std::size_t where) {
        if (accept(what)) return;
        // Names the opening line only when it differs from the current one, as Lua's own messages
        // do.
        if (t[where].line == t[p].line) fail(std::string("'") + what + "' expected");
        fail(std::string("'") + what + "' expected (to close '" + who + "' at line " +
             std::to_string(t[where].line) + ")");
    }
    void name() {
        if (kind() != Tok::Name) fail("<name> expected");
        ++p;
    }

    // Counts nested blocks, function bodies and expressions for as long as the guard lives, so
    // deep nesting ends in a syntax error at level 201 instead of unbounded C++ recursion. A pair
    // of parentheses costs two levels, one in expr and one in suffixed_expr.
    struct Enter {
        Translator& tr;
        explicit Enter(Translator& x) : tr(x) {
            if (++tr.depth > 200) tr.fail("chunk has too many syntax levels");
        }
        ~Enter() { --tr.depth; }
    };

    bool block_follow() const {
        return kind() == Tok::End || is("else") || is("elseif") || is("end") || is("until");
    }

    void block() {
        Enter e(*this);
        while (!block_follow()) {
            // Read before statement consumes the word. "return" and "break" must close their
            // block, so the loop stops after them and the caller refuses whatever follows.
            const bool last = is("return") || is("break");
            statement();
            accept(";");
            if (last) break;
        }
    }

    void statement() {
        // Remembered so that a missing "end" or "until" can be reported with the line of the word
        // that opened the statement.
        const std::size_t start = p;
        if (accept("if")) {
            expr();
            expect("then");
            block();
            while (accept("elseif")) {
                expr();
                expect("then");
                block();
            }
            if (accept("else")) block();
            expect_match("end", "if", start);
        } else if (accept("while")) {
            expr();
            expect("do");
            block();
            expect_match("end", "while", start);
        } else if (accept("do")) {
            block();
            expect_match("end", "do", start);
        } else if (accept("for")) {
            name();
            if (accept("=")) {
                expr();
                expect(",");
                expr();
                if (accept(",")) expr();
            } else if (is(",") || is("in")) {
                while (accept(",")) name();
                expect("in");
                expr_list();
            } else {
                fail("'=' or 'in' expected");
            }
            expect("do");
            block();
            expect_match("end", "for", start);
        } else if (accept("repeat")) {
            block();
            expect_match("until", "repeat", start);
            expr();
        } else if (accept("function")) {
            name();
            while (accept(".")) name();
            if (accept(":")) name();
            body(start);
        } else if (accept("local")) {
            if (accept("function")) {
                name();
                body(start);
            } else {
                do name(); while (accept(","));
                if (accept("=")) expr_list();
            }
        } else if (accept("return")) {
            if (!block_follow() && !is(";")) expr_list();
        } else if (accept("break")) {
        } else {
            // Covers calls and assignments alike without telling them apart. A lone a.b passes
            // here and is left for Lua's compiler to refuse.
            suffixed_expr();
            if (is("=") || is(",")) {
                while (accept(",")) suffixed_expr();
                expect("=");
                expr_list();
            }
        }
    }

    void body(std::size_t start) {
        Enter e(*this);
        expect("(");
        if (!is(")")) {
            do {
                // "..." must be the last parameter: leaving the loop makes the next token have to
                // be ")".
                if (accept("...")) break;
                name();
            } while (accept(","));
        }
        expect(")");
        block();
        expect_match("end", "function", start);
    }

    void expr_list() {
        expr();
        while (accept(",")) expr();
    }

    Span primary_expr() {
        const std::size_t start = p;
        if (kind() == Tok::Name) {
            ++p;
        } else if (accept("(")) {
            expr();
            expect_match(")", "(", start);
        } else {
            fail("unexpected symbol");
        }
        // The parentheses belong to the span, so a call wrapped around (a) encloses them too.
        return {start, p - 1};
    }

    Span suffixed_expr() {
        Enter e(*this);
        const Span s = primary_expr();
        for (;;) {
            if (accept(".")) {
                name();
            } else if (accept("[")) {
                expr();
                expect("]");
            } else if (accept(":")) {
                name();
                call_args();
            } else if (is("(") || is("{") || kind() == Tok::String) {
                call_args();
            } else {
                // The span starts at the primary expression, so in t.x[1] | 2 the inserted call
                // opens before t, not before the last index.
                return {s.first, p - 1};
            }
        }
    }

    void call_args() {
        const std::size_t start = p;
        if (kind() == Tok::String) {
            ++p;
        } else if (is("{")) {
            constructor();
        } else if (accept("(")) {
            if (!is(")")) expr_list();
            expect_match(")", "(", start);
        } else {
            fail("function arguments expected");
        }
    }

    void constructor() {
        const std::size_t start = p;
        expect("{");
        while (!is("}")) {
            if (accept("[")) {
                expr();
                expect("]");
                expect("=");
                expr();
            } else if (kind() == Tok::Name && t[p + 1].kind == Tok::Symbol && t[p + 1].text == "=") {
                p += 2;
                expr();
            } else {
                expr();
            }
            // A trailing separator is allowed, since the loop tests for "}" again before reading
            // another field.
            if (!accept(",") && !accept(";")) break;
        }
        expect_match("}", "{", start);
    }

    // Returns the full extent of the operand, including a table's braces or a function's "end", so
    // that expr can place text around it.
    Span simple_expr() {
        const std::size_t start = p;
        if (kind() == Tok::Number || kind() == Tok::String || is("nil") || is("true") ||
            is("false") || is("...")) {
            ++p;
            return {start, start};
        }
        if (is("{")) {
            constructor();
            return {start, p - 1};
        }
        if (accept("function")) {
            body(start);
            return {start, p - 1};
        }
        return suffixed_expr();
    }

    // Left and right priorities of a two-operand operator at p, or false.
    bool binary(int& left, int& right) const {
        if (t[p].kind != Tok::Symbol && t[p].kind != Tok::Keyword) return false;
        const std::string& o = t[p].text;
        struct Prio {
            const char* op;
            int left, right;
        };
        // An operator continues an expression when its left value exceeds the limit, and its right
        // value is the limit for its right operand. A smaller right value makes "^" and ".." group
        // to the right. "|", "&" and "^^" rank with "+", so x & 1 == 0 means (x & 1) == 0, unlike
        // in C.
        static const Prio table[] = {
            {"+", 6, 6},  {"-", 6, 6},  {"|", 6, 6},  {"&", 6, 6},   {"^^", 6, 6},
            {"*", 7, 7},  {"/", 7, 7},  {"%", 7, 7},  {"<<", 7, 7},  {">>", 7, 7},
            {"\\", 7, 7}, {"^", 10, 9}, {"..", 5, 4}, {"==", 3, 3},  {"~=", 3, 3},
            {"!=", 3, 3}, {"<", 3, 3},  {"<=", 3, 3}, {">", 3, 3},   {">=", 3, 3},
            {"and", 2, 2}, {"or", 1, 1}};
        if (t[p].kind == Tok::Keyword && o != "and" && o != "or") return false;
        // A quick refusal by first character; an operator added to the table with a new first
        // character must be added to this list as well.
        if (!std::strchr("+-|&^*/%<>\\.=~!ao", o[0])) return false;
        for (const Prio& x : table)
            if (o[0] == x.op[0] && o == x.op) {
                left = x.left;
                right = x.right;
                return true;
            }
        return false;
    }

    // nullptr means the operator is not turned into a call: stock operators stay as written, and
    // "!=" merely changes its spelling in expr.
    static const char* function_of(const std::string& op) {
        if (op == "|") return TESK_LUA_OR;
        if (op == "&") return TESK_LUA_AND;
        if (op == "^^") return TESK_LUA_XOR;
        if (op == "<<") return TESK_LUA_SHL;
        if (op == ">>") return TESK_LUA_SHR;
        if (op == "\\") return TESK_LUA_INTDIV;
        return nullptr;
    }

    void set(std::size_t i, const std::string& text) {
        replace[i] = text;
        replaced[i] = true;
    }

    // Lies between the multiplying operators (7) and "^" (10), so ~a | b negates a alone, while -a
    // ^ b negates the power.
    static constexpr int unary_priority = 8;

    // Precedence climbing: reads one operand, then takes operators that bind tighter than limit.
    // In a | b << c the shift (7) exceeds the limit 6 passed for the right side, so it is wrapped
    // first, giving or(a, shl(b, c)) in outline. In a | b | c the inner call stops at the second
    // "|", and the loop here wraps a | b as the left operand.
    Span expr(int limit = 0) {
        Enter e(*this);
        Span left;
        if (is("not") || is("-") || is("#") || is("~")) {
            // The tilde is replaced by the function name and "(", and the span starts at it, so an
            // enclosing call opens before that name.
            const std::size_t op = p++;
            const Span operand = expr(unary_priority);
            if (t[op].text == "~") {
                set(op, std::string(TESK_LUA_NOT) + "(");
                after[operand.last] += ")";
            }
            left = {op, operand.last};
        } else {
            left = simple_expr();
        }
        int lp = 0, rp = 0;
        while (binary(lp, rp) && lp > limit) {
            const std::size_t op = p++;
            const Span right = expr(rp);
            if (const char* f = function_of(t[op].text)) {
                // The outer call opens before the inner ones at the same token:
                // kept reversed, so that a long chain costs no more than its length.
                std::string& b = before[left.first];
                const std::string call = std::string(f) + "(";
                b.append(call.rbegin(), call.rend());
                set(op, ",");
                after[right.last] += ")";
            } else if (t[op].text == "!=") {
                set(op, "~=");
            }
            left = {left.first, right.last};
        }
        return left;
    }
};

}  // namespace

// Builds the chunk name as Lua 5.1 prints it in messages, so that errors found here look like
// Lua's own. "=" names are shown as they are, "@" names as a path, and other names as quoted
// source.
std::string lua_chunk_id(const std::string& chunk_name) {
    const std::size_t id_size = 60;  // LUA_IDSIZE, with its terminating byte
    if (!chunk_name.empty() && chunk_name[0] == '=') return chunk_name.substr(1, id_size - 1);
    if (!chunk_name.empty() && chunk_name[0] == '@') {
        std::string file = chunk_name.substr(1);
        // sizeof counts the terminating byte, so this is 60 - 8 = 52: a longer path keeps its last
        // 52 characters behind "...".
        const std::size_t room = id_size - sizeof(" '...' ");
        if (file.size() > room) return "..." + file.substr(file.size() - room);
        return file;
    }
    // Shows the first line only, cut to 60 - 17 = 43 characters. "x = 1\ny = 2" appears as [string
    // "x = 1..."], the dots marking that something was left out.
    std::size_t len = chunk_name.find_first_of("\n\r");
    if (len == std::string::npos) len = chunk_name.size();
    const std::size_t room = id_size - sizeof(" [string \"...\"] ");
    if (len > room) len = room;
    if (len < chunk_name.size()) return "[string \"" + chunk_name.substr(0, len) + "...\"]";
    return "[string \"" + chunk_name + "\"]";
}

OperatorTranslation translate_operators(const std::string& source, const std::string& chunk_name) {
    OperatorTranslation r;
    // Compiled Lua chunks begin with the escape byte; they hold no source text, so they pass
    // through unchanged.
    if (!source.empty() && source[0] == '\033') {  // precompiled
        r.code = source;
        return r;
    }
    std::vector<Token> tokens;
    bool has_new = false;
    // Most chunks use none of the new symbols: a first reading without
    // keeping the tokens settles that. A chunk Lua cannot read is left to
    // Lua, unless a new symbol came before the fault: Lua would stop at
    // that symbol and name the wrong fault.
    Lexer first(source);
    if (!first.run(nullptr, has_new)) {
        if (has_new) {
            r.ok = false;
            r.error = lua_chunk_id(chunk_name) + ":" + std::to_string(first.error_line) + ": " +
                      first.error;
        } else {
            r.code = source;
        }
        return r;
    }
    if (!has_new) {
        r.code = source;
        return r;
    }
    // The result is not tested, since the first run has already read the same text to its end.
    // Tokens own their text and may outlive this temporary lexer.
    Lexer(source).run(&tokens, has_new);
    Translator tr(tokens);
    try {
        tr.chunk();
    } catch (const SyntaxError& e) {
        const Token& at = tokens[e.token < tokens.size() ? e.token : tokens.size() - 1];
        // Names and numbers have no stored text, and strings just a placeholder, so the message
        // quotes the source for them; symbols, keywords and the end use their text.
        std::string near = at.kind == Tok::String || at.kind == Tok::Name || at.kind == Tok::Number
                               ? source.substr(at.begin, at.end - at.begin)
                               : at.text;
        r.ok = false;
        r.error = lua_chunk_id(chunk_name) + ":" + std::to_string(at.line) + ": " + e.message +
                  " near '" + near + "'";
        return r;
    }
    r.code = tr.output(source);
    return r;
}

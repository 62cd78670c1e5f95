/*
 * Turns a resource script and its includes into one flat vector of tokens with macros already
 * replaced. Each file is read whole, cut into logical lines, then walked once: lines starting with
 * # go to Directive, other active lines of a script are tokenized and passed through Expand into
 * the shared output. An include re-enters ProcessFile with the same output vector, so its tokens
 * land where the #include stood. Macros live in macros_ across files, while open conditionals
 * belong to one file and codePage_ is reset for each file and put back afterwards. Names set with
 * Define must be in place before Run to have an effect.
 */
#include "tools/rc/rc_preprocessor.h"

#include "tools/rc/expression_evaluator.h"
#include "tools/rc/rc_lexer.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <strings.h>

namespace fs = std::filesystem;

namespace rc {

namespace {

// The top script is depth 0 and an include is refused once its own depth would be 32, so a chain
// holds at most 32 files, the script included.
constexpr int kMaxIncludeDepth = 32;
// Tokens of a script line are at depth 0 and a macro body one deeper than its use. A chain of 64
// macros, each naming the next, still works, because the last is met at depth 63; a 65th is
// refused.
constexpr int kMaxExpansionDepth = 64;
// The most tokens one use of a macro may expand to, and the most tokens a whole script may
// give: far above any real script, far below what would exhaust memory.
constexpr std::size_t kMaxExpansionTokens = 65536;
// Tested after each line has been expanded, so the output can pass this by what a single line
// yields before the error is thrown.
constexpr std::size_t kMaxScriptTokens = 1 << 20;

// Returns false when the path is not a regular file, cannot be opened or fails while being read.
// An empty file succeeds with empty text: inserting nothing sets the fail bit on buffer, not on
// in, and only in.bad() is tested.
bool ReadWholeFile(const std::string& path, std::string& text)
{
    std::error_code error;
    // Some platforms let a directory be opened as a stream, so the kind of file is tested first.
    // The error_code form reports a missing path as false instead of throwing.
    if (!fs::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

// A set of characters, looked up by their byte.
class CharSet {
public:
    constexpr explicit CharSet(std::string_view chars)
    {
        // The cast matters here and in Has: where char is signed, bytes from 0x80 up would
        // otherwise give a negative index.
        for (const char c : chars)
            in_[static_cast<unsigned char>(c)] = true;
    }
    constexpr bool Has(char c) const { return in_[static_cast<unsigned char>(c)]; }

private:
    std::array<bool, 256> in_{};
};

// The characters SplitLines decides about in code, in a string and in a block comment.
constexpr CharSet kCodeStops("\r\\\n\"/");
// Slashes are left out, so a "//" in a string is copied with its run and never reaches the comment
// rules.
constexpr CharSet kStringStops("\r\\\n\"");
constexpr CharSet kCommentStops("\r\\\n*");

// One line after backslash-newline joining and comment removal, with the line it began on.
struct LogicalLine {
    std::string text;
    int line;
};

// Splits a file into logical lines: "\r\n" becomes "\n", a backslash before a newline joins
// the lines, comments become a space (a block comment keeps the lines it spans apart).
// Quotes are followed so that "//" inside a string stays text.
std::vector<LogicalLine> SplitLines(const std::string& raw, const std::string& file)
{
    std::vector<LogicalLine> lines;
    LogicalLine current{"", 1};
    int physical = 1;
    bool inString = false;
    bool inBlockComment = false;
    int blockStart = 0;
    size_t i = 0;
    // Callers advance physical first, since the fresh line takes its number from it. The
    // assignment also gives current a defined state after the move.
    auto endLine = [&]() {
        lines.push_back(std::move(current));
        current = LogicalLine{"", physical};
    };
    // The order of the rules matters. Carriage returns, joined lines and newlines are handled
    // before the comment and string states, so physical stays right in every state. Each pass
    // either advances i or leaves a run for the next rule.
    while (i < raw.size()) {
        // A run of characters that none of the rules below looks at is taken whole (or, in a
        // block comment, passed over whole).
        const CharSet& stops = inBlockComment ? kCommentStops : inString ? kStringStops : kCodeStops;
        // Must stop at every character a rule below acts on in the current state. A new rule needs
        // its character added to the matching CharSet, or the run will swallow it.
        std::size_t runEnd = i;
        while (runEnd < raw.size() && !stops.Has(raw[runEnd]))
            ++runEnd;
        if (runEnd > i) {
            if (!inBlockComment)
                current.text.append(raw, i, runEnd - i);
            i = runEnd;
            continue;
        }
        char c = raw[i];
        if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (c == '\\' && i + 1 < raw.size() &&
            (raw[i + 1] == '\n' || (raw[i + 1] == '\r' && i + 2 < raw.size() && raw[i + 2] == '\n'))) {
            // Skips the backslash with its "\n" (2 characters) or "\r\n" (3). Only physical moves
            // on; the logical line keeps the number it began with, so errors in the joined part
            // name the first line.
            i += raw[i + 1] == '\n' ? 2 : 3;
            ++physical;
            continue;
        }
        if (c == '\n') {
            ++physical;
            ++i;
            inString = false;  // an open string is reported by the lexer
            if (inBlockComment)
                current.text += ' ';
            else
                endLine();
            continue;
        }
        if (inBlockComment) {
            if (c == '*' && i + 1 < raw.size() && raw[i + 1] == '/') {
                inBlockComment = false;
                i += 2;
            } else {
                ++i;
            }
            continue;
        }
        if (inString) {
            // The backslash and the character after it are copied as a pair, so the quote in \"
            // does not close the string. Decoding the escape is left to later stages.
            if (c == '\\' && i + 1 < raw.size() && raw[i + 1] != '\n' && raw[i + 1] != '\r') {
                current.text += c;
                current.text += raw[i + 1];
                i += 2;
                continue;
            }
            if (c == '"')
                inString = false;
            current.text += c;
            ++i;
            continue;
        }
        if (c == '"') {
            inString = true;
            current.text += c;
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < raw.size() && raw[i + 1] == '/') {
            // Stops on the newline without consuming it, so the newline rule above still counts it
            // and ends the logical line.
            while (i < raw.size() && raw[i] != '\n') {
                // A comment ended by a backslash goes on to the next line, as in C.
                if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == '\n') {
                    ++physical;
                    ++i;
                }
                ++i;
            }
            current.text += ' ';
            continue;
        }
        if (c == '/' && i + 1 < raw.size() && raw[i + 1] == '*') {
            inBlockComment = true;
            blockStart = physical;
            current.text += ' ';
            i += 2;
            continue;
        }
        current.text += c;
        ++i;
    }
    if (inBlockComment)
        throw RcError(SourceLocation{file, blockStart}, "comment not ended by */");
    // Only a last line without a newline reaches this point with text; a file ending in a newline
    // adds no extra empty line.
    if (!current.text.empty())
        lines.push_back(current);
    return lines;
}

std::string Trim(const std::string& text)
{
    size_t begin = 0;
    while (begin < text.size() && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    size_t end = text.size();
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// Decides by extension, ignoring case, whether a file's ordinary lines count as script. Other
// included files are taken as headers, from which only directives are obeyed.
bool IsWholeScript(const std::string& path)
{
    const std::string ext = fs::path(path).extension().string();
    return ::strcasecmp(ext.c_str(), ".rc") == 0 || ::strcasecmp(ext.c_str(), ".rc2") == 0 ||
           ::strcasecmp(ext.c_str(), ".dlg") == 0;
}

bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Compares kind and text but not the value or location, so the same #define repeated in two
// headers counts as equal. Spelling counts: bodies with differing text differ even if they mean
// the same number.
bool SameBody(const std::vector<Token>& a, const std::vector<Token>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].text != b[i].text)
            return false;
    }
    return true;
}

}  // namespace

Preprocessor::Preprocessor(std::vector<std::string> includeDirs) : includeDirs_(std::move(includeDirs))
{
    // Headers shared with the code can tell the resource compiler apart, as with Windows' own.
    Define("RC_INVOKED", "1");
}

// Replaces an earlier definition without the comparison that DefineDirective makes. A later
// #define of the same name in a script must match this body, or it is refused as a different
// redefinition.
void Preprocessor::Define(const std::string& name, const std::string& value)
{
    Macro macro;
    macro.where = SourceLocation{"<command line>", 0};
    Lexer::Tokenize(value, macro.where, macro.body);
    macros_[name] = std::move(macro);
}

// The top file is treated as a whole script whatever its extension. Macros are not cleared here,
// so those from Define, and those left by an earlier Run, are visible.
std::vector<Token> Preprocessor::Run(const std::string& path)
{
    std::vector<Token> out;
    ProcessFile(path, true, 0, SourceLocation{}, out);
    return out;
}

void Preprocessor::ProcessFile(const std::string& path, bool wholeFile, int depth, const SourceLocation& from,
                               std::vector<Token>& out)
{
    std::string raw;
    if (!ReadWholeFile(path, raw)) {
        if (depth == 0)
            throw RcError("cannot open resource script " + path);
        throw RcError(from, "cannot open include file " + path);
    }
    filesRead_.push_back(path);
    const CodePage includerCodePage = codePage_;
    codePage_ = CodePage::Windows1252;
    bool warnedOfUtf8 = false;
    // Local to this call, so an #if must be closed in the file that opened it, and #else or #endif
    // in an include cannot touch the includer's conditionals.
    std::vector<Conditional> conditions;
    for (const LogicalLine& line : SplitLines(raw, path)) {
        const SourceLocation where{path, line.line};
        const std::string text = Trim(line.text);
        const bool active = conditions.empty() || conditions.back().active;
        // Directives are passed on even from inactive text, because nested #if and #endif must
        // still be matched there.
        if (!text.empty() && text[0] == '#') {
            Directive(Trim(text.substr(1)), where, wholeFile, conditions, depth, out);
            continue;
        }
        if (!active || !wholeFile || text.empty())
            continue;
        if (codePage_ == CodePage::Windows1252 && !warnedOfUtf8 && Lexer::LooksLikeUtf8(text)) {
            warnings_.push_back(where.Text() + ": warning: this text looks like UTF-8; if the file is UTF-8, "
                                               "put #pragma code_page(65001) at its top");
            warnedOfUtf8 = true;
        }
        std::vector<Token> tokens;
        Lexer::Tokenize(text, where, tokens, codePage_);
        // The limit is an absolute size for out, so each line gets an allowance of 65536 tokens
        // shared by everything on it. With 1000 tokens already in out, the line may fill it up to
        // 66536.
        Expand(tokens, Source::Line, 0, nullptr, out.size() + kMaxExpansionTokens, out);
        if (out.size() > kMaxScriptTokens)
            throw RcError(where, "the script is too long (more than " + std::to_string(kMaxScriptTokens) +
                                     " tokens after its macros are replaced)");
    }
    if (!conditions.empty())
        throw RcError(conditions.back().where, "#if without #endif");
    codePage_ = includerCodePage;
}

void Preprocessor::Directive(const std::string& line, const SourceLocation& where, bool wholeFile,
                             std::vector<Conditional>& conditions, int depth, std::vector<Token>& out)
{
    size_t nameEnd = 0;
    while (nameEnd < line.size() && IsIdentChar(line[nameEnd]))
        ++nameEnd;
    const std::string name = line.substr(0, nameEnd);
    const std::string rest = Trim(line.substr(nameEnd));
    const bool active = conditions.empty() || conditions.back().active;

    if (name == "if" || name == "ifdef" || name == "ifndef") {
        // An #if inside inactive text is pushed too, with its condition left unevaluated, so that
        // its #endif removes this entry and not the enclosing one.
        Conditional condition{active, false, false, false, where};
        if (active) {
            bool value;
            if (name == "if") {
                value = EvaluateCondition(rest, where);
            } else {
                std::vector<Token> tokens;
                Lexer::Tokenize(rest, where, tokens);
                if (tokens.size() != 1 || tokens[0].kind != TokenKind::Identifier)
                    throw RcError(where, "#" + name + " needs one name");
                // For #ifndef the right side is false, so the comparison gives true exactly when
                // the name is not defined.
                value = IsDefined(tokens[0].text) == (name == "ifdef");
            }
            condition.active = value;
            condition.taken = value;
        }
        conditions.push_back(condition);
        return;
    }
    if (name == "elif" || name == "else") {
        if (conditions.empty())
            throw RcError(where, "#" + name + " without #if");
        Conditional& condition = conditions.back();
        if (condition.sawElse)
            throw RcError(where, "#" + name + " after #else");
        // At most one branch of a chain becomes active. For #if 0, #elif 1, #else: taken is false
        // after the first, true after the second, so the #else stays inactive.
        if (name == "else") {
            condition.sawElse = true;
            condition.active = condition.enclosingActive && !condition.taken;
        } else {
            // The && order keeps the expression from being evaluated once a branch was taken or
            // when the enclosing text is inactive, so faults in it do not matter then.
            condition.active = condition.enclosingActive && !condition.taken && EvaluateCondition(rest, where);
        }
        condition.taken = condition.taken || condition.active;
        return;
    }
    if (name == "endif") {
        if (conditions.empty())
            throw RcError(where, "#endif without #if");
        conditions.pop_back();
        return;
    }
    // Conditionals are dealt with above since they must be tracked everywhere; whatever follows
    // takes effect in active text only.
    if (!active)
        return;
    if (name == "define") {
        DefineDirective(rest, where, wholeFile);
    } else if (name == "undef") {
        std::vector<Token> tokens;
        Lexer::Tokenize(rest, where, tokens);
        if (tokens.size() != 1 || tokens[0].kind != TokenKind::Identifier)
            throw RcError(where, "#undef needs one name");
        macros_.erase(tokens[0].text);
    } else if (name == "include") {
        IncludeDirective(rest, where, depth, out);
    } else if (name == "error") {
        throw RcError(where, "#error " + rest);
    } else if (name == "pragma") {
        PragmaDirective(rest, where);
    } else if (name == "line" || name.empty()) {
        // Nothing to do for a resource script.
    } else if (wholeFile) {
        throw RcError(where, "unknown directive #" + name);
    }
}

void Preprocessor::DefineDirective(const std::string& rest, const SourceLocation& where, bool wholeFile)
{
    size_t nameEnd = 0;
    while (nameEnd < rest.size() && IsIdentChar(rest[nameEnd]))
        ++nameEnd;
    const std::string name = rest.substr(0, nameEnd);
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        throw RcError(where, "#define needs a name");
    Macro macro;
    macro.where = where;
    // Only a parenthesis touching the name marks parameters. "#define A (1)" has a space, so its
    // body is the three tokens ( 1 ).
    if (nameEnd < rest.size() && rest[nameEnd] == '(') {
        if (wholeFile)
            throw RcError(where, "macro " + name + " takes arguments, which resource scripts do not support");
        // In a header the macro is kept with a message instead of being refused. Expand and
        // CountExpansion throw that message if the name is used.
        macro.unusable = "macro " + name + " (defined at " + where.Text() + ") takes arguments";
    } else {
        try {
            Lexer::Tokenize(rest.substr(nameEnd), where, macro.body, codePage_);
        } catch (const RcError& error) {
            // A header may define things a resource script cannot read; that only matters
            // if the script uses them.
            if (wholeFile)
                throw;
            // Tokens may have been added before the error was thrown; an unusable macro keeps none
            // of them.
            macro.body.clear();
            macro.unusable = "macro " + name + " (defined at " + where.Text() + ") cannot be read: " + error.Message();
        }
    }
    auto existing = macros_.find(name);
    if (existing != macros_.end()) {
        const Macro& old = existing->second;
        // Bodies are compared only when both can be used. If either is unusable, the new
        // definition simply replaces the old one.
        if (old.unusable.empty() && macro.unusable.empty() && !SameBody(old.body, macro.body))
            throw RcError(where, name + " is redefined differently (first defined at " + old.where.Text() + ")");
    }
    macros_[name] = std::move(macro);
}

void Preprocessor::IncludeDirective(const std::string& rest, const SourceLocation& where, int depth,
                                    std::vector<Token>& out)
{
    if (rest.size() < 2)
        throw RcError(where, "#include needs a file name");
    const bool quoted = rest[0] == '"';
    const char close = quoted ? '"' : (rest[0] == '<' ? '>' : '\0');
    // The name is taken literally, without macro replacement, so an #include followed by a macro
    // name gets '\0' here and is refused below.
    const size_t end = close ? rest.find(close, 1) : std::string::npos;
    if (end == std::string::npos || Trim(rest.substr(end + 1)).size() != 0)
        throw RcError(where, "#include needs a file name in quotes or angle brackets");
    const std::string name = rest.substr(1, end - 1);
    std::string lower = name;
    for (char& ch : lower)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    // These two are skipped in any letter case without a search, and add nothing to macros_. The
    // quoted forms are looked up like other files.
    if (!quoted && (lower == "windows.h" || lower == "winres.h"))
        return;
    if (depth + 1 >= kMaxIncludeDepth)
        throw RcError(where, "includes nest too deeply (is " + name + " including itself?)");
    const std::string path = FindInclude(name, fs::path(where.file).parent_path().string(), quoted);
    if (path.empty()) {
        // A header of ids may include system headers (<cstdint> ...); they define nothing a
        // script uses.
        if (!quoted && !IsWholeScript(where.file))
            return;
        throw RcError(where, "cannot open include file " + name);
    }
    // The included file's own extension decides how it is read, not the includer's.
    ProcessFile(path, IsWholeScript(path), depth + 1, where, out);
}

// Returns the first match, or an empty string when there is none. Backslashes become slashes so
// Windows-style paths work elsewhere, and an absolute path is tried only as it stands.
std::string Preprocessor::FindInclude(const std::string& name, const std::string& fromDir, bool quoted) const
{
    std::string normal = name;
    for (char& c : normal) {
        if (c == '\\')
            c = '/';
    }
    std::error_code error;
    if (fs::path(normal).is_absolute())
        return fs::is_regular_file(normal, error) ? normal : std::string();
    std::vector<std::string> dirs;
    // Only the quoted form looks in the including file's folder, and does so before includeDirs_,
    // which are tried in the order given.
    if (quoted)
        dirs.push_back(fromDir.empty() ? "." : fromDir);
    dirs.insert(dirs.end(), includeDirs_.begin(), includeDirs_.end());
    for (const std::string& dir : dirs) {
        const fs::path candidate = fs::path(dir) / normal;
        // Tidies the path by its text alone: "res/../inc/ids.h" becomes "inc/ids.h". Symbolic
        // links are not resolved.
        if (fs::is_regular_file(candidate, error))
            return candidate.lexically_normal().string();
    }
    return std::string();
}

void Preprocessor::PragmaDirective(const std::string& rest, const SourceLocation& where)
{
    std::vector<Token> tokens;
    try {
        Lexer::Tokenize(rest, where, tokens);
    } catch (const RcError&) {
        return;  // not a pragma of ours
    }
    if (tokens.empty() || tokens[0].kind != TokenKind::Identifier || tokens[0].text != "code_page")
        return;  // other pragmas mean nothing to a resource script
    // Exactly four tokens are accepted: code_page, (, the page and ). The new page applies from
    // the next logical line of the same file.
    if (tokens.size() != 4 || !tokens[1].IsPunct("(") || !tokens[3].IsPunct(")"))
        throw RcError(where, "#pragma code_page needs a code page in parentheses");
    const Token& page = tokens[2];
    if ((page.kind == TokenKind::Number && page.value == 1252) || page.IsKeyword("DEFAULT"))
        codePage_ = CodePage::Windows1252;
    else if (page.kind == TokenKind::Number && page.value == 65001)
        codePage_ = CodePage::Utf8;
    else
        throw RcError(where, "code page " + page.text + " is not supported (use 1252 or 65001)");
}

// Works in three steps: decide defined, replace macros, evaluate. With FOO defined as 3,
// "defined(FOO) && FOO > 2" reaches the evaluator as "1 && 3 > 2".
bool Preprocessor::EvaluateCondition(const std::string& rest, const SourceLocation& where)
{
    std::vector<Token> raw;
    Lexer::Tokenize(rest, where, raw);
    // "defined NAME" and "defined(NAME)" are decided before macros are replaced.
    std::vector<Token> replaced;
    // Replacing macros first would turn "defined FOO" into "defined 3" and lose the name being
    // asked about.
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i].kind == TokenKind::Identifier && raw[i].text == "defined") {
            size_t k = i + 1;
            const bool paren = k < raw.size() && raw[k].IsPunct("(");
            if (paren)
                ++k;
            if (k >= raw.size() || raw[k].kind != TokenKind::Identifier)
                throw RcError(where, "defined needs a name");
            Token value;
            value.kind = TokenKind::Number;
            value.value = IsDefined(raw[k].text) ? 1 : 0;
            value.text = std::to_string(value.value);
            value.where = where;
            if (paren) {
                ++k;
                if (k >= raw.size() || !raw[k].IsPunct(")"))
                    throw RcError(where, "defined( needs its ')'");
            }
            replaced.push_back(value);
            // Leaves i on the last token consumed, the name or the closing parenthesis; the loop's
            // own step then moves past it.
            i = k;
            continue;
        }
        replaced.push_back(raw[i]);
    }
    std::vector<Token> expanded;
    Expand(replaced, Source::Line, 0, nullptr, kMaxExpansionTokens, expanded);
    // Also reached when the expression consists only of macros with empty bodies, such as X after
    // a bare "#define X".
    if (expanded.empty())
        throw RcError(where, "#if needs an expression");
    TokenCursor cursor(expanded);
    // Names left after replacement count as 0, as in C.
    ExpressionEvaluator evaluator(cursor, [](const Token&) { return int64_t(0); });
    const int64_t value = evaluator.Evaluate();
    // Evaluate may stop before the end, so leftover tokens, as in "#if 1 2", are refused here.
    if (!cursor.AtEnd())
        throw RcError(where, "unexpected " + Describe(cursor.Peek()) + " in #if");
    return value != 0;
}

namespace {

// Marks a macro as being replaced for as long as the guard lives, an error included.
class ReplacingGuard {
public:
    // Nested guards never share a flag, because a macro already marked is not replaced again. That
    // is why the destructor can clear the flag outright instead of restoring an older value.
    explicit ReplacingGuard(bool& replacing) : replacing_(replacing) { replacing_ = true; }
    ~ReplacingGuard() { replacing_ = false; }
    ReplacingGuard(const ReplacingGuard&) = delete;
    ReplacingGuard& operator=(const ReplacingGuard&) = delete;

private:
    bool& replacing_;
};

}  // namespace

// Gives null for anything but the name of a known macro. The pointer may be held through an
// expansion because directives, which change macros_, do not run during one.
Preprocessor::Macro* Preprocessor::MacroOf(const Token& token)
{
    if (token.kind != TokenKind::Identifier)
        return nullptr;
    const auto found = macros_.find(token.text);
    return found == macros_.end() ? nullptr : &found->second;
}

// Replaces macros depth first, appending results to out. useSite is null for the tokens of the
// line itself and otherwise points to where the outermost macro was used, so errors in replaced
// text name the script line.
void Preprocessor::Expand(std::vector<Token>& in, Source source, int depth, const SourceLocation* useSite,
                          std::size_t limit, std::vector<Token>& out)
{
    for (Token& token : in) {
        Macro* macro = MacroOf(token);
        // A macro met inside its own replacement is left as a plain name, which ends recursion:
        // with A defined as "A B", a use of A gives A and B.
        if (!macro || macro->replacing) {
            if (out.size() >= limit)
                throw RcError(useSite ? *useSite : token.where,
                              "macros expand to more than " + std::to_string(kMaxExpansionTokens) + " tokens");
            // Copies, never moves: these tokens belong to a macro's stored body, which must
            // survive for the next use. Only tokens of the line itself are moved.
            if (useSite)
                out.push_back(Token{token.kind, token.text, token.value, *useSite});
            else if (source == Source::Line)
                out.push_back(std::move(token));
            else
                out.push_back(token);
            continue;
        }
        const SourceLocation& site = useSite ? *useSite : token.where;
        if (!macro->unusable.empty())
            throw RcError(site, macro->unusable);
        if (depth >= kMaxExpansionDepth)
            throw RcError(site, "macros nest too deeply");
        // Set before the count below as well as the expansion, so both see this macro as busy and
        // treat a self-reference alike.
        const ReplacingGuard replacing(macro->replacing);
        // Done once, at the outermost use, as the count already covers nested macros. Doubling
        // macros grow fast: with each one naming the previous twice, 16 levels give 65536 tokens
        // and 17 give 131072.
        if (!useSite) {
            // A use in the script: a replacement that would be refused (too many tokens, a macro
            // that cannot be used, too deep) is refused before any of its tokens is made.
            std::size_t count = out.size();
            CountExpansion(macro->body, depth + 1, site, limit, count);
        }
        Expand(macro->body, Source::MacroBody, depth + 1, &site, limit, out);
    }
}

// Walks the bodies as Expand does but only counts. Its tests for busy and unusable macros, depth
// and limit must stay in step with Expand's, or the two will disagree on what is refused. count
// starts at the size of out because limit is an absolute size.
void Preprocessor::CountExpansion(const std::vector<Token>& in, int depth, const SourceLocation& useSite,
                                  std::size_t limit, std::size_t& count)
{
    for (const Token& token : in) {
        Macro* macro = MacroOf(token);
        if (!macro || macro->replacing) {
            if (count >= limit)
                throw RcError(useSite, "macros expand to more than " + std::to_string(kMaxExpansionTokens) + " tokens");
            ++count;
            continue;
        }
        if (!macro->unusable.empty())
            throw RcError(useSite, macro->unusable);
        if (depth >= kMaxExpansionDepth)
            throw RcError(useSite, "macros nest too deeply");
        const ReplacingGuard replacing(macro->replacing);
        CountExpansion(macro->body, depth + 1, useSite, limit, count);
    }
}

}  // namespace rc

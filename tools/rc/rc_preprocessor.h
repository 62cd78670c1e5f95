// The preprocessor of resource scripts: reads a script and the files it includes, obeys
// #include, #define (object-like), #undef, #if, #ifdef, #ifndef, #elif, #else, #endif, #error
// and #pragma, removes comments, joins lines ended by a backslash, and gives the tokens of the
// script with its macros replaced.
//
// Included files named *.rc, *.rc2 or *.dlg are read whole; any other included file (a C or
// C++ header of ids) gives only its directives, so that headers shared with the program's
// code can hold declarations too. <windows.h> and <winres.h> are accepted and skipped: the
// compiler knows the Windows names itself (builtin_symbols.h). A header's <system header>
// that is not in the include folders is skipped. RC_INVOKED is defined.
//
// Text is Windows-1252 and its bytes are kept; "#pragma code_page(65001)" says that the rest
// of the file is UTF-8, whose texts are then turned into Windows-1252 ("#pragma
// code_page(1252)" or "(DEFAULT)" goes back). Every file starts in Windows-1252. A
// Windows-1252 file whose text looks like UTF-8 gets a warning.
#pragma once

#include "tools/rc/rc_lexer.h"
#include "tools/rc/rc_token.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace rc {

class Preprocessor {
public:
    explicit Preprocessor(std::vector<std::string> includeDirs = {});

    // Defines NAME as the tokens of value (as -D on the command line).
    void Define(const std::string& name, const std::string& value);
    // Preprocesses the script at path; throws RcError.
    std::vector<Token> Run(const std::string& path);
    // Every file read, the script first.
    const std::vector<std::string>& FilesRead() const { return filesRead_; }
    bool IsDefined(const std::string& name) const { return macros_.count(name) != 0; }
    // "file:line: warning: ..." texts, for the build to show.
    const std::vector<std::string>& Warnings() const { return warnings_; }

private:
    struct Macro {
        std::vector<Token> body;
        SourceLocation where;
        std::string unusable;    // why it cannot be used in a script, if so
        bool replacing = false;  // its body is being replaced: it is not replaced inside itself
    };
    struct Conditional {
        bool enclosingActive;
        bool active;
        bool taken;
        bool sawElse;
        SourceLocation where;
    };

    void ProcessFile(const std::string& path, bool wholeFile, int depth, const SourceLocation& from,
                     std::vector<Token>& out);
    void Directive(const std::string& line, const SourceLocation& where, bool wholeFile,
                   std::vector<Conditional>& conditions, int depth, std::vector<Token>& out);
    void DefineDirective(const std::string& rest, const SourceLocation& where, bool wholeFile);
    void IncludeDirective(const std::string& rest, const SourceLocation& where, int depth, std::vector<Token>& out);
    bool EvaluateCondition(const std::string& rest, const SourceLocation& where);
    void PragmaDirective(const std::string& rest, const SourceLocation& where);
    // Where the tokens Expand reads come from: those of a line that stay as they are are moved
    // to the output, those of a macro's body copied.
    enum class Source { Line, MacroBody };
    // Replaces the macros of in, appending to out; throws once out would pass limit tokens.
    void Expand(std::vector<Token>& in, Source source, int depth, const SourceLocation* useSite, std::size_t limit,
                std::vector<Token>& out);
    // Walks the replacement of in as Expand does and throws what it would throw, only counting
    // the tokens it would give (count goes on from the tokens given before).
    void CountExpansion(const std::vector<Token>& in, int depth, const SourceLocation& useSite, std::size_t limit,
                        std::size_t& count);
    // The macro a token names, or null for any other token.
    Macro* MacroOf(const Token& token);
    std::string FindInclude(const std::string& name, const std::string& fromDir, bool quoted) const;

    std::vector<std::string> includeDirs_;
    // Looked up for every name of a script and of every macro body replaced.
    std::unordered_map<std::string, Macro> macros_;
    std::vector<std::string> filesRead_;
    std::vector<std::string> warnings_;
    CodePage codePage_ = CodePage::Windows1252;
};

}  // namespace rc

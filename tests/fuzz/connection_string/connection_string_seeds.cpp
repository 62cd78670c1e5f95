// Seeds for the connection-string harness: a completed connection string as the SQLite3
// driver answers, a browse result with prompts, choices and an optional keyword, and odd
// segments; each once with the login prompt off (first byte 0) and once on (1).
#include "fuzz/fuzz_support.h"

#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const char* texts[] = {
        "DSN=Plans;Database=/tmp/plans.db;StepAPI=;Timeout=;NoTXN=;PWD=",
        "UID:Login ID=?;PWD:Password=?;*ROLE:Role={a,b,c};SERVER:Server=?",
        "DSN={x;y};UID=ann;PWD={se;cr}}et};K={unclosed",
        ";;=;:=;NOEQUALS",
        "DRIVER={SQLite3 ODBC};DATABASE={/a;b}}c};ENCRYPTPWD={x};pwd=s",
    };
    bool written = true;
    int n = 0;
    for (const char* text : texts) {
        // Bit 0 the prompt flag, bit 1 a browse result instead of a completed string.
        for (char prompt : {'\0', '\1', '\2', '\3'}) {
            written = fuzzsupport::WriteSeed(argv[1], "seed" + std::to_string(n++) + ".txt", std::string(1, prompt) + text) &&
                      written;
        }
    }
    return written ? 0 : 1;
}

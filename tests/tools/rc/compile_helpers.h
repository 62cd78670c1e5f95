// Compiles small scripts written into a test's own folder.
#pragma once

#include "tools/rc/rc_compiler.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace rctest {

inline rc::ResourceScript CompileText(const testsupport::TempDir& dir, const std::string& text,
                                      rc::CompileOptions options = {})
{
    options.script = dir.Write("test.rc", text);
    return rc::CompileScript(options).script;
}

// The error of compiling text, or a test failure when it compiles.
inline rc::RcError ErrorOf(const testsupport::TempDir& dir, const std::string& text, rc::CompileOptions options = {})
{
    try {
        CompileText(dir, text, options);
    } catch (const rc::RcError& error) {
        return error;
    }
    ADD_FAILURE() << "compiled without error:\n" << text;
    return rc::RcError("no error");
}

}  // namespace rctest

// A driver manager without any data source for one test, and the program's folder a fresh
// one. The tests' odbc.ini (the user's and the system's sources at once) is put aside and an
// empty one stands in its place until the object goes. The driver manager keeps the folder
// of its settings for the process but reads the file again at every listing and connection.
#pragma once

#include "odbc_fixture.h"
#include "support/program_home.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace odbctest {

class NoOdbcSetup {
public:
    NoOdbcSetup() : sources_(OdbcIniFolder::Get().SourcesPath()), kept_(sources_ + ".kept")
    {
        std::filesystem::rename(sources_, kept_);
        std::ofstream(sources_).flush();
    }
    ~NoOdbcSetup() { std::filesystem::rename(kept_, sources_); }
    NoOdbcSetup(const NoOdbcSetup&) = delete;
    NoOdbcSetup& operator=(const NoOdbcSetup&) = delete;

    const testsupport::ProgramHome& Home() const { return home_; }

private:
    std::string sources_;
    std::string kept_;
    testsupport::ProgramHome home_;
};

}  // namespace odbctest

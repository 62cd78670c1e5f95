// The data source every user has without any setup: SQLite's ODBC driver on a database file
// in the program's folder. The driver manager does not know it by name, so the session lists
// it beside the sources the driver manager knows, connects to it by naming its driver and its
// file, and gives the completed connection string back under the source's name.
#pragma once

#include <optional>
#include <string>

class DefaultDataSource {
public:
    static constexpr const char* kName = "KW6 Database";
    static constexpr const char* kDescription = "SQLite3";
    static constexpr const char* kFileName = "KW6.DB";
    // The driver, found by the driver manager in its own driver folder unless the program's
    // folder holds a copy of it.
    static constexpr const char* kDriverLibrary = "libsqlite3odbc.so";

    // Whether the connection text names this source as its DSN (ignoring case).
    static bool NamedIn(const std::string& text);
    // The text with the DSN segment replaced by the driver and the database file; none when
    // the program's folder cannot be had, or its path cannot be written into a connection
    // string (SQLite's driver takes the file name up to the next ";", braces and all).
    static std::optional<std::string> DriverText(const std::string& text);
    // The driver's completed string under the source's name: its DSN segment names this source
    // and the driver and database segments, which the name stands for, are left out.
    static std::string CompletedText(const std::string& driverText);
    // The database file, as a host path; empty when the program's folder cannot be had.
    static std::string DatabasePath();
};

// The repository tests' world: the import/export world with an open project, the database
// field lists at their defaults, a connection to a database of the test's own on SQLite's driver
// or on the PostgreSQL test server, the message boxes recorded and each question answered as
// the test says, and a catalog with repository "R" made and open.
#pragma once

#include "core/string.h"
#include "core/undo_manager.h"
#include "database/imex_session.h"
#include "database/odbc_forwarding.h"
#include "database/project_transfer.h"
#include "database/repository.h"
#include "database/repository_tables.h"
#include "import_world.h"
#include "odbc_fixture.h"
#include "platform/user/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace repotest {

using odbctest::Driver;

class RepositoryTest : public testsupport::ImportTest, public ::testing::WithParamInterface<Driver> {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        std::filesystem::remove(odbctest::OdbcIniFolder::Get().DatabasePath());
        previousHook_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT style) {
            messages_.push_back(text ? text : "");
            const bool question = (style & 0x0F) == win::MB_YESNO;
            return int16_t(question ? answer_ : win::IDOK);
        });
        for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
            BuildDefaultFieldList(*Settings().ModeTableSettings(code, true), true);
        // Room for the ids the tests give their projects.
        for (ImexFieldItem& item : *Settings().ModeTableSettings(imex_tables::Project, true)->fields)
            if (item.kind == imex_kinds::Key)
                item.width = 20;
        if (GetParam() == Driver::Postgres) {
            if (const std::string missing = server_.Make(); !missing.empty())
                GTEST_SKIP() << "no PostgreSQL test server: " << missing;
        }
        lists_ = std::make_unique<ImexSession>(true);
        OpenOdbcSession();
        std::string out;
        ASSERT_EQ(Session().Connect(0, ConnectionText(), out, false, true), 0) << Messages();
        ASSERT_TRUE(Session().LoadTypeInfo());
        catalog_ = std::make_unique<RepositoryCatalog>(Session(), "KW6CAT");
        ASSERT_TRUE(catalog_->Create()) << Messages();
        ASSERT_EQ(OpenRepository(Session(), Lists(), *catalog_, "R"), RepositoryOpening::NotInCatalog);
        ASSERT_EQ(CreateRepository(Session(), Lists(), *catalog_, "R"), RepositoryCreation::Created) << Messages();
        ASSERT_EQ(OpenRepository(Session(), Lists(), *catalog_, "R"), RepositoryOpening::Open) << Messages();
        messages_.clear();
    }
    void TearDown() override
    {
        catalog_.reset();
        CloseOdbcSession();
        lists_.reset();
        UndoManager::Instance()->DisableAndClear();
        EXPECT_TRUE(server_.Drop());
        win::SetMessageBoxHook(previousHook_);
        ImportTest::TearDown();
    }

    std::string ConnectionText() const
    {
        // SQLite waits a moment only for a database another connection holds.
        return GetParam() == Driver::Postgres
                   ? server_.ConnectionText()
                   : "DRIVER=SQLite3;Timeout=50;DATABASE=" + odbctest::OdbcIniFolder::Get().DatabasePath();
    }
    OdbcSession& Session() { return *GetOdbcSession(); }
    ImexSession& Lists() { return *lists_; }
    RepositoryCatalog& Catalog() { return *catalog_; }
    ProjectTransfer Transfer(const std::string& repository = "R")
    {
        return ProjectTransfer{Session(), Lists(), repository,
                               [this](int16_t table, const std::string& task, const std::string& resource) {
                                   statuses_.push_back(TransferStatusText(table, task, resource));
                               }};
    }
    TransferOutcome Output(const std::string& id, bool inRepository = false)
    {
        ProjectTransfer transfer = Transfer();
        return OutputProjectToDatabase(transfer, id, inRepository);
    }
    TransferOutcome Input(const std::string& id)
    {
        ProjectTransfer transfer = Transfer();
        bool created = false;
        return InputProjectFromDatabase(transfer, id, created);
    }

    // Every row of a repository table as its column values joined, sorted. The project's
    // number is left out: the program numbers the projects it opens itself.
    std::vector<std::string> Rows(int16_t tableCode, const std::string& repository = "R",
                                  std::optional<DbCondition> condition = std::nullopt)
    {
        ImexColumnList columns = *Lists().ColumnsOf(tableCode);
        std::vector<std::string> rows;
        EXPECT_TRUE(Session().PushStatement());
        Session().SetQuery(RepositoryTableName(repository, tableCode), &columns, std::move(condition));
        while (Session().Fetch(columns) == 1) {
            std::string row;
            for (const ImexColumn& column : columns)
                if (!column.skipped && CompareNoCase(column.name->c_str(), "Projnm") != 0)
                    row += column.ValueText() + "|";
            rows.push_back(row);
        }
        EXPECT_TRUE(Session().Commit());
        EXPECT_TRUE(Session().PopStatement());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Runs a statement of the test's own on the session's connection and commits it.
    bool RunOnSession(const std::string& sql)
    {
        SQLHSTMT statement = nullptr;
        if (!SQL_SUCCEEDED(SQLAllocStmt(Session().ConnectionHandle(), &statement)))
            return false;
        const bool done = SQL_SUCCEEDED(
            SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS));
        SQLFreeStmt(statement, SQL_DROP);
        return Session().Commit() && done;
    }
    bool SawMessageStarting(const std::string& start) const
    {
        return std::any_of(messages_.begin(), messages_.end(),
                           [&](const std::string& m) { return m.rfind(start, 0) == 0; });
    }
    std::string Messages() const
    {
        std::string all;
        for (const std::string& m : messages_)
            all += "[" + m + "] ";
        return all;
    }

    std::vector<std::string> messages_;
    std::vector<std::string> statuses_;
    int16_t answer_ = win::IDYES;
    odbctest::ServerDatabase server_;

private:
    win::MessageBoxHook previousHook_;
    std::unique_ptr<ImexSession> lists_;
    std::unique_ptr<RepositoryCatalog> catalog_;
};

}  // namespace repotest

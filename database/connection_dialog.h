// Database Connection Parameters: chooses the data source, edits the connection parameters,
// tests the connection and shows the source's information. It works on the working copy of
// the connection; only OK makes it the saved one.
#pragma once

#include "database/imex_connection.h"
#include "database/odbc_session.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

#include <cstdint>
#include <optional>
#include <vector>

class ImexSettings;

namespace connection_dialog_ids {
inline constexpr uint16_t Dialog = 6292;
inline constexpr uint16_t Reset = 6293;
inline constexpr uint16_t Test = 6294;
inline constexpr uint16_t DbInfo = 6295;
inline constexpr uint16_t DataSource = 6296;
inline constexpr uint16_t Value = 6297;
inline constexpr uint16_t ValueLabel = 6298;
inline constexpr uint16_t Parameters = 6299;
inline constexpr uint16_t Add = 6300;
inline constexpr uint16_t Delete = 6301;
inline constexpr uint16_t Prompt = 6302;
inline constexpr uint16_t Accept = 92;
inline constexpr uint16_t HelpButton = 8;
inline constexpr uint16_t TestSucceeded = 2675;  // "Test Connect Successful."
inline constexpr uint16_t FillIn = 2676;         // "Fill in requested connection parameter values."
inline constexpr uint16_t TestFailed = 2677;     // "Test Connect Failed."
inline constexpr uint16_t ConnectFailed = 2678;  // "Connect Failed, use test connect."
}  // namespace connection_dialog_ids

class ConnectionDialog final : public StandardDialog {
public:
    // Builds the dialog on the settings' working connection; Show runs it.
    ConnectionDialog(::Window* parent, ImexSettings& settings);
    ~ConnectionDialog() override;
    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    ImexConnection& Working();
    void FillDataSourceList();
    void FillParameterList();
    void ShowParameter(int16_t index);
    void AcceptParameterValue();
    // The row's value as the list and the value box show it: a password as asterisks.
    std::string ShownValue(std::size_t row) const;
    bool IsLoginRow(std::size_t row) const;
    void ResetRows();
    void TestConnection();
    void ShowInformation();
    void AddParameter();

    ImexSettings& settings_;
    std::optional<std::vector<DataSourceEntry>> dataSources_;
    ComboBox dataSourceBox_;
    ComboBox valueBox_;
    ListBox parameterList_;
    FixedText valueLabel_;
    CheckBox promptBox_;
    uint8_t connected_ = 0;
    uint8_t driverConnect_ = 1;
    uint8_t withDsn_ = 1;
    ParameterRows copy_;
};

// Runs the dialog inside a database session; its result (1 OK, 2 Cancel, 0 when it could not).
int16_t RunConnectionDialog(::Window* owner);

// Database Information: the data source's answers to the session's information questions,
// shown once when the dialog opens, with OK and Help.
#pragma once

#include "draw/standard_dialog.h"

#include <array>
#include <cstdint>
#include <string>

class OdbcSession;

namespace database_info_ids {
inline constexpr uint16_t Dialog = 6255;
inline constexpr uint16_t HelpButton = 8;
inline constexpr uint16_t FirstText = 6256;  // 6256 to 6265, in the order of DatabaseInfoLines
inline constexpr uint16_t NoLimit = 2606;
inline constexpr uint16_t Core = 2607;
inline constexpr uint16_t Level1 = 2608;
inline constexpr uint16_t Level2 = 2609;
inline constexpr uint16_t No = 2610;
inline constexpr uint16_t Yes = 2611;
inline constexpr uint16_t Minimum = 2612;
inline constexpr uint16_t Extended = 2613;
inline constexpr uint16_t Unknown = 2614;  // "Unknown %d"
inline constexpr uint16_t TransactionsNone = 2615;
inline constexpr uint16_t TransactionsPartial = 2616;
inline constexpr uint16_t TransactionsFull = 2617;
inline constexpr uint16_t YesNumber = 2618;  // "Yes %d"
inline constexpr uint16_t IntegrityYes = 1458;
inline constexpr uint16_t IntegrityNo = 1459;
}  // namespace database_info_ids

inline constexpr std::size_t kDatabaseInfoLines = 10;

// What the session answered, as the dialog shows it.
struct DatabaseInfoAnswers {
    std::string odbcVersion;
    std::string driverVersion;
    std::string dbmsName;
    std::string dbmsVersion;
    int16_t activeStatements = 0;
    int16_t apiConformance = 0;
    int16_t sagCliConformance = 0;
    int16_t sqlConformance = 0;
    int16_t transactionCapable = 0;
    std::string integrityEnhancement;
};

DatabaseInfoAnswers DatabaseInfoAnswersOf(const OdbcSession& session);

// The ten texts: versions and names as answered, the numbers in words.
std::array<std::string, kDatabaseInfoLines> DatabaseInfoLines(const DatabaseInfoAnswers& answers);

class DatabaseInfoDialog final : public StandardDialog {
public:
    // Builds the dialog with the answers filled in; Show runs it.
    DatabaseInfoDialog(::Window* parent, const DatabaseInfoAnswers& answers);
    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    std::array<std::string, kDatabaseInfoLines> lines_;
};

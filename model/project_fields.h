// The project kind's fields by their index in the project field table (the index is also the
// field's id).
#pragma once

#include <cstdint>

namespace ProjectField {
inline constexpr int16_t ProjectNumber = 0;  // "Proj#"
inline constexpr int16_t ProjectId = 1;
inline constexpr int16_t ProjectName = 2;
inline constexpr int16_t StartDate = 3;
inline constexpr int16_t FinishDate = 4;
inline constexpr int16_t Duration = 5;
inline constexpr int16_t TaskCount = 6;  // "# of Tasks"
inline constexpr int16_t Manager = 7;
inline constexpr int16_t AsOfDate = 8;
inline constexpr int16_t Revision = 9;  // "Revision#"
inline constexpr int16_t RevisionDate = 10;
inline constexpr int16_t ProjectFile = 11;
inline constexpr int16_t SaveStatus = 12;
inline constexpr int16_t FileStatus = 13;
inline constexpr int16_t ResourceTableFile = 14;
inline constexpr int16_t Priority = 15;
inline constexpr int16_t Calendar = 16;
inline constexpr int16_t HonorReqDates = 17;
inline constexpr int16_t CpmTerminator = 18;
inline constexpr int16_t Acwp = 19;
inline constexpr int16_t Bcws = 20;
inline constexpr int16_t Bcwp = 21;
inline constexpr int16_t Eac = 22;
inline constexpr int16_t Bac = 23;
inline constexpr int16_t SchedVariance = 24;
inline constexpr int16_t SchedVariancePercent = 25;
inline constexpr int16_t CostVariance = 26;
inline constexpr int16_t CostVariancePercent = 27;
inline constexpr int16_t EacVariance = 28;
inline constexpr int16_t EacVariancePercent = 29;
inline constexpr int16_t Cpi = 30;  // "CPI [Cost Performance Index]"
inline constexpr int16_t Spi = 31;  // "SPI [Schedule Performance Index]"
inline constexpr int16_t Text1 = 32;
inline constexpr int16_t Text2 = 33;
inline constexpr int16_t Text3 = 34;
inline constexpr int16_t Text4 = 35;
inline constexpr int16_t Text5 = 36;
inline constexpr int16_t Count = 37;
}  // namespace ProjectField

// Text ids of the report writer.
#pragma once

#include <cstdint>

namespace ReportStringId {
// The record kinds' names (the assignment kind's four classes and their cumulative forms
// follow "Assignment").
inline constexpr uint16_t KindReport = 1832;
inline constexpr uint16_t KindTask = 1833;
inline constexpr uint16_t KindResource = 1834;
inline constexpr uint16_t KindLink = 1835;
inline constexpr uint16_t KindPredecessor = 1836;
inline constexpr uint16_t KindSuccessor = 1837;
inline constexpr uint16_t KindAssignment = 1838;
inline constexpr uint16_t KindLaborAssignment = 1839;
inline constexpr uint16_t KindMaterialAssignment = 1840;
inline constexpr uint16_t KindOtherAssignment = 1841;
inline constexpr uint16_t KindCumulAssignment = 1842;
inline constexpr uint16_t KindCumulLaborAssignment = 1843;
inline constexpr uint16_t KindCumulMaterialAssignment = 1844;
inline constexpr uint16_t KindCumulOtherAssignment = 1845;
inline constexpr uint16_t KindNotes = 1846;
inline constexpr uint16_t KindProject = 1847;
inline constexpr uint16_t KindCalendar = 1848;
inline constexpr uint16_t KindStandardDay = 1849;
inline constexpr uint16_t KindExceptionDay = 1850;
inline constexpr uint16_t KindFormula = 1851;
inline constexpr uint16_t KindTaskFilter = 1852;
inline constexpr uint16_t KindResourceFilter = 1853;
inline constexpr uint16_t KindFilterCriterion = 1854;
inline constexpr uint16_t KindGraph = 1855;
inline constexpr uint16_t KindGraphElement = 1856;
}  // namespace ReportStringId

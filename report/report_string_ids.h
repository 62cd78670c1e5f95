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

// The skeletons' first texts.
inline constexpr uint16_t PageHeaderText = 350;
inline constexpr uint16_t PageFooterText = 351;

// The labels the layout editor shows in data cells (each list in field order).
inline constexpr uint16_t FirstLinkField = 1744;  // "Lead/Lag Calendar" ... "Linked Task#"
inline constexpr uint16_t LinkedTaskPrefix = 1748;
inline constexpr uint16_t FirstReportField = 1749;  // "Report Name" ... "Report End Time"
inline constexpr uint16_t ColumnDate = 1761;
inline constexpr uint16_t ColumnTime = 1762;
inline constexpr uint16_t EffortTimeScale = 1763;
inline constexpr uint16_t CurrentDateField = 1765;  // "Current Date" ... "Report File"
inline constexpr uint16_t BatchFileField = 1940;
inline constexpr uint16_t FirstFilterField = 1774;
inline constexpr uint16_t FirstCriterionField = 1777;
inline constexpr uint16_t FirstGraphField = 1781;
inline constexpr uint16_t FirstGraphElementField = 1786;
inline constexpr uint16_t CalendarNameField = 1793;
inline constexpr uint16_t FirstStandardDayField = 1794;
inline constexpr uint16_t FirstExceptionDayField = 1796;
inline constexpr uint16_t FirstFormulaField = 1799;
inline constexpr uint16_t LaborPrefix = 1817;  // "Labor ", "Material ", "Other "
inline constexpr uint16_t CumulativePrefix = 1820;
inline constexpr uint16_t FirstNotesField = 1821;  // "All Notes Lines (Variable)", "Exactly 1 Notes Line" ...
inline constexpr uint16_t PageBreakLabel = 6544;
inline constexpr uint16_t ImageLabel = 6545;

// The gutter's loop tags, in the order of LoopTagId, and the header and footer letters.
inline constexpr uint16_t FirstLoopTag = 6608;
inline constexpr uint16_t HeaderLetter = 6623;
inline constexpr uint16_t FooterLetter = 6624;

inline constexpr uint16_t OutOfMemory = 6801;
}  // namespace ReportStringId

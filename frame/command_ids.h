// The ids of the main frame's menu items, accelerators and buttons. A menu item and a button
// that do the same thing keep their own ids; the frame maps one to the other.
#pragma once

#include <cstdint>

// Items of the menu bar and its popups (also the commands of the accelerators).
namespace menu_items {

// File.
inline constexpr uint16_t NewProject = 210;
// Numbers do not follow the menu's grouping: Open to Save run from 212 to 214, Close and CloseAll
// are 319 and 320, and PageSetup goes back to 218. A range test cannot stand for "a File item".
inline constexpr uint16_t Open = 212;
inline constexpr uint16_t SaveAs = 213;
inline constexpr uint16_t Save = 214;
inline constexpr uint16_t Close = 319;
inline constexpr uint16_t CloseAll = 320;
inline constexpr uint16_t OpenCompanyPreferences = 331;
inline constexpr uint16_t SaveCompanyPreferences = 332;
inline constexpr uint16_t PageSetup = 218;
inline constexpr uint16_t PrintPreview = 223;
inline constexpr uint16_t Print = 224;
inline constexpr uint16_t PrintSetup = 225;
inline constexpr uint16_t BatchProcessing = 226;
inline constexpr uint16_t ImportDatabase = 770;
inline constexpr uint16_t ExportDatabase = 771;
inline constexpr uint16_t AccessDatabase = 772;
inline constexpr uint16_t Exit = 312;

// Edit.
inline constexpr uint16_t Undo = 228;
// Not next to Undo (228), so the pair has to be tested by its two names.
inline constexpr uint16_t Redo = 747;
inline constexpr uint16_t Cut = 229;
inline constexpr uint16_t Copy = 230;
inline constexpr uint16_t Paste = 231;
inline constexpr uint16_t Clear = 232;
inline constexpr uint16_t Delete = 234;
inline constexpr uint16_t InsertBefore = 235;
// Far from InsertBefore (235) here, although the two buttons are neighbours at 494 and 498. No
// fixed distance leads from a button to its item.
inline constexpr uint16_t InsertAfter = 321;
inline constexpr uint16_t SelectAll = 236;
inline constexpr uint16_t CopyPicture = 704;

// Tools.
inline constexpr uint16_t SetActiveProject = 311;
inline constexpr uint16_t SetActiveTask = 283;
inline constexpr uint16_t SetActiveResource = 282;
inline constexpr uint16_t RenumberTasks = 284;
inline constexpr uint16_t RenumberResources = 285;
inline constexpr uint16_t SortTasks = 286;
inline constexpr uint16_t SortResources = 287;
inline constexpr uint16_t DateCalculator = 288;
inline constexpr uint16_t SaveBaseline = 289;
inline constexpr uint16_t RemoveBaseline = 290;
inline constexpr uint16_t LevelResources = 291;
inline constexpr uint16_t RemoveDelays = 292;
inline constexpr uint16_t UpdateProgress = 293;
inline constexpr uint16_t PertAnalysis = 294;
inline constexpr uint16_t ConvertWbs = 295;
inline constexpr uint16_t ConvertObs = 296;
inline constexpr uint16_t ConvertRbs = 297;
inline constexpr uint16_t SummarizeTasks = 340;
inline constexpr uint16_t SetAlap = 341;
// The same number as buttons::GanttChart. Menu items and buttons overlap in value, so a bare
// number does not tell which of the two it is; code has to know its source before comparing it
// with either namespace.
inline constexpr uint16_t SetAsap = 342;
inline constexpr uint16_t OverrideResourceCal = 343;
inline constexpr uint16_t DoNotOverride = 344;
inline constexpr uint16_t UseOvertime = 345;
// Shares 346 with buttons::NetworkDiagram.
inline constexpr uint16_t DoNotUseOvertime = 346;
inline constexpr uint16_t CanSplit = 347;
inline constexpr uint16_t CannotSplit = 348;
inline constexpr uint16_t ChangeTimeScale = 748;

// Setup.
inline constexpr uint16_t TaskFilters = 268;
inline constexpr uint16_t ResourceFilters = 269;
inline constexpr uint16_t Calendars = 270;
inline constexpr uint16_t Scaling = 271;
inline constexpr uint16_t Graphs = 255;
inline constexpr uint16_t Formulas = 314;
inline constexpr uint16_t InflationSchedule = 243;
inline constexpr uint16_t Reports = 765;
inline constexpr uint16_t HeadersFooters = 766;
inline constexpr uint16_t GlobalPreferences = 299;
inline constexpr uint16_t AssignmentPreferences = 300;

// Window: views and templates.
inline constexpr uint16_t ResourceListView = 272;
// The views stand in another order here than among the buttons: this list begins with resources,
// tasks and projects, the buttons with projects, resources and tasks. Map them by name, not by
// position.
inline constexpr uint16_t TaskListView = 273;
inline constexpr uint16_t ProjectListView = 274;
inline constexpr uint16_t NetworkDiagramView = 275;
inline constexpr uint16_t GanttChartView = 276;
// The run of view ids skips 277, so an id less 272 is not a gapless index: OutlineTreeView gives 6
// though it is the sixth view, at index 5.
inline constexpr uint16_t OutlineTreeView = 278;
inline constexpr uint16_t GraphsView = 279;
inline constexpr uint16_t DistributionView = 280;
inline constexpr uint16_t ReportWriterView = 281;
// The five templates keep the same order as their buttons, which step by 4 from 366. NotesTemplate
// is 304, three after this one, and its button is 366 + 3 * 4 = 378.
inline constexpr uint16_t TaskTemplate = 301;
inline constexpr uint16_t PredecessorsTemplate = 302;
inline constexpr uint16_t AssignmentsTemplate = 303;
inline constexpr uint16_t NotesTemplate = 304;
inline constexpr uint16_t FormatTemplate = 305;

// Help.
inline constexpr uint16_t HelpContents = 306;
inline constexpr uint16_t HowToUseHelp = 308;
inline constexpr uint16_t TechnicalSupport = 309;
inline constexpr uint16_t About = 310;

// View popups (Format and Commands).
inline constexpr uint16_t Indent = 237;
inline constexpr uint16_t Undent = 238;
inline constexpr uint16_t Summarize = 239;
inline constexpr uint16_t Unsummarize = 240;
inline constexpr uint16_t RbsOrder = 241;
inline constexpr uint16_t ResourceSortOrder = 242;
inline constexpr uint16_t WbsOrder = 247;
inline constexpr uint16_t ObsOrder = 248;
inline constexpr uint16_t TaskSortOrder = 249;
inline constexpr uint16_t LabelingFormat = 264;
inline constexpr uint16_t SummarizationFormat = 265;
inline constexpr uint16_t ProjectOverviewFormat = 266;
inline constexpr uint16_t ShowGraph = 337;
// Shares 338 with buttons::TaskList. ShowGraph has a button of its own name, while HideGraph has
// none.
inline constexpr uint16_t HideGraph = 338;
inline constexpr uint16_t NextTask = 721;
inline constexpr uint16_t PreviousTask = 722;
inline constexpr uint16_t NextResource = 723;
inline constexpr uint16_t PreviousResource = 724;
// Sits directly below FirstPreferences. Lowering that bound by one would take this command for
// preferences page 0.
inline constexpr uint16_t AssignResources = 725;
inline constexpr uint16_t OverallocationSearch = 768;
// Falls inside the range from FirstPreferences to LastPreferences without being a page, so it must
// be told apart before a range test treats it as page 7.
inline constexpr uint16_t FontSelection = 732;
// Preferences pages: the item id less 725 is the page (726 to 741, 732 excepted).
inline constexpr uint16_t PreferencesSpreadsheet = 726;
inline constexpr uint16_t PreferencesGantt = 727;
inline constexpr uint16_t PreferencesTimeAxis = 728;
inline constexpr uint16_t PreferencesBars = 729;
inline constexpr uint16_t PreferencesOverview = 730;
inline constexpr uint16_t PreferencesGraphUnderGantt = 731;
// Page 12 by the rule above, since 737 - 725 = 12. The named pages are not consecutive: 731 is
// page 6 and the next name is this one.
inline constexpr uint16_t PreferencesReportWriter = 737;
// Equal to PreferencesSpreadsheet on purpose of the range: it is the lower bound, page 1, and both
// must change together.
inline constexpr uint16_t FirstPreferences = 726;
// The upper bound is included and gives page 16. It reaches beyond the last page named here, 737.
inline constexpr uint16_t LastPreferences = 741;
// The Project List's commands.
inline constexpr uint16_t MergeProjects = 244;
inline constexpr uint16_t GroupProjects = 245;
inline constexpr uint16_t UpdateSubprojects = 246;
inline constexpr uint16_t SetAsOfDates = 764;
// The Network Diagram's link types and the layouts.
inline constexpr uint16_t FinishStartLinks = 250;
// The menu lists finish-start before start-start, the buttons the other way round (564 is
// StartStart, 568 FinishStart), so the link type cannot be worked out from the distance to the
// first id.
inline constexpr uint16_t StartStartLinks = 251;
inline constexpr uint16_t FinishFinishLinks = 252;
inline constexpr uint16_t RearrangeNetwork = 253;
inline constexpr uint16_t RearrangeOutlineTree = 254;
// The Distribution Spreadsheet's commands (buttons 596, 600, 612, 608, 604).
inline constexpr uint16_t PlanToBaseline = 256;
inline constexpr uint16_t BaselineToBcwp = 257;
// From here the menu order departs from the button order: 258, 259 and 260 belong to buttons 612,
// 608 and 604, which run backwards.
inline constexpr uint16_t CompleteUpToDate = 258;
inline constexpr uint16_t ExtendDistribution = 259;
inline constexpr uint16_t DelayDistribution = 260;
// The Report Writer's commands.
inline constexpr uint16_t LoopThrough = 262;
inline constexpr uint16_t InsertPageBreakAfter = 760;
inline constexpr uint16_t OutputToTextFile = 761;
// Second ids of the Setup dialogs in the view popups.
inline constexpr uint16_t GraphsInView = 700;
// The second id of TaskFilters (268). The three second ids have no common distance to their first
// ones: GraphsInView is 700 for 255, this is 701 for 268.
inline constexpr uint16_t TaskFiltersInView = 701;
inline constexpr uint16_t ResourceFiltersInView = 702;
// Zoom items of the chart views.
inline constexpr uint16_t FirstZoom = 750;
// Both bounds belong to the range, which holds six ids, 750 to 755.
inline constexpr uint16_t LastZoom = 755;

}  // namespace menu_items

// The main frame's buttons and the edit bar's controls.
namespace buttons {

// Tool bar, left to right.
inline constexpr uint16_t Open = 470;
// The tool bar runs from 470 to 542 in steps of 4, 19 buttons in all; the numbers in between are
// not named here.
inline constexpr uint16_t SaveAs = 474;
inline constexpr uint16_t PrintPreview = 478;
inline constexpr uint16_t Cut = 482;
inline constexpr uint16_t Copy = 486;
inline constexpr uint16_t Paste = 490;
inline constexpr uint16_t InsertBefore = 494;
inline constexpr uint16_t InsertAfter = 498;
inline constexpr uint16_t Delete = 502;
// The zoom buttons number two, while the menu has a range of six zoom items, so they have no
// one-to-one partners there.
inline constexpr uint16_t ZoomOut = 506;
inline constexpr uint16_t ZoomIn = 510;
inline constexpr uint16_t AssignResources = 514;
inline constexpr uint16_t TaskFilters = 518;
inline constexpr uint16_t ResourceFilters = 522;
inline constexpr uint16_t Graphs = 526;
inline constexpr uint16_t Reports = 530;
inline constexpr uint16_t WbsOrder = 534;
inline constexpr uint16_t ObsOrder = 538;
inline constexpr uint16_t RbsOrder = 542;

// View-specific buttons of the edit strip: 556 to 624 in steps of 4.
inline constexpr uint16_t FirstViewSpecific = 556;
// Included in the range. With steps of 4 there are (624 - 556) / 4 + 1 = 18 buttons, and the index
// of one is its id less 556, divided by 4: Indent gives 17.
inline constexpr uint16_t LastViewSpecific = 624;
inline constexpr uint16_t SummarizeToLevel = 556;
inline constexpr uint16_t OverallocationSearch = 560;
inline constexpr uint16_t StartStart = 564;
inline constexpr uint16_t FinishStart = 568;
inline constexpr uint16_t FinishFinish = 572;
inline constexpr uint16_t LoopThrough = 576;
inline constexpr uint16_t ReportLayout3 = 580;
// Layout 5 comes before layout 4, so the layout number does not follow from the id.
inline constexpr uint16_t ReportLayout5 = 584;
inline constexpr uint16_t ReportLayout4 = 588;
inline constexpr uint16_t ReportLayoutOther = 592;
// The Distribution Spreadsheet's buttons, handled by its sheet alone.
inline constexpr uint16_t FirstDistribution = 596;
// The five ids 596 to 612 lie inside the view-specific range too. A handler for the wider range
// must leave them out if the sheet is to receive them.
inline constexpr uint16_t LastDistribution = 612;
inline constexpr uint16_t PlanToBaseline = 596;
inline constexpr uint16_t BaselineToBcwp = 600;
inline constexpr uint16_t DelayDistribution = 604;
inline constexpr uint16_t ExtendDistribution = 608;
inline constexpr uint16_t CompleteUpToDate = 612;
inline constexpr uint16_t ShowGraph = 616;
// Undent precedes Indent here, the reverse of the menu's 237 and 238.
inline constexpr uint16_t Undent = 620;
inline constexpr uint16_t Indent = 624;

// View buttons in the order of the view table, then the template buttons.
inline constexpr uint16_t ProjectList = 330;
// View buttons step by 4 from 330 and the templates continue the same run: the nine views end at
// 362 and the templates start at 366.
inline constexpr uint16_t ResourceList = 334;
inline constexpr uint16_t TaskList = 338;
inline constexpr uint16_t GanttChart = 342;
inline constexpr uint16_t NetworkDiagram = 346;
inline constexpr uint16_t OutlineTree = 350;
inline constexpr uint16_t GraphsView = 354;
inline constexpr uint16_t Distribution = 358;
inline constexpr uint16_t ReportWriter = 362;
inline constexpr uint16_t TaskTemplate = 366;
inline constexpr uint16_t PredecessorsTemplate = 370;
inline constexpr uint16_t AssignmentsTemplate = 374;
inline constexpr uint16_t NotesTemplate = 378;
inline constexpr uint16_t FormatTemplate = 382;

// The shared edit bar.
inline constexpr uint16_t EditOk = 422;
inline constexpr uint16_t EditCancel = 426;
inline constexpr uint16_t EditField = 463;
inline constexpr uint16_t FieldList = 465;
inline constexpr uint16_t EditFieldListButton = 466;

// Next and previous resource, forwarded by the resource views.
inline constexpr uint16_t NextResource = 667;
inline constexpr uint16_t PreviousResource = 668;

// Posted to the frame by windows that close themselves.
inline constexpr uint16_t BatchDialogClosed = 632;
// This and BatchDialogClosed (632) lie above LastViewSpecific, on the same steps of 4. Extending
// that range past 628 would swallow them.
inline constexpr uint16_t CopyPictureClosed = 636;

}  // namespace buttons

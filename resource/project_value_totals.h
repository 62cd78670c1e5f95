// What the project record reads of its assignments through the resource services: the dates
// that the Baseline and Work Performed distributions reach (the distribution sheet sizes its
// time axis by them) and the project's totals of a value kind (its EAC and BAC).
#pragma once

#include <cstdint>

class Project;
class TaskAssignment;

// Widens [earliest, latest] to the first segment start and the last segment end of the
// assignment's Baseline and Work Performed distributions, each where it holds segments.
void WidenToDistributions(const TaskAssignment& assignment, int32_t& earliest, int32_t& latest);

// The project's total of a value kind over one period from 0 to the open end, every task
// and every resource counted.
double ProjectValueTotal(const Project& project, int16_t kind, bool asUnits);

// Puts both into the resource services.
void RegisterProjectValueTotals();

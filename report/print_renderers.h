// The print jobs of the time-scaled views, registered with the job factory by view type.
#pragma once

void RegisterTimeScaledPrintJobs();

/*
 * Keeps one table of job makers by view type and builds the current view's job from it. The fitted
 * variant builds the job once unscaled to count its pages, then narrows a bracket of zooms by
 * halving, building a fresh job for each trial. The scale goes to the job through the shared page
 * setup, so fitScale has to be set before each build.
 */
#include "report/print_job_factory.h"

#include <algorithm>
#include <map>

#include "report/print_job.h"
#include "report/services/page_setup_services.h"
#include "report/services/print_job_services.h"

namespace {

std::map<int16_t, PrintJobMaker>& Makers()
{
    // Being local, the table is made on the first call, so a registration during static
    // initialization finds it ready.
    static std::map<int16_t, PrintJobMaker> makers;
    return makers;
}

// The fit-to-page search's bounds on the zoom (the reciprocal of the fit scale).
constexpr double kLeastZoom = 0.2;
constexpr double kMostZoom = 1.0;
constexpr double kUpperSlack = 0.15;
constexpr double kNarrowest = 0.005;
constexpr double kCloseEnough = 0.03;
constexpr int kMostTries = 100;  // the bracket halves each try: far more than it needs

// Measuring is on for the time of the first, unscaled job only.
class MeasuringScope {
public:
    explicit MeasuringScope(PageSetupFields& setup) : setup_(setup) { setup_.measuring = 1; }
    ~MeasuringScope() { setup_.measuring = 0; }
    MeasuringScope(const MeasuringScope&) = delete;
    MeasuringScope& operator=(const MeasuringScope&) = delete;

private:
    PageSetupFields& setup_;
};

}  // namespace

bool HasPrintJob(int16_t viewType) { return Makers().count(viewType) != 0; }

void RegisterPrintJob(int16_t viewType, PrintJobMaker maker)
{
    if (maker)
        Makers()[viewType] = std::move(maker);
    else
        Makers().erase(viewType);
    // The hook is set with each registration, so the services have none from here until a first
    // maker is registered.
    GetPrintJobServices().viewHasPrintJob = &HasPrintJob;
}

int16_t PrintViewType() { return GetPrintJobServices().currentViewType(); }

std::unique_ptr<PrintJob> CreatePrintJob(Window* deviceWindow, bool copyPicture)
{
    // A view without a job of its own has nothing to print: it is never printed as another.
    auto& makers = Makers();
    // A find and not operator[], which would insert an empty maker and make HasPrintJob answer
    // true.
    const auto found = makers.find(PrintViewType());
    if (found == makers.end())
        return nullptr;
    return found->second(deviceWindow, copyPicture);
}

std::unique_ptr<PrintJob> CreateFittedPrintJob(Window* deviceWindow, int16_t& pagesAcross, int16_t& pagesDown,
                                               bool copyPicture)
{
    PageSetupFields& setup = GetPageSetup();
    setup.fitScale = 1.0;
    std::unique_ptr<PrintJob> job;
    {
        // The page counts are read inside this block too; leaving it, even by the null return,
        // turns measuring off.
        MeasuringScope measuring(setup);
        job = CreatePrintJob(deviceWindow, copyPicture);
        if (!job)
            return nullptr;
        pagesAcross = job->PagesAcross();
        pagesDown = job->PagesDown();
    }
    int16_t pages = std::max(pagesAcross, pagesDown);
    // Three pages give hi = 1/2 + 0.15 = 0.65 and lo = 1/3, so the first trial zoom is about 0.49
    // and fitScale about 2.03. One page gives hi = lo = 1.
    double hi = pages == 1 ? kMostZoom : std::max(std::min(1.0 / (pages - 1) + kUpperSlack, kMostZoom), kLeastZoom);
    double lo = std::max(kLeastZoom, 1.0 / pages);
    for (int tries = 0; tries < kMostTries; ++tries) {
        double zoom = (hi + lo) / 2;
        setup.fitScale = 1.0 / zoom;
        // Freed first, because a plain assignment would build the new job while the old one still
        // lived on the same window.
        job.reset();
        job = CreatePrintJob(deviceWindow, copyPicture);
        if (!job)
            return nullptr;
        pagesAcross = job->PagesAcross();
        pagesDown = job->PagesDown();
        pages = std::max(pagesAcross, pagesDown);
        if (pages == 1)
            lo = zoom;
        else
            hi = zoom;
        // A bracket this narrow may hold no fitting zoom, as its starting low end was never tried.
        // The low end drops to the limit and the search goes on below.
        if (hi - lo < kNarrowest) {
            zoom = lo;
            lo = kLeastZoom;
        }
        if (zoom <= kLeastZoom || zoom >= kMostZoom)
            break;
        // A zoom equal to hi has just failed to fit, so only a fitting trial can end the search
        // here.
        if (zoom != hi && hi - lo <= kCloseEnough)
            break;
    }
    return job;
}

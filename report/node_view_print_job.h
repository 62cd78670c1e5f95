// The print job of a node view: a chart of the view's kind on the job's canvas, over the view
// preferences the screen view shares, paged as every node chart is (NodeChartPrintJob); the
// legend page is the view's own legend with its title. The network diagram and the outline
// tree differ only in their chart, preferences, legend and print settings.
#pragma once

#include <cstdint>
#include <memory>

#include "draw/canvas.h"
#include "network/node_chart_legend.h"
#include "report/node_chart_print_job.h"
#include "report/print_job_factory.h"
#include "report/print_settings.h"

template <class Chart, class Prefs, class Legend, NodePrintSettings* (*Settings)()>
class NodeViewPrintJob final : public NodeChartPrintJob {
public:
    NodeViewPrintJob(Prefs& preferences, Window* deviceWindow, bool copyPicture)
        : NodeChartPrintJob(deviceWindow, copyPicture), preferences_(preferences)
    {
        // Without a change node the chart hears no broadcasts: it lives for this print only.
        chart_ = std::make_unique<Chart>(PaneParent(), nullptr, preferences_, nullptr, &GetCanvas());
        TakeUsedArea();
    }
    ~NodeViewPrintJob() override { chart_.reset(); }

    NodeChart& ChartView() override { return *chart_; }
    PrintSettings* GetPrintSettings() override { return Settings(); }

protected:
    std::unique_ptr<NodeChartLegend> MakeLegend() override
    {
        return std::make_unique<Legend>(PaneParent(), nullptr, preferences_.format, nullptr, true, &GetCanvas());
    }

private:
    Prefs& preferences_;
    std::unique_ptr<Chart> chart_;
};

// Registers the job with the job factory for the view type; the view type has none while
// registered () answers no preferences.
template <class Job, class Prefs>
void RegisterNodeViewPrintJob(int16_t viewType, Prefs* (*registered)())
{
    static Prefs* (*preferencesOf)() = registered;
    RegisterPrintJob(viewType, [](Window* deviceWindow, bool copyPicture) -> std::unique_ptr<PrintJob> {
        Prefs* preferences = preferencesOf();
        if (!preferences)
            return nullptr;
        return std::make_unique<Job>(*preferences, deviceWindow, copyPicture);
    });
}

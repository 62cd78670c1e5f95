// ReportTree: the owner of one report definition (a report body, a page header or a page
// footer), the root block with its lines of cells. A new definition starts from the default
// skeleton of its kind.
#pragma once

#include <cstdint>
#include <memory>

#include "core/result.h"
#include "report/report_block.h"

class ReportTree {
public:
    // Empty, or with build set the default skeleton of the kind (the body's for a kind other
    // than a page header or footer). A skeleton that runs out of memory tells the user and
    // keeps what it built.
    ReportTree(bool build, int16_t kind);
    ~ReportTree();
    ReportTree(const ReportTree&) = delete;
    ReportTree& operator=(const ReportTree&) = delete;

    int16_t Kind() const { return kind_; }
    ReportBlock* Root() const { return root_.get(); }
    void SetRoot(std::unique_ptr<ReportBlock> root) { root_ = std::move(root); }
    // Resolves the tree's fonts again; false for an empty tree.
    bool RemapFonts();

private:
    // The skeleton of the kind; the out-of-memory message id when an allocation failed.
    Result BuildSkeleton();

    std::unique_ptr<ReportBlock> root_;
    int16_t kind_;
};

// The current tree of a definition kind (1 report body, 2 page header, 3 page footer); null
// when there is none.
ReportTree* CurrentTreeOfKind(int16_t kind);
// Its root block, or null.
ReportBlock* RunDefinitionRoot(int16_t kind);

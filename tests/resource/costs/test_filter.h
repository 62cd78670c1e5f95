// A filter of the tests: it passes the records it lists. Registering it stands in for the
// filter layer's matching; the cost fixture takes the registration back after each test.
#pragma once

#include "filters/services/filter_services.h"
#include "model/data_record.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace costtest {

class TestFilter {
public:
    TestFilter(std::initializer_list<const DataRecord*> passing) : passing_(passing) { Register(); }

    Filter* AsFilter() { return reinterpret_cast<Filter*>(this); }

    static void Register()
    {
        GetFilterServices().matches = [](Filter* filter, DataRecord* record) {
            const auto& passing = reinterpret_cast<TestFilter*>(filter)->passing_;
            return std::find(passing.begin(), passing.end(), record) != passing.end();
        };
    }

private:
    std::vector<const DataRecord*> passing_;
};

}  // namespace costtest

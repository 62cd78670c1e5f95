// The fixture script's compiled module (fixtures/lookups.rc) and its ids.
#pragma once

#include "platform/kernel/resource_tables.h"

#include "fixtures/include/lookup_ids.h"

extern const win::ResourceModule kw6_rc_lookups;

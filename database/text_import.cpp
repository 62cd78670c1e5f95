#include "database/imex_session.h"

// The import of the table files: not yet read; the run reports failure.
uint16_t ImexSession::ReadTextFiles() { return imex_run_results::CreateFailed; }

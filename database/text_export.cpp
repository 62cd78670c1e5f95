#include "database/imex_session.h"

#include "database/imex_record.h"

uint16_t ImexSession::WriteTextFiles() { return imex_run_results::Done; }

bool ImexSession::CreateTableFile(int16_t, const ImexColumnList*, ImexRecord&) { return true; }

bool ImexSession::WriteHeaderLine(int16_t, const ImexColumnList*, ImexRecord&) { return true; }

bool ImexSession::WriteRecordLine(int16_t, const ImexColumnList*) { return true; }

uint16_t ExchangeTextFiles(const char* path, bool output)
{
    uint16_t status = imex_run_results::Done;
    ImexSession session(path, output, status);
    return status;
}

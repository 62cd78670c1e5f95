/*
 * Puts the create-missing question to the user, with the text chosen by the kind asked about, and
 * hands that function to the model as its callback.
 */
#include "model/dialogs/create_missing_question.h"

#include "core/res_message.h"
#include "model/find_or_create.h"
#include "platform/user/message_box.h"

int16_t AskCreateMissingByMessageBox(int16_t kind)
{
    // Another kind is answered with Cancel without showing a box.
    if (kind != CreateMissingKind::Calendar && kind != CreateMissingKind::Resource)
        return CreateMissingAnswerValue::Cancel;
    const uint16_t question =
        kind == CreateMissingKind::Calendar ? kCalendarNeededQuestionId : kResourceNeededQuestionId;
    const int16_t button = AskQuestion(question, win::MB_OKCANCEL);
    return button == win::IDOK ? CreateMissingAnswerValue::Create : CreateMissingAnswerValue::Cancel;
}

void RegisterCreateMissingQuestion() { SetCreateMissingQuestion(AskCreateMissingByMessageBox); }

// Hands the windows of the save prompt and of the Setup changes dialog to the file layer's
// questions, so that they are asked on screen: the save prompts always, the setup-file flags
// given (null: only the prompts). Null withdraws them again.
#pragma once

class SetupFileFlags;

void RegisterFileDialogs(SetupFileFlags* flags);
void WithdrawFileDialogs(SetupFileFlags* flags);

// Hands the windows of the save prompt, the Setup changes dialog, the password prompt and the
// Merge? question to the file layer's questions, so that they are asked on screen: the save
// prompts and the loads' questions always, the setup-file flags given (null: only the others).
// Withdrawing takes them back.
#pragma once

class SetupFileFlags;

void RegisterFileDialogs(SetupFileFlags* flags);
void WithdrawFileDialogs(SetupFileFlags* flags);

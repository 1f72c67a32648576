// The modal message box behind ShowMessage, MessageDlg and the default exception handler.
#pragma once

#include <string>

namespace vcl::detail {

// Through the test answerer when one is set, else a real modal box. Returns IDOK, IDYES
// or IDNO.
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags);

// Before the application object exists there is no title to show.
void ShowErrorWithoutApplication(const std::string& text);

}  // namespace vcl::detail
